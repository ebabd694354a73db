// The chart window: its layout, placement, docking, saves and handlers.
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "charts/charts_fixture.h"
#include "docking/show_contents.h"
#include "support/mouse_events.h"

namespace {

// Fixture for the chart window tests. It adds a layout check and a short way to reach the
// program's docking state to ChartsTest.
class ChartWindowTest : public ChartsTest {
protected:
    // Expected bounds for one control, found by its name. A negative width or height means that
    // dimension is not checked.
    struct Box {
        const char* name;
        float left, top, width, height;
    };
    // For each box, scans every control and keeps the last one whose name matches. A missing
    // control fails the ASSERT, which returns from this helper, so the remaining boxes go
    // unchecked. Positions are compared exactly as floats.
    static void ExpectLayout(Charts& charts, std::initializer_list<Box> boxes) {
        for (const Box& box : boxes) {
            const Control* control = nullptr;
            for (const Control* c : charts.Controls())
                if (c->Name() == box.name) control = c;
            ASSERT_NE(control, nullptr) << box.name;
            EXPECT_EQ(control->Left(), box.left) << box.name;
            EXPECT_EQ(control->Top(), box.top) << box.name;
            // The large-font test passes -1 here so that it checks only where each control stands.
            if (box.width >= 0) {
                EXPECT_EQ(control->Width(), box.width) << box.name;
            }
            if (box.height >= 0) {
                EXPECT_EQ(control->Height(), box.height) << box.name;
            }
        }
    }
    // The program's ShowContents, whose Docked flag the docking tests read after each load or
    // close.
    ShowContents& docking() { return program().showContents; }
};

// A 192 x 96 chart.gif is cached in the program folder and a symbol and period are stored. The
// window must open at its designed size, show the stored values and the cached picture, and make
// no download.
TEST_F(ChartWindowTest, OpensWithTheDesignedLayoutAndTheCachedChart) {
    WriteProgramFile("chart.gif", Gif(192, 96));
    StoreChartSetting("Symbol", "MSFT");
    StoreChartSetting("Chart Type", "5 Day");
    Charts& charts = ShowCharts();
    EXPECT_EQ(charts.Width(), 3150);
    EXPECT_EQ(charts.Height(), 2395);
    // The boxes tile the window. picTop is 3150 wide, the window's full width. picLeft starts at
    // Top 240, just under picTop's 240 height. picCharts starts at Left 150, just right of
    // picLeft's 150 width. picBottom's 1660 + 735 = 2395 is the window's height.
    ExpectLayout(charts, {{"picTop", 0, 0, 3150, 240},        {"picLeft", 0, 240, 150, 1425},
                          {"picRight", 3020, 240, 135, 1425}, {"picBottom", 0, 1660, 3150, 735},
                          {"picCharts", 150, 240, 2895, 1815}, {"picSymbol", 100, 80, 1065, 270},
                          {"picChartType", 100, 380, 1065, 270}, {"picUpdate", 2160, 180, 855, 375},
                          {"picExit", 2960, 30, 150, 150},    {"lblSymbol", 1280, 100, 790, 210},
                          {"lblChartType", 1280, 420, 790, 210}});
    EXPECT_EQ(charts.lblSymbol.Caption(), "MSFT");
    EXPECT_EQ(charts.lblChartType.Caption(), "5 Day");
    EXPECT_EQ(charts.lblLoading.Caption(), "Loading...");
    EXPECT_FALSE(charts.lblLoading.Visible());
    EXPECT_TRUE(charts.gifCharts.Visible());
    EXPECT_EQ(charts.gifCharts.FileName(), ProgramFile("chart.gif"));
    EXPECT_EQ(charts.gifCharts.ImageWidthPixels(), 192);
    EXPECT_EQ(charts.Caption(), "");
    EXPECT_TRUE(charts.Topmost());
    EXPECT_EQ(ChartRequests(), 0u);  // nothing is downloaded at start
    EXPECT_EQ(charts.picSymbol.ToolTipText(), "Change the Chart Symbol");
    EXPECT_EQ(charts.picChartType.ToolTipText(), "Change the Chart Type");
    EXPECT_EQ(charts.picUpdate.ToolTipText(), "Update the Chart");
    EXPECT_EQ(charts.picExit.ToolTipText(), "Close");
}

// The expected sizes are written as pixel counts times 12, the twips per pixel at 120 dpi (1440 /
// 120). That gives 2520 wide and 1320 + 588 = 1908 high.
TEST_F(ChartWindowTest, LargeFontsMoveTheControlsAndShrinkTheWindowToItsPictures) {
    desktop.dpi = 120;
    Charts& charts = ShowCharts();
    EXPECT_EQ(charts.Width(), 210 * 12);
    EXPECT_EQ(charts.Height(), 1320 + 49 * 12);
    // Several places keep their pixel value across dpi. picLeft's Top 192 is 16 pixels at 12 twips
    // each, as 240 is at 96 dpi's 15 twips per pixel. picCharts' Left 120 and 150 are both 10
    // pixels.
    ExpectLayout(charts, {{"picLeft", 0, 192, -1, -1},      {"picRight", 2412, 192, -1, -1},
                          {"picCharts", 120, 192, -1, -1},
                          {"picBottom", 0, 1320, -1, -1},   {"picExit", 2360, 20, -1, -1},
                          {"picSymbol", 80, 65, -1, -1},    {"picChartType", 80, 300, -1, -1},
                          {"lblSymbol", 1020, 80, -1, -1},  {"lblChartType", 1020, 310, -1, -1},
                          {"picUpdate", 1730, 140, -1, -1}});
    // The labels' font size stays 7 at 120 dpi, as at 96.
    EXPECT_EQ(charts.lblSymbol.GetFont().Size, 7);
    EXPECT_EQ(charts.lblChartType.GetFont().Size, 7);
}

// True when the label's widget is wide enough for its text in the font it draws with.
bool ShowsWhole(const Label& label) {
    // qobject_cast yields null when the widget is not a QLabel, and the result is then false.
    auto* widget = qobject_cast<QLabel*>(label.Widget());
    // Measures the text with fractional metrics in the widget's own font and compares it with the
    // widget's width in pixels.
    return widget && QFontMetricsF(widget->font()).horizontalAdvance(widget->text()) <= widget->width();
}

// The same pixel placement is expected at both dpi values: the label's right edge at pixel 137 and
// lblSymbol's x at 85.
TEST_F(ChartWindowTest, TheSymbolAndPeriodLabelsFillTheirWellsAndATenCharacterSymbolShowsWhole) {
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        desktop.dpi = dpi;
        StoreChartSetting("Symbol", "ABCDEFGHIJ");
        Charts& charts = ShowCharts();
        for (const Label* label : {&charts.lblSymbol, &charts.lblChartType})
            EXPECT_EQ(label->Widget()->geometry().right(), 137) << label->Name();  // the well's last inner pixel
        EXPECT_EQ(charts.lblSymbol.Widget()->x(), 85);
        EXPECT_TRUE(ShowsWhole(charts.lblSymbol));
        EXPECT_EQ(charts.lblSymbol.GetFont().Size, 7);  // the font is kept, only drawn smaller
    }
}

