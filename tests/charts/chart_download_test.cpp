// Updating the chart: the fetch, chart.gif and what the window shows.
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "charts/charts_fixture.h"
#include "service.h"

namespace {

// Fixture for the update tests; ShowYearChart stores the symbol and the chart type before
// ShowCharts, so the window opens on IBM's 1 Year chart, whose request path is /c/0b/i/ibm.gif.
class ChartDownloadTest : public ChartsTest {
protected:
    Charts& ShowYearChart() {
        StoreChartSetting("Symbol", "IBM");
        StoreChartSetting("Chart Type", "1 Year");
        return ShowCharts();
    }
};

// Each update first rewrites chart.gif as "previous", so every length is judged against the same
// file; a 0-byte reply comes last and leaves chart.gif empty for the check after the loop.
TEST_F(ChartDownloadTest, RepliesOf150Or151BytesLeaveTheFileAndOthersReplaceIt) {
    Charts& charts = ShowYearChart();
    for (size_t length : {149u, 150u, 151u, 152u, 0u}) {
        WriteProgramFile("chart.gif", "previous");
        const std::string reply(length, 'x');
        SetChartReply("/c/0b/i/ibm.gif", reply);
        charts.picUpdate_Click();
        // Only replies of exactly 150 or 151 bytes are refused; 149, 152 and 0 bytes all replace
        // the file, so 149 'x' bytes become the whole of chart.gif.
        bool kept = length == 150 || length == 151;
        EXPECT_EQ(ReadProgramFile("chart.gif"), kept ? "previous" : reply) << length;
        // No update, kept or replaced, may leave the chart.gif.new side file behind.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(ProgramFile("chart.gif.new"))));
    }
    // The last reply was 0 bytes, so chart.gif is empty when this is checked.
    EXPECT_FALSE(charts.gifCharts.HasImage());  // an empty file shows nothing
}

TEST_F(ChartDownloadTest, AChartIsStoredAsReceivedAndShownWhileLoadingShowsMeanwhile) {
    Charts& charts = ShowYearChart();
    const std::string first = Gif(192, 96), second = Gif(150, 80);
    TestHttpServer::Route slow;
    slow.body = QByteArray::fromStdString(first);
    slow.delayMs = 100;
    bool loadingSeen = false;
    // The route's hook runs while the 100 ms delayed reply is pending, so it samples the window
    // mid-fetch: loading label shown, chart hidden.
    slow.arrived = [&] { loadingSeen = charts.lblLoading.Visible() && !charts.gifCharts.Visible(); };
    server.setRoute("/c/0b/i/ibm.gif", slow);
    charts.picUpdate_Click();
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(ReadProgramFile("chart.gif"), first);
    EXPECT_FALSE(charts.lblLoading.Visible());
    EXPECT_TRUE(charts.gifCharts.Visible());
    EXPECT_EQ(charts.gifCharts.ImageWidthPixels(), 192);

    // The same period and symbol again: the new bytes are written and shown.
    SetChartReply("/c/0b/i/ibm.gif", second);
    // A second fetch of the same path stores and shows the new bytes; the 150-pixel width proves
    // the 192-pixel image was not kept.
    charts.picUpdate_Click();
    EXPECT_EQ(ReadProgramFile("chart.gif"), second);
    EXPECT_EQ(charts.gifCharts.ImageWidthPixels(), 150);
    EXPECT_EQ(server.requestLines().back(), "GET /c/0b/i/ibm.gif HTTP/1.1");
}

// The 1 Day chart is fetched from /t, which answers 404 here; the previous 40-pixel chart must
// stay both in the file and on screen.
TEST_F(ChartDownloadTest, AFailedFetchOrAnUnknownPeriodKeepsThePreviousChart) {
    const std::string previous = Gif(40, 20);
    WriteProgramFile("chart.gif", previous);
    StoreChartSetting("Symbol", "IBM");
    StoreChartSetting("Chart Type", "1 Day");
    Charts& charts = ShowCharts();
    SetChartReply("/t", "Not Found", 404);
    charts.picUpdate_Click();
    EXPECT_EQ(ReadProgramFile("chart.gif"), previous);
    EXPECT_EQ(charts.gifCharts.ImageWidthPixels(), 40);
    EXPECT_TRUE(charts.gifCharts.Visible());
    EXPECT_FALSE(charts.lblLoading.Visible());

    // ChartRequests counts what reached the server, so an unchanged count proves that an unknown
    // period such as "2 Weeks" sends nothing at all.
    size_t requests = ChartRequests();
    charts.lblChartType.setCaption("2 Weeks");
    charts.picUpdate_Click();
    EXPECT_EQ(ChartRequests(), requests);
    EXPECT_EQ(ReadProgramFile("chart.gif"), previous);
}

// With no stored symbol the label is set by hand; the 5 Day query repeats its caption exactly, so
// "ibm" and "IBM" go out unchanged.
TEST_F(ChartDownloadTest, TheQueryCarriesTheSymbolAsTheLabelHoldsIt) {
    Charts& charts = ShowCharts();
    SetChartReply("/v", "chart");
    charts.lblChartType.setCaption("5 Day");
    charts.lblSymbol.setCaption("ibm");
    charts.picUpdate_Click();
    charts.lblSymbol.setCaption("IBM");
    charts.picUpdate_Click();
    const auto& lines = server.requestLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "GET /v?s=ibm HTTP/1.1");
    EXPECT_EQ(lines.back(), "GET /v?s=IBM HTTP/1.1");
}

