// The program folder's files, put there by someone who means harm or made a mistake: the real
// program, run as a process of its own, comes up, stays idle and quits whatever they hold.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "benchmarks/process_usage.h"
#include "gif_writer.h"
#include "settings/registry2.h"
#include "settings/stock_record.h"
#include "support/animated_gif.h"
#include "support/ticker_process.h"
#include "support/virtual_screen.h"
#include "support/wait_until.h"

namespace {

// The README promises a quit within a second of the signal.
constexpr int kSignalQuitMs = 1000;
// What a ticker that waits for its next refresh takes of a core, at the very most.
constexpr double kIdleShareOfACore = 0.5;

mode_t FileType(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

class ProgramFilesTest : public TickerProcessTest {
protected:
    // The ticker's load opens the chart window before it shows itself and asks its first
    // quote, so that request says that both windows are up.
    [[nodiscard]] bool StartWithTheChartWindowAndAwaitAQuote() {
        Store({{"StartUp", "True"}}, Registry2::kChartKey);
        Start();
        return AwaitQuoteRequests(1);
    }
};

struct Hostile {
    const char* name;
    mode_t type;
    void (*make)(const std::string& path);
};
void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

const Hostile kHostileFiles[] = {
    {"Pipe", S_IFIFO, [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
    {"LinkToDevZero", S_IFLNK, [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
};

class HostileChartFileTest : public ProgramFilesTest, public ::testing::WithParamInterface<Hostile> {};

// Opening a pipe would wait for a writer for ever; /dev/zero would be read until the memory
// ran out. Either is passed over as a missing chart, and left where it is.
TEST_P(HostileChartFileTest, BothWindowsComeUpAndASignalStillQuits) {
    GetParam().make(HomeFile("chart.gif"));
    ASSERT_TRUE(StartWithTheChartWindowAndAwaitAQuote()) << "the windows never came up";
    ExpectNormalEndOn(SIGTERM, kSignalQuitMs);
    EXPECT_EQ(ticker.exitCode(), 0);
    EXPECT_EQ(FileType(HomeFile("chart.gif")), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileChartFileTest, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& test) { return std::string(test.param.name); });

// The hosts file is read before any window: a pipe there held the start for good. Now its
// box says it could not be read, and the quit ends that box.
TEST_F(ProgramFilesTest, AHostsFileThatIsAPipeHoldsNothingUp) {
    ASSERT_EQ(::unlink(HomeFile("vesk-ticker.conf").c_str()), 0);
    ASSERT_EQ(::mkfifo(HomeFile("vesk-ticker.conf").c_str(), 0644), 0);
    ASSERT_TRUE(StartAndAwaitItsSignalHandler()) << "the ticker never took over SIGTERM";
    ExpectNormalEndOn(SIGTERM, kSignalQuitMs);
    EXPECT_EQ(ticker.exitCode(), 0);
    EXPECT_EQ(FileType(HomeFile("vesk-ticker.conf")), mode_t(S_IFIFO));
}

// 40 frames of 25 million pixels each, 678 KB as a file, kept the decoder busy for as long
// as the chart was shown, at every start. A chart that far off a chart is not decoded.
TEST_F(ProgramFilesTest, AStoredChartOfHugeFramesLeavesTheTickerIdle) {
    IndexedImage still;
    still.width = still.height = 5000;
    still.palette = {Rgb{0, 0, 0}, Rgb{0, 200, 0}};
    still.pixels.assign(size_t(still.width) * size_t(still.height), 1);
    Write(home, "chart.gif", AnimatedGif(EncodeGif(still), 40, 10));
    ASSERT_TRUE(StartWithTheChartWindowAndAwaitAQuote()) << "the windows never came up";
    const pid_t pid = pid_t(ticker.processId());
    const double cpuBefore = CpuSeconds(pid);
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(AwaitQuoteRequests(4)) << "the ticker stopped refreshing";
    const double share = (CpuSeconds(pid) - cpuBefore) / (double(wall.elapsed()) / 1000.0);
    EXPECT_LT(share, kIdleShareOfACore);
}

// A list emptied behind the ticker's back (`: > stockdata.std`) is read as such: a record past
// the file's end is not asked for as ten zero bytes.
TEST_F(ProgramFilesTest, ARecordCutOffWhileTheTickerRunsIsNotAskedFor) {
    Start();
    ASSERT_TRUE(AwaitQuoteRequests(1));
    ASSERT_EQ(::truncate(HomeFile("stockdata.std").c_str(), 50), 0);  // IBM stays
    const size_t cut = server.requestLines().size();
    const auto ibmAfterTheCut = [&] {
        size_t count = 0;
        for (size_t i = cut; i < server.requestLines().size(); ++i)
            if (server.requestLines()[i].contains("s=IBM&")) ++count;
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return ibmAfterTheCut() >= 2; }, kStartWaitMs));
    for (const QByteArray& line : server.requestLines()) EXPECT_FALSE(line.contains("%00")) << line.toStdString();
}

// A list kept elsewhere and linked into the program folder stays linked when the user saves
// it in the Symbol Manager, and the list elsewhere is what changes. Clicks and keys on an X
// server of the test's own, as a user gives them.
TEST_F(ProgramFilesTest, ASaveThroughTheSymbolManagerKeepsALinkedListLinked) {
    VirtualScreen screen;
    if (screen.display().isEmpty()) GTEST_SKIP() << "no Xvfb or xdotool to use the program with";
    QTemporaryDir elsewhere;
    const std::string list = HomeFile("stockdata.std"), target = elsewhere.filePath("list").toStdString();
    ASSERT_EQ(::rename(list.c_str(), target.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), list.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    Store({{"Height", "Full"}, {"Left", "0"}, {"Top", "0"}});
    Start({}, screen.display());
    ASSERT_TRUE(AwaitQuoteRequests(1)) << "the ticker never came up";
    const QStringList tickerWindows = screen.Windows("^Vesk Ticker$");

    // The Symbol Manager's button, the second down on the ticker's right: 2650, 630 twips.
    screen.Xdotool({"mousemove", "--sync", "186", "50", "click", "1"});
    QString manager, question;
    ASSERT_TRUE(WaitUntil([&] { return !(manager = screen.Windows("Symbol Manager").value(0)).isEmpty(); },
                          kStartWaitMs));
    screen.PressIn(manager, "Return");  // OK, the default button
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const QString& window : screen.Windows("^Vesk Ticker$"))
                if (!tickerWindows.contains(window)) question = window;
            return !question.isEmpty();
        },
        kStartWaitMs)) << "no \"Save changes?\"";
    screen.PressIn(question, "Return");  // Yes
    ASSERT_TRUE(WaitUntil([&] { return screen.Windows("Symbol Manager").isEmpty(); }, kStartWaitMs));

    EXPECT_EQ(FileType(list), mode_t(S_IFLNK));
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new list took the old one's place
    EXPECT_EQ(after.st_size, 100);
    ExpectNormalEndOn(SIGTERM, kSignalQuitMs);
}

// Mounts a small file system of its own over a folder for as long as it lives; root only.
class SmallFileSystem {
public:
    explicit SmallFileSystem(std::string folder) : folder_(std::move(folder)) {
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    void Fill() const {
        std::ofstream filler(folder_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {}
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// The ticker at the top left and its chart window of IBM's year at 200, 200 pixels, on an X
// server of the test's own, with the test server as the chart host.
class ChartWindowOnScreenTest : public ProgramFilesTest {
protected:
    void SetUp() override {
        if (screen.display().isEmpty()) GTEST_SKIP() << "no Xvfb or xdotool to use the program with";
    }
    // The program folder's files, written again where a test put another file system.
    void WriteProgramFolder() {
        const std::string host = server.url("").substr(7);
        Write(home, "vesk-ticker.conf", "[Hosts]\nQuoteHost=" + host + "\nChartHostB=" + host + "\n");
        const StockRecord ibm = StockRecord::From("IBM", "IBM");
        Write(home, "stockdata.std", std::string(ibm.bytes.data(), ibm.bytes.size()));
    }
    [[nodiscard]] bool StartOnScreen() {
        Store({{"Height", "Full"}, {"Left", "0"}, {"Top", "0"}});
        Store({{"StartUp", "True"}, {"Symbol", "IBM"}, {"Chart Type", "1 Year"}, {"Left", "3000"}, {"Top", "3000"}},
              Registry2::kChartKey);
        Start({}, screen.display());
        return AwaitQuoteRequests(1);
    }
    // Enter released on the chart window updates the chart.
    void PressEnterInTheChartWindow() {
        const QString under = screen.Xdotool({"mousemove", "--sync", "210", "210", "getmouselocation", "--shell"});
        screen.PressIn(under.section("WINDOW=", 1).section('\n', 0, 0), "Return");
    }
    bool ChartRequested() const {
        for (const QByteArray& line : server.requestLines())
            if (line.contains("/c/0b/i/ibm.gif")) return true;
        return false;
    }

    VirtualScreen screen;
};

// The chart downloaded on a full disk was dropped without a word and the old one shown under
// the new symbol; now the File Error box says the disk is full and the old file stays whole.
TEST_F(ChartWindowOnScreenTest, AChartThatCannotBeStoredOnAFullDiskIsTold) {
    SmallFileSystem disk(home.path().toStdString());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system takes root";
    WriteProgramFolder();
    const std::string previous = "GIF89a, the previous chart";
    Write(home, "chart.gif", previous);
    server.setRoute("/c/0b/i/ibm.gif", {.body = QByteArray(2000, 'c')});
    ASSERT_TRUE(StartOnScreen()) << "the windows never came up";
    disk.Fill();
    PressEnterInTheChartWindow();
    QString box;
    ASSERT_TRUE(WaitUntil([&] { return !(box = screen.Windows("^File Error$").value(0)).isEmpty(); }, kStartWaitMs))
        << "no File Error box";
    std::ifstream kept(HomeFile("chart.gif"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), previous);
    screen.PressIn(box, "Return");
    ExpectNormalEndOn(SIGTERM, kSignalQuitMs);
}

// Enter on the chart window starts an update that waits for its chart; a quit then unloaded
// the window under the key's own handler, and the program crashed on its way out.
TEST_F(ChartWindowOnScreenTest, AQuitDuringAChartUpdateStartedWithEnterEndsNormally) {
    WriteProgramFolder();
    server.setRoute("/c/0b/i/ibm.gif", {.behaviour = TestHttpServer::Behaviour::Silent});
    ASSERT_TRUE(StartOnScreen()) << "the windows never came up";
    PressEnterInTheChartWindow();
    ASSERT_TRUE(WaitUntil([&] { return ChartRequested(); }, kStartWaitMs)) << "no chart was asked for";
    ExpectNormalEndOn(SIGTERM, kSignalQuitMs);
}

}  // namespace