// The loading label is checked mid-download. The server route's callback samples the window at the
// moment the chart request arrives.
TEST_F(ChartWindowTest, LoadingStandsWholeOnTheChartBackdropCentredOnItsDesignedBox) {
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        desktop.dpi = dpi;
        Charts& charts = ShowCharts();
        // The route answers with a 192 x 96 GIF, so the download finishes normally after the
        // sample is taken.
        TestHttpServer::Route seenWhileLoading;
        seenWhileLoading.body = QByteArray::fromStdString(Gif(192, 96));
        QImage seen;
        bool whole = false;
        // Captures, by reference, whether lblLoading shows its whole text and a grab of picCharts,
        // both before the answer is sent.
        seenWhileLoading.arrived = [&] {
            whole = charts.lblLoading.Visible() && ShowsWhole(charts.lblLoading);
            seen = charts.picCharts.Widget()->grab().toImage();
        };
        // The path this test expects a click on Update to request when no settings are stored.
        server.setRoute("/c/0b/i/ibm.gif", seenWhileLoading);
        // The expectations that follow rely on the route's callback having already run when this
        // click returns.
        QTest::mouseClick(charts.picUpdate.Widget(), Qt::LeftButton);
        EXPECT_TRUE(whole);
        ASSERT_FALSE(seen.isNull());
        EXPECT_EQ(seen.pixelColor(5, 5), QColor(12, 14, 18));  // the backdrop, not the face
        // Only the label's centre is compared, so it may be resized as long as it stays centred on
        // its 735 wide designed box. At 96 dpi that centre is 1130 + 367.5 = 1497.5.
        const float designedLeft = dpi == 96 ? 1130 : 840;
        EXPECT_FLOAT_EQ(charts.lblLoading.Left() + charts.lblLoading.Width() / 2, designedLeft + 735.0f / 2);
    }
}

