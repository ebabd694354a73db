/*
 * Tests how the ticker window loads. Each test stores settings or symbol rows through the
 * TickerTest or SymbolManagerTest fixture, calls ShowTicker, and then checks the window's
 * geometry, skin, fetched symbols and captions. Settings go in before ShowTicker because the load
 * reads them, and a later StoreSetting followed by another ShowTicker loads the window again
 * within the same test. The empty-list tests empty the symbol file in two ways: by saving an empty
 * list through the Symbol Manager, or by truncating the file on disk. In both cases the captions
 * go blank and fetching stops until new rows are written and the ticker is reloaded.
 */
#include <QTest>
#include <QWidget>

#include "platform/form.h"
#include "platform/runtime.h"
#include "support/symbol_manager_fixture.h"
#include "support/ticker_fixture.h"
#include "symbols/symbol_editor.h"
#include "ticker/ticker.h"

namespace {

class TickerLoadTest : public TickerTest {};

TEST_F(TickerLoadTest, ViewSizeAndDpiChooseTheSkinAndTheWindowSize) {
    // Each case gives, for one dpi, view height and size, the expected window width and height in
    // the units Width and Height return. It also gives whether the strip labels show, which skin
    // picture is loaded, and the two label tops. "Huge" expects exactly the Standard numbers.
    struct Case {
        int dpi;
        std::string height, size;
        float width, windowHeight;
        bool stripLabels;
        bool largePictures;
        float label1Top, label2Top;
    };
    const Case cases[] = {
        {96, "Shade", "Standard", 3150, 210, true, false, 0, 25},
        {96, "Full", "Standard", 3150, 1740, false, false, 0, 25},
        {96, "Medium", "Standard", 3150, 1740, true, false, 0, 25},
        // The symbol rises to the top where its descenders would meet the strip's border.
        {96, "Shade", "Large", 4200, 285, true, true, 0, 30},
        {96, "Full", "Large", 4200, 2325, false, true, 0, 30},
        {96, "Full", "Huge", 3150, 1740, false, false, 0, 25},
        {120, "Shade", "Standard", 3156, 216, true, false, 15, 25},
        {120, "Full", "Standard", 3156, 1740, false, false, 15, 25},
        {120, "Shade", "Large", 4208, 276, true, true, 15, 30},
        {120, "Full", "Large", 4208, 2316, false, true, 15, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " " + c.height + " " + c.size);
        desktop.dpi = c.dpi;
        desktop.workArea = {0, 0, 2000, 2000};
        StoreSetting("Height", c.height);
        StoreSetting("Size", c.size);
        Ticker& ticker = ShowTicker();
        EXPECT_FLOAT_EQ(ticker.Width(), c.width);
        EXPECT_FLOAT_EQ(ticker.Height(), c.windowHeight);
        EXPECT_EQ(ticker.Label1.Visible(), c.stripLabels);
        EXPECT_EQ(ticker.Label3.Visible(), c.stripLabels);
        // The skin follows two flags: Large selects the large pictures and Shade selects the shade
        // picture. For example, 120 dpi Shade Large expects picLargeShade and a window height of
        // 276.
        bool shade = c.height == "Shade";
        const PictureBox& skin = c.largePictures ? (shade ? ticker.picLargeShade : ticker.picLargeFull)
                                                 : (shade ? ticker.picDefaultShade : ticker.picDefaultFull);
        EXPECT_EQ(ticker.picSkin.GetPicture(), skin.GetPicture());
        EXPECT_FLOAT_EQ(ticker.Label1.Top(), c.label1Top);
        EXPECT_FLOAT_EQ(ticker.Label2.Top(), c.label2Top);
        EXPECT_EQ(ticker.Caption(), "");
        EXPECT_EQ(ticker.Style() & (0x00C00000), 0);  // no title bar
    }
}

TEST_F(TickerLoadTest, TheStandardButtonsAreCentredInTheStripAndLargeOnesSitLower) {
    desktop.dpi = 120;
    StoreSetting("Size", "Standard");
    Ticker& standard = ShowTicker();
    float shade = standard.picDefaultShade.Height();
    // At Standard size the Options button is centred in the shade picture: top = shade height / 2
    // − button height / 2. At Large size both buttons sit at a fixed top of 50 instead.
    EXPECT_FLOAT_EQ(standard.picOptions.Top(), shade / 2 - standard.picOptions.Height() / 2);
    StoreSetting("Size", "Large");
    Ticker& large = ShowTicker();
    EXPECT_FLOAT_EQ(large.picExit.Top(), 50);
    EXPECT_FLOAT_EQ(large.picOptions.Top(), 50);
}

TEST_F(TickerLoadTest, TheLargeSizeScalesEveryControlByFourThirds) {
    StoreSetting("Size", "Large");
    Ticker& ticker = ShowTicker();
    // These expected values are Standard positions times 4/3. For example, 1440 becomes 1920, and
    // 2650 becomes about 3533.33. Fonts are checked at absolute sizes, 11 and 10.
    EXPECT_FLOAT_EQ(ticker.lblVolume.Top(), 1440.0f * 4 / 3);
    EXPECT_FLOAT_EQ(ticker.qVolume.Left(), 1880);
    EXPECT_FLOAT_EQ(ticker.picChart.Left(), 2650.0f * 4 / 3);
    EXPECT_FLOAT_EQ(ticker.lblVolume.GetFont().Size, 11);
    EXPECT_FLOAT_EQ(ticker.Label2.GetFont().Size, 10);
}

TEST_F(TickerLoadTest, StoredNumbersThatDoNotConvertTakeTheirDefaults) {
    // Every numeric setting holds "abc". The load must not fail; it falls back to Left 0, Top 0,
    // Interval 10, a request timeout of 60 and an undocked contents window.
    for (const char* name : {"Left", "Top", "Interval", "Timeout", "Docked"}) StoreSetting(name, "abc");
    Ticker& ticker = ShowTicker();
    EXPECT_FLOAT_EQ(ticker.Left(), 0);
    EXPECT_FLOAT_EQ(ticker.Top(), 0);
    EXPECT_EQ(ticker.Interval, 10);
    EXPECT_EQ(ticker.inetQuotes.RequestTimeout(), 60);
    EXPECT_FALSE(program().showContents.Docked);
}

TEST_F(TickerLoadTest, TheWindowIsKeptInsideTheWorkArea) {
    // Worked numbers: Left 50000 is past the right edge, so it is pulled in to 800*15 minus the
    // Shade width of 3150, which is 8850. Top −500 is above the work area's top of 30 pixels, so
    // it becomes 30*15 = 450.
    desktop.workArea = {0, 30, 800, 600};
    StoreSetting("Left", "50000");
    StoreSetting("Top", "-500");
    StoreSetting("Height", "Shade");
    Ticker& ticker = ShowTicker();
    EXPECT_FLOAT_EQ(ticker.Left(), 800 * 15 - 3150);
    EXPECT_FLOAT_EQ(ticker.Top(), 450);
}

TEST_F(TickerLoadTest, ALargeWindowStoredNearTheEdgesEndsWholeInsideTheWorkArea) {
    desktop.workArea = {0, 0, 1280, 1024};
    StoreSetting("Left", "16500");
    StoreSetting("Top", "15000");
    StoreSetting("Size", "Large");
    // Both views load at the same stored position near the bottom-right corner. The window frame
    // and the Exit button's right edge must each end inside 1280 by 1024, so the clamping must
    // account for the full Large size and the frame.
    for (const char* view : {"Shade", "Full"}) {
        SCOPED_TRACE(view);
        StoreSetting("Height", view);
        Ticker& ticker = ShowTicker();
        const QRect frame = ticker.picSkin.Widget()->window()->frameGeometry();
        EXPECT_LE(frame.right() + 1, 1280);
        EXPECT_LE(frame.bottom() + 1, 1024);
        EXPECT_LE(ticker.picExit.Widget()->mapToGlobal(QPoint(0, 0)).x() +
                      ticker.picExit.Widget()->width(),
                  1280);
    }
}

TEST_F(TickerLoadTest, TheFirstQuoteIsForRecordOneAndTheCursorMovesOn) {
    WriteSymbols({{"IBM", "IBM"}, {"MSFT", "Microsoft"}});
    ShowTicker();
    // The load sends exactly one request, and StockRecNo already points at record 2, so the next
    // tick asks for MSFT.
    EXPECT_EQ(RequestedSymbols(), std::vector<std::string>{"IBM"});
    EXPECT_EQ(program().getSymbol.StockRecNo, 2);
    EXPECT_EQ(program().ticker().qCurrentStock.Caption(), "IBM");
}

TEST_F(TickerLoadTest, OneRecordIsFetchedAtTheFirstStart) {
    WriteSymbols({{"IBM", "IBM"}});
    Ticker& ticker = ShowTicker();
    EXPECT_EQ(RequestedSymbols(), std::vector<std::string>{"IBM"});
    EXPECT_EQ(ticker.Label2.Caption(), "84.50");
}

TEST_F(TickerLoadTest, AlwaysOnTopFollowsTheStoredSetting) {
    // The loaded flag reads as the opposite of the stored setting. Stored False gives a window
    // that is not topmost with AlwaysOnTop True; stored True gives the reverse.
    StoreSetting("Always On Top", "False");
    Ticker& ticker = ShowTicker();
    EXPECT_FALSE(ticker.Topmost());
    EXPECT_TRUE(ticker.AlwaysOnTop);
    StoreSetting("Always On Top", "True");
    Ticker& again = ShowTicker();
    EXPECT_TRUE(again.Topmost());
    EXPECT_FALSE(again.AlwaysOnTop);
}

TEST_F(TickerLoadTest, AReloadStartsTheCycleAgainAndKeepsThePublicVariables) {
    WriteSymbols({{"IBM", "IBM"}, {"MSFT", "Microsoft"}, {"AAPL", "Apple"}});
    Ticker& ticker = ShowTicker();
    ticker.InfoStock = "kept";
    ticker.Pause = true;
    // Unload followed by Show reloads the same object. InfoStock survives, Pause is reset, and the
    // cycle restarts at record 1, so IBM is requested a second time instead of MSFT.
    ticker.Unload();
    EXPECT_FALSE(ticker.Loaded());
    ticker.Show();
    EXPECT_EQ(ticker.InfoStock, "kept");
    EXPECT_FALSE(ticker.Pause);
    EXPECT_EQ(RequestedSymbols(), (std::vector<std::string>{"IBM", "IBM"}));
    EXPECT_EQ(ticker.Label1.Caption(), "IBM");
}

class EmptyListTest : public SymbolManagerTest {
protected:
    // Removes every row in the Symbol Manager and saves through its OK button.
    void SaveAnEmptyList() {
        SymbolEditor& window = editor();
        window.Show();
        window.ListView1.ListItems.Clear();
        // The Yes is queued before the key press so that the confirmation raised by the OK path is
        // answered at once.
        desktop.answers = {MsgBox::vbYes};
        QTest::keyClick(window.cmdOK.Widget()->window(), Qt::Key_Return);  // OK, the default
    }
};

TEST_F(EmptyListTest, ShowsBlankValuesAndFetchesNothingUntilASymbolIsAdded) {
    WriteRows({{"IBM", "IBM"}});
    StoreSetting("Interval", "0");
    Ticker& ticker = ShowTicker();
    // ASSERT is used here because the later checks mean nothing unless the load's fetch arrived.
    ASSERT_EQ(ticker.Label2.Caption(), "84.50");
    SaveAnEmptyList();
    ASSERT_TRUE(ticker.Loaded());
    for (const Label* label : {&ticker.Label1, &ticker.Label2, &ticker.Label3, &ticker.qCurrentStock,
                               &ticker.qLastPrice, &ticker.qChange, &ticker.qVolume})
        EXPECT_EQ(label->Caption(), "") << label->Name();
    // Three direct timer ticks over the empty list must show no value and send no request; the
    // only request stays the one made by the load.
    for (int tick = 0; tick < 3; ++tick) ticker.Timer2_Timer();
    EXPECT_EQ(ticker.Label2.Caption(), "");
    EXPECT_EQ(RequestedSymbols(), std::vector<std::string>{"IBM"});

    // New rows take effect only after Unload and Show, which reopen the list and fetch its first
    // record, MSFT.
    WriteRows({{"MSFT", "Microsoft"}});
    ticker.Unload();
    ticker.Show();
    EXPECT_EQ(RequestedSymbols(), (std::vector<std::string>{"IBM", "MSFT"}));
}

// A list emptied behind the ticker's back (`: > stockdata.std`) looks as an empty list does
// until the file is opened again, which takes its new length.
TEST_F(EmptyListTest, AListEmptiedWhileTheTickerRunsShowsBlankValuesAndFetchesNothing) {
    WriteRows({{"IBM", "IBM"}, {"MSFT", "Microsoft"}});
    StoreSetting("Interval", "0");
    Ticker& ticker = ShowTicker();
    ASSERT_EQ(ticker.Label2.Caption(), "84.50");
    // Truncates the symbol file on disk while the running ticker still has it open.
    WriteProgramFile("stockdata.std", "");
    for (int tick = 0; tick < 4; ++tick) ticker.Timer2_Timer();
    // The record read before the cut was still asked for; none after it.
    EXPECT_EQ(RequestedSymbols(), (std::vector<std::string>{"IBM", "MSFT"}));
    for (const Label* label : {&ticker.Label1, &ticker.Label2, &ticker.Label3, &ticker.qCurrentStock,
                               &ticker.qLastPrice, &ticker.qChange, &ticker.qVolume})
        EXPECT_EQ(label->Caption(), "") << label->Name();

    // As in the test above, the reload reopens the file, takes its single new row and asks for
    // ORCL.
    WriteRows({{"ORCL", "Oracle"}});
    ticker.Unload();
    ticker.Show();
    EXPECT_EQ(RequestedSymbols(), (std::vector<std::string>{"IBM", "MSFT", "ORCL"}));
}

}  // namespace