// The symbol holds '^', '&' and '#': the 5 Day query becomes "s=%5EGSPC&X%231", encoding '^' and
// '#' but not '&'; the 1 Year path lowercases it and files it under the first character's folder,
// %5E.
TEST_F(ChartDownloadTest, AHashInTheSymbolIsSentAsPartOfIt) {
    StoreChartSetting("Symbol", "^GSPC&X#1");
    Charts& charts = ShowCharts();
    for (const char* period : {"5 Day", "1 Year"}) {
        charts.lblChartType.setCaption(period);
        // A real mouse click through the widget, not a direct call to picUpdate_Click.
        QTest::mouseClick(charts.picUpdate.Widget(), Qt::LeftButton);
    }
    const auto& lines = server.requestLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "GET /v?s=%5EGSPC&X%231 HTTP/1.1");
    EXPECT_EQ(lines.back(), "GET /c/0b/%5E/%5Egspc&x%231.gif HTTP/1.1");
}

TEST_F(ChartDownloadTest, EnterReleasedOnTheWindowOrAnyOfItsPicturesUpdates) {
    Charts& charts = ShowCharts();
    SetChartReply("/c/0b/i/ibm.gif", Gif(10, 10));
    // The nine pictures of the window, each of which must answer Enter.
    Control* controls[] = {&charts.picBottom, &charts.picCharts, &charts.picChartType,
                           &charts.picExit,   &charts.picLeft,   &charts.picRight,
                           &charts.picSymbol, &charts.picTop,    &charts.picUpdate};
    for (Control* control : controls) {
        size_t before = ChartRequests();
        // 'A' is 65 and Enter 13; only the second may add a request.
        int other = 'A', enter = 13;
        control->OnKeyUp(other, 0);
        EXPECT_EQ(ChartRequests(), before) << control->Name();
        control->OnKeyUp(enter, 0);
        EXPECT_EQ(ChartRequests(), before + 1) << control->Name();
    }
    // The window itself hears a real key release.
    size_t before = ChartRequests();
    // A key release sent by Qt to the top-level window, not to one of the pictures.
    QWidget* window = charts.picTop.Widget()->window();
    QTest::keyRelease(window, Qt::Key_A);
    EXPECT_EQ(ChartRequests(), before);
    QTest::keyRelease(window, Qt::Key_Return);
    EXPECT_EQ(ChartRequests(), before + 1);
}

// The local service answers both quote and chart hosts; every period gives a 192 x 96 chart, while
// unknown symbol ZZZZ leaves chart.gif and the shown image as they were.
TEST_F(ChartDownloadTest, TheLocalQuoteServiceDrawsChartsAndKnowsNoChartForUnknownSymbols) {
    ServiceOptions options;
    options.port = 0;
    QuoteService service(options);
    int port = service.Start();
    ASSERT_GT(port, 0);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    WriteProgramFile("vesk-ticker.conf", "[Hosts]\nQuoteHost=" + host + "\nChartHostA=" + host +
                                             "\nChartHostB=" + host + "\n");
    Charts& charts = ShowCharts();
    for (const char* period : {"1 Day", "5 Day", "1 Year"}) {
        charts.lblChartType.setCaption(period);
        charts.picUpdate_Click();
        EXPECT_EQ(charts.gifCharts.ImageWidthPixels(), 192) << period;
        EXPECT_EQ(charts.gifCharts.ImageHeightPixels(), 96) << period;
    }
    const std::string chart = ReadProgramFile("chart.gif");
    charts.lblSymbol.setCaption("ZZZZ");
    charts.picUpdate_Click();
    EXPECT_EQ(ReadProgramFile("chart.gif"), chart);
    EXPECT_TRUE(charts.gifCharts.HasImage());
    service.Stop();
}