// A stored Top of 1710 is 1500 + 210, just under the Shade strip. It must open at 1500 + 1740 =
// 3240, under the Full view. Values one twip off, and 3240 itself, are kept as stored.
TEST_F(ChartWindowTest, AChartSavedUnderTheShadeViewOpensUnderTheFullView) {
    // The ticker stands at Top 1500 in its Full view; its Shade picture is 210 twips high.
    StoreSetting("Top", "1500");
    struct Case {
        const char* storedTop;
        float top;
    };
    for (Case c : {Case{"1710", 1500 + 1740}, Case{"1711", 1711}, Case{"1709", 1709},
                   Case{"3240", 3240}}) {
        StoreChartSetting("Top", c.storedTop);
        Charts& charts = ShowCharts();
        EXPECT_EQ(charts.Top(), c.top) << c.storedTop;
    }
}

// A chart window docked under the ticker and closed there opens docked under it again,
// whatever size and view the ticker had then and has now.
class ChartSavedUnderTheTickerTest : public ChartsTest, public ::testing::WithParamInterface<int> {
protected:
    // A ticker size and view, as the strings stored in the Size setting and read from picWindow's
    // Tag.
    struct Look {
        const char *size, *view;
    };
    // The ticker at 0,3000 in the size and view given, the way the user may have brought it
    // there: started in it, or switched to it, the chart following.
    enum class Reached { AtStart, BySwitch };

    // Sets the dpi from the test parameter and places the ticker at 0,3000 in the given size. For
    // BySwitch the ticker starts in the other view, so that one click on picWindow brings it to
    // the wanted view.
    Ticker& StartIn(Look look, Reached reached) {
        desktop.dpi = GetParam();
        const bool shade = std::string(look.view) == "Shade";
        StoreSetting("Size", look.size);
        // Traced: Shade reached BySwitch gives true != true, so it stores "Full"; Full reached
        // BySwitch gives true != false, so it stores "Shade". AtStart stores the view itself.
        StoreSetting("Height", (reached == Reached::BySwitch) != shade ? "Shade" : "Full");
        StoreSetting("Left", "0");
        StoreSetting("Top", "3000");
        return StartTicker();
    }

    // Opens the chart window by the ticker's button, docked under the ticker as a window
    // with no place of its own opens, and closes it by its own button: its stored Top.
    std::string SaveDockedUnder(Look look, Reached reached) {
        // Empty Left and Top give the chart window no place of its own, so it opens docked under
        // the ticker.
        StoreChartSetting("Left", "");
        StoreChartSetting("Top", "");
        Ticker& ticker = StartIn(look, reached);
        ClickMouse(ticker.picChart.Widget(), QPoint(2, 2));
        Charts& charts = program().charts();
        // The switch comes after the chart opens, so the chart must follow the ticker's change of
        // height.
        if (reached == Reached::BySwitch) ClickMouse(ticker.picWindow.Widget(), QPoint(2, 2));
        // Confirms the ticker ended in the view being saved, whichever way it got there.
        EXPECT_EQ(ticker.picWindow.Tag(), look.view);
        EXPECT_EQ(charts.Top(), ticker.Top() + ticker.Height());
        // Closing by the exit button stores the place, and the stored Top is what each reopening
        // then starts from.
        ClickMouse(charts.picExit.Widget(), QPoint(2, 2));
        return StoredChartSetting("Top");
    }
};

// Each of the 4 looks, saved both ways, is reopened under all 4 looks: 32 reopenings for each dpi
// value.
TEST_P(ChartSavedUnderTheTickerTest, OpensUnderItForEverySizeAndViewSavedAndOpenedIn) {
    const Look looks[] = {{"Standard", "Shade"}, {"Standard", "Full"}, {"Large", "Shade"},
                          {"Large", "Full"}};
    for (Look saved : looks) {
        for (Reached reached : {Reached::AtStart, Reached::BySwitch}) {
            const std::string storedTop = SaveDockedUnder(saved, reached);
            for (Look opened : looks) {
                SCOPED_TRACE(std::string("saved under ") + saved.size + " " + saved.view +
                             (reached == Reached::BySwitch ? " after a switch" : "") + " at " +
                             storedTop + ", opened under " + opened.size + " " + opened.view);
                // Left 0 matches the ticker's own Left 0, so only the vertical docking is in
                // question.
                StoreChartSetting("Left", "0");
                StoreChartSetting("Top", storedTop);
                Ticker& ticker = StartIn(opened, Reached::AtStart);
                ClickMouse(ticker.picChart.Widget(), QPoint(2, 2));
                Charts& charts = program().charts();
                ASSERT_TRUE(charts.Visible());
                EXPECT_EQ(charts.Top(), ticker.Top() + ticker.Height());
                // Checks the real top-level windows in pixels as well, so the pair must also touch
                // on screen, not only in twips.
                const QWidget* tickerWindow = ticker.picSkin.Widget()->window();
                EXPECT_EQ(charts.picTop.Widget()->window()->pos(),
                          QPoint(0, tickerWindow->y() + tickerWindow->height()));
            }
        }
    }
}

// Runs the whole matrix at 96 and at 120 dpi.
INSTANTIATE_TEST_SUITE_P(Dpi, ChartSavedUnderTheTickerTest, ::testing::Values(96, 120));

TEST_F(ChartWindowTest, ADockedPairIsFittedIntoTheWorkAreaByMovingTheTicker) {
    // The work area is 15360 x 11070 twips; the ticker is 3150 x 1740, the chart 2395 high.
    struct Case {
        const char* what;
        const char *docked, *tickerLeft, *tickerTop, *chartLeft, *chartTop;
        float tickerTopAfter, chartTopAfter;
    };
    // The work area's bottom is 11070. For the first case the pair, 1740 + 2395 tall, is moved up:
    // the chart to 8675 and the ticker to 6935. Undocked, only the chart is clamped and the ticker
    // stays at 8000. A chart at 0,0 over a ticker at the top goes above it, which pushes the
    // ticker down to 2395.
    const Case cases[] = {
        {"hanging below the bottom", "True", "0", "8000", "0", "9740", 11070 - 2395 - 1740,
         11070 - 2395},
        {"not docked", "False", "0", "8000", "0", "9740", 8000, 11070 - 2395},
        {"above a ticker at the top", "True", "0", "0", "0", "0", 2395, 0},
        {"right of a ticker at the top", "True", "0", "0", "3150", "0", 0, 0},
        {"left of a ticker at the top", "True", "3150", "0", "0", "0", 0, 0},
    };
    for (const Case& c : cases) {
        StoreSetting("Docked", c.docked);
        StoreSetting("Left", c.tickerLeft);
        StoreSetting("Top", c.tickerTop);
        StoreChartSetting("Left", c.chartLeft);
        StoreChartSetting("Top", c.chartTop);
        Charts& charts = ShowCharts();
        EXPECT_EQ(program().ticker().Top(), c.tickerTopAfter) << c.what;
        EXPECT_EQ(charts.Top(), c.chartTopAfter) << c.what;
    }
}