// Stored charts that the window must not show as they are: a valid chart padded past what a
// download may bring, and one of frames larger than any chart.
TEST_F(ChartDownloadTest, AStoredChartTooLargeToBeAChartShowsNothing) {
    // A valid 40 x 20 chart followed by 8 MB of zeros; the width checks below place the frame
    // limit at 2048: 2049 shows nothing, 2048 shows.
    WriteProgramFile("chart.gif", Gif(40, 20) + std::string(8 * 1024 * 1024, '\0'));
    Charts& charts = ShowCharts();
    EXPECT_FALSE(charts.gifCharts.HasImage());
    WriteProgramFile("chart.gif", Gif(2049, 2));
    // Unload then Show makes the window read chart.gif again.
    charts.Unload();
    charts.Show();
    EXPECT_FALSE(charts.gifCharts.HasImage());
    WriteProgramFile("chart.gif", Gif(2048, 2));
    charts.Unload();
    charts.Show();
    EXPECT_EQ(charts.gifCharts.ImageWidthPixels(), 2048);
}

// Sets the program folder on a small file system of its own, which the test then fills.
class FullDiskTest : public ChartDownloadTest {
protected:
    // Detaching unmounts even if the folder is still in use, and the temporary folder's own files
    // reappear under it.
    ~FullDiskTest() override {
        if (mounted_) ::umount2(programFolder.path().toStdString().c_str(), MNT_DETACH);
    }
    // Only root may mount: false (and a skipped test) elsewhere.
    [[nodiscard]] bool MountASmallFileSystem() {
        // The files are read before the mount because the tmpfs hides the folder's contents; they
        // are then written back onto the small file system.
        const std::string folder = programFolder.path().toStdString();
        const std::string conf = ReadProgramFile("vesk-ticker.conf"), symbols = ReadProgramFile("stockdata.std");
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
        if (!mounted_) return false;
        WriteProgramFile("vesk-ticker.conf", conf);
        WriteProgramFile("stockdata.std", symbols);
        return true;
    }
    void FillTheDisk() const {
        std::ofstream filler(ProgramFile("filler"), std::ios::binary);
        const std::string block(4096, 'f');
        // Writes 4 KB blocks until a write or flush fails, which on the 256 KB tmpfs means the
        // disk is full.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {}
    }

private:
    bool mounted_ = false;
};

// The new chart was downloaded, not stored without a word, and the old one shown under the
// new symbol. Now the downloaded one is shown and the full disk told once.
TEST_F(FullDiskTest, AChartThatCannotBeKeptIsShownAndToldOnce) {
    if (!MountASmallFileSystem()) GTEST_SKIP() << "mounting a small file system takes root";
    const std::string previous = Gif(40, 20);
    WriteProgramFile("chart.gif", previous);
    Charts& charts = ShowYearChart();
    FillTheDisk();
    SetChartReply("/c/0b/i/ibm.gif", Gif(192, 96));
    // Enter released on the window starts the update, as the key test above shows.
    QTest::keyRelease(charts.picTop.Widget()->window(), Qt::Key_Return);
    // Exactly one box: the full disk is told once, not once per failed write.
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].title + ": " + desktop.boxes[0].text, "File Error: The disk is full.");
    EXPECT_EQ(charts.gifCharts.ImageWidthPixels(), 192);
    // The download is shown from memory while chart.gif keeps the previous chart and no
    // chart.gif.new is left.
    EXPECT_EQ(ReadProgramFile("chart.gif"), previous);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ProgramFile("chart.gif.new"))));
}

// A pipe in chart.gif's place is never replaced: the chart is shown, and why it is not kept
// is told in words.
TEST_F(ChartDownloadTest, AChartFileThatIsNoRegularFileIsKeptAndTheChartShown) {
    // A pipe takes chart.gif's name before the window opens.
    ASSERT_EQ(::mkfifo(ProgramFile("chart.gif").c_str(), 0644), 0);
    Charts& charts = ShowYearChart();
    // Opening over the pipe shows no chart.
    EXPECT_FALSE(charts.gifCharts.HasImage());
    SetChartReply("/c/0b/i/ibm.gif", Gif(192, 96));
    QTest::keyRelease(charts.picTop.Widget()->window(), Qt::Key_Return);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Vesk Ticker could not keep the chart in " + ProgramFile("chart.gif") +
                                         ": it is not a regular file (error 75). It shows the chart it "
                                         "downloaded, which the next start will not.");
    EXPECT_EQ(charts.gifCharts.ImageWidthPixels(), 192);
    struct stat info {};
    // lstat looks at chart.gif itself, which after the update must still be the pipe, not a file
    // written in its place.
    ASSERT_EQ(::lstat(ProgramFile("chart.gif").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