TEST_F(ChartWindowTest, TheLoadClampsTheWindowAndTestsTheDocking) {
    // The ticker is at 0,0 in its Full view, 3150 x 1740, for every case: each start would
    // otherwise begin where the last one saved it.
    StoreSetting("Left", "0");
    StoreSetting("Top", "0");
    StoreSetting("Docked", "False");
    // Keeps the ticker from opening the chart window itself at start, which the later StartUp test
    // shows it does when this is True.
    StoreChartSetting("StartUp", "False");
    struct Case {
        const char *left, *top;
        float clampedLeft, clampedTop;
        bool docked;
    };
    // Left 3150 touches the ticker's right edge and docks, while 3151 does not. -500 is clamped to
    // 0 and, with Top 1740, sits under the ticker. 20000 is clamped to 15360 - 3150 and 11070 -
    // 2395. "abc" reads as 0, and Top 1741 misses the ticker's bottom by one twip.
    for (Case c : {Case{"3150", "0", 3150, 0, true}, Case{"3151", "0", 3151, 0, false},
                   Case{"-500", "1740", 0, 1740, true}, Case{"20000", "20000", 15360 - 3150,
                                                           11070 - 2395, false},
                   Case{"abc", "1741", 0, 1741, false}}) {
        StoreChartSetting("Left", c.left);
        StoreChartSetting("Top", c.top);
        Charts& charts = ShowCharts();
        EXPECT_EQ(charts.Left(), c.clampedLeft) << c.left;
        EXPECT_EQ(charts.Top(), c.clampedTop) << c.top;
        EXPECT_EQ(docking().Docked, c.docked) << c.left << "," << c.top;
    }
}

// Closing leaves Docked set. A Left written straight into the chart key then undocks the window
// when it is shown again.
TEST_F(ChartWindowTest, ReopeningApartFromTheTickerUndocks) {
    StoreChartSetting("Left", "3150");
    Charts& charts = ShowCharts();
    ASSERT_TRUE(docking().Docked);
    charts.picExit_Click();
    EXPECT_TRUE(docking().Docked);  // closing leaves the flag alone
    Registry2::SetKeyValue(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey, "Left", "6000");
    charts.Show();
    EXPECT_FALSE(docking().Docked);
}

// Exit stores the fractional Left as "4500.5" and Docked as "False". Release then stores the
// symbol again but leaves the directly written Docked value "kept".
TEST_F(ChartWindowTest, ExitAndUnloadSaveWithDockedAndTerminationWithout) {
    Charts& charts = ShowCharts();
    charts.lblSymbol.setCaption("MSFT");
    charts.lblChartType.setCaption("1 Day");
    charts.Move(4500.5f, 3000);
    charts.picExit_Click();
    EXPECT_FALSE(charts.Loaded());
    EXPECT_EQ(StoredChartSetting("Symbol"), "MSFT");
    EXPECT_EQ(StoredChartSetting("Chart Type"), "1 Day");
    EXPECT_EQ(StoredChartSetting("Left"), "4500.5");
    EXPECT_EQ(StoredChartSetting("Top"), "3000");
    EXPECT_EQ(StoredChartSetting("Docked"), "False");

    Registry2::SetKeyValue(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey, "Docked", "kept");
    Registry2::SetKeyValue(runtime(), HKEY_CURRENT_USER, Registry2::kChartKey, "Symbol", "X");
    charts.Release();
    EXPECT_EQ(StoredChartSetting("Docked"), "kept");
    EXPECT_EQ(StoredChartSetting("Symbol"), "MSFT");
}

// "<missing>" is what StoredChartSetting gives for a value that was never written.
TEST_F(ChartWindowTest, AChartWindowThatNeverOpenedSavesNothingWhenReleased) {
    StartTicker();
    Charts& charts = program().charts();
    charts.Release();
    EXPECT_EQ(StoredChartSetting("Symbol"), "<missing>");
}

// The scripted menu choice picks the period. The popup lists "-" as a separator between "5 Day"
// and "1 Year", and no chart is requested.
TEST_F(ChartWindowTest, ThePeriodMenuChangesOnlyTheLabel) {
    Charts& charts = ShowCharts();
    desktop.menuChoices = {"mnu5Day"};
    charts.picChartType_Click();
    EXPECT_EQ(charts.lblChartType.Caption(), "5 Day");
    ASSERT_EQ(desktop.popups.size(), 1u);
    EXPECT_EQ(desktop.popups[0].menu, "mnuChartType");
    EXPECT_EQ(desktop.popups[0].items, (std::vector<std::string>{"1 Day", "5 Day", "-", "1 Year"}));
    for (const char* item : {"mnu1Day", "mnu1Year"}) {
        desktop.menuChoices = {item};
        charts.picChartType_Click();
    }
    EXPECT_EQ(charts.lblChartType.Caption(), "1 Year");
    EXPECT_EQ(ChartRequests(), 0u);
}

// The label shows IBM, yet research uses the ticker's quoted symbol, MSFT. Button 1 opens no menu;
// button 2 opens ResearchMenu, whose News item opens the page for MSFT.
TEST_F(ChartWindowTest, RightClickOnTheSymbolResearchesTheTickersQuote) {
    Charts& charts = ShowCharts();
    charts.lblSymbol.setCaption("IBM");
    const std::string quoted = program().getSymbol.QuoteSymbol;
    ASSERT_EQ(quoted, "MSFT");  // the cursor has moved on after the first quote
    charts.lblSymbol_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(desktop.popups.empty());
    desktop.menuChoices = {"NewsMenuItem"};
    charts.lblSymbol_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(program().ticker().InfoStock, "MSFT");
    ASSERT_EQ(desktop.popups.size(), 1u);
    EXPECT_EQ(desktop.popups[0].menu, "ResearchMenu");
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_NE(desktop.urls[0].find("/n/M/MSFT.html"), std::string::npos);
}

TEST_F(ChartWindowTest, ButtonsShowTheirPressedPictureWhileAnyButtonIsDown) {
    Charts& charts = ShowCharts();
    struct Case {
        PictureBox &button, &up, &down;
    };
    for (Case c : {Case{charts.picSymbol, charts.picSymbolUp, charts.picSymbolDown},
                   Case{charts.picChartType, charts.picChartTypeUp, charts.picChartTypeDown},
                   Case{charts.picUpdate, charts.picUpdateUp, charts.picUpdateDown}}) {
        EXPECT_EQ(c.button.GetPicture(), c.up.GetPicture()) << c.button.Name();
        // Buttons 1, 2 and 4 each show the Down picture while pressed and restore the Up picture
        // on release.
        for (int mouseButton : {1, 2, 4}) {
            c.button.OnMouseDown(mouseButton, 0, 5, 5);
            EXPECT_EQ(c.button.GetPicture(), c.down.GetPicture()) << c.button.Name();
            c.button.OnMouseUp(mouseButton, 0, 5, 5);
            EXPECT_EQ(c.button.GetPicture(), c.up.GetPicture()) << c.button.Name();
        }
    }
}

// A press with button 2 leaves FormPosX at 0. A left press at 100.5, 41.5 stores 100 and 42, both
// halves rounded to the even neighbour.
TEST_F(ChartWindowTest, TheGrabPointIsTakenOnlyByTheLeftButtonAndRoundedHalfToEven) {
    Charts& charts = ShowCharts();
    charts.picTop_MouseDown(2, 0, 300, 40);
    EXPECT_EQ(charts.FormPosX, 0);
    charts.picTop_MouseDown(1, 0, 100.5f, 41.5f);
    EXPECT_EQ(charts.FormPosX, 100);
    EXPECT_EQ(charts.FormPosY, 42);
}

// The stored Docked False does not hold: a chart at Top 1740, the ticker's full height, opens
// docked.
TEST_F(ChartWindowTest, TheTickerOpensTheChartWindowAtStartAndTheDockingFollowsIt) {
    StoreSetting("Docked", "False");
    StoreChartSetting("StartUp", "True");
    StoreChartSetting("Top", "1740");
    Ticker& ticker = StartTicker();
    Charts& charts = program().charts();
    EXPECT_TRUE(ticker.isLoaded(charts));
    EXPECT_TRUE(charts.Visible());
    EXPECT_TRUE(program().showContents.Docked);
}

// On a fresh profile the chart window has no place of its own; opening it over the ticker
// would hide the ticker. The strip is 3150 x 210 twips at Left 4500.
struct FreshProfileCase {
    // workArea is in pixels: 1024 x 738 is 15360 x 11070 twips at 15 twips per pixel. The tops are
    // in twips.
    const char* what;
    PixelRect workArea;
    float tickerTop, expectedTickerTop, expectedChartsTop;
};

class FreshProfileChartTest : public ChartWindowTest,
                              public ::testing::WithParamInterface<FreshProfileCase> {};

// The ticker is the 210 high Shade strip, so "below" means Top + 210.
TEST_P(FreshProfileChartTest, WithNoStoredPlaceItOpensDockedToTheTicker) {
    const FreshProfileCase& c = GetParam();
    desktop.workArea = c.workArea;
    StoreSetting("Height", "Shade");
    StoreSetting("Left", "4500");
    StoreSetting("Top", std::to_string(int(c.tickerTop)));
    Ticker& ticker = StartTicker();
    ClickMouse(ticker.picSkin.Widget(), QPoint(10, 5));  // a press reads the chart's place
    ClickMouse(ticker.picChart.Widget(), QPoint(2, 2));
    Charts& charts = program().charts();
    ASSERT_TRUE(charts.Visible());
    EXPECT_EQ(charts.Left(), 4500);
    EXPECT_EQ(charts.Top(), c.expectedChartsTop);
    EXPECT_EQ(ticker.Top(), c.expectedTickerTop);
    EXPECT_TRUE(docking().Docked);
}

// Below: 3000 + 210 = 3210. Above: 10070 + 210 + 2395 would pass 11070, so the chart takes 10070 -
// 2395 = 7675. Fitted: the work area is 3000 twips high, so the chart takes 605 and the ticker
// 395, directly on top of it.
INSTANTIATE_TEST_SUITE_P(
    Places, FreshProfileChartTest,
    ::testing::Values(
        FreshProfileCase{"below", {0, 0, 1024, 738}, 3000, 3000, 3210},
        FreshProfileCase{"above", {0, 0, 1024, 738}, 10070, 10070, 10070 - 2395},
        // No room either way: fitted as a docked pair, the ticker moved up.
        FreshProfileCase{"fitted", {0, 0, 1024, 200}, 1000, 3000 - 2395 - 210, 3000 - 2395}),
    [](const auto& place) { return std::string(place.param.what); });

// Entry 5 of the options popup reads "Chart Browser [x]" while the chart window is loaded.
// Choosing it then unloads the window, and that unload stores Docked.
TEST_F(ChartWindowTest, TheTickersMenuAndButtonOpenAndCloseTheChartWindow) {
    Ticker& ticker = StartTicker();
    Charts& charts = program().charts();
    EXPECT_FALSE(ticker.isLoaded(charts));
    desktop.menuChoices = {"ChartBrowserMenuItem"};
    ticker.picOptions_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(charts.Visible());
    ticker.picOptions_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(desktop.popups.back().items[5], "Chart Browser [x]");
    desktop.menuChoices = {"ChartBrowserMenuItem"};
    ticker.picOptions_MouseDown(1, 0, 0, 0);
    EXPECT_FALSE(ticker.isLoaded(charts));
    EXPECT_EQ(StoredChartSetting("Docked"), "False");  // its unload saved
    ticker.picOptions_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(desktop.popups.back().items[5], "Chart Browser");
    ticker.picChart_Click();
    EXPECT_TRUE(charts.Visible());
    charts.picExit_Click();
    ticker.picOptions_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(desktop.popups.back().items[5], "Chart Browser");
}

}  // namespace
