// The real program, started as a desktop session starts it: which display its windows go
// to, and what it says when it cannot have the one it needs.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "platform/core/registry.h"
#include "support/desktop_fixture.h"
#include "support/headless_weston.h"
#include "support/wait_until.h"

namespace {

constexpr int kWaitMs = 20000;
constexpr const char* kMainKey = "Software\\Vesk Ticker";
constexpr const char* kWaylandLimits = "a Wayland program cannot place its own windows";

class WindowSystemTest : public ::testing::Test, protected XSession {
protected:
    WindowSystemTest() : XSession(std::nullopt) {}
    ~WindowSystemTest() override {
        if (ticker.state() != QProcess::NotRunning) {
            ticker.kill();
            ticker.waitForFinished();
        }
    }

    // Skips unless there is a Wayland compositor for the ticker to find, and Qt can talk to it.
    void NeedWayland() {
        if (!weston.Failure().empty()) GTEST_SKIP() << weston.Failure();
        if (!QtHasWayland()) GTEST_SKIP() << "qt6-wayland is not installed: Qt offers no Wayland platform";
    }
    // The variables a Wayland session sets, with the X display when there is one.
    std::vector<std::pair<QString, QString>> WaylandSession() const {
        return {{"XDG_SESSION_TYPE", "wayland"},
                {"WAYLAND_DISPLAY", QString::fromStdString(weston.Socket())},
                {"XDG_RUNTIME_DIR", QString::fromStdString(weston.RuntimeFolder())}};
    }

    // Starts the ticker over fresh folders with only the given display variables.
    void Start(const std::vector<std::pair<QString, QString>>& display) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(name);
        for (const auto& [name, value] : display) env.insert(name, value);
        env.insert("VESK_TICKER_HOME", home.path());
        env.insert("XDG_CONFIG_HOME", config.path());
        ticker.setProcessEnvironment(env);
        ticker.start(VESK_TICKER_BINARY, {});
        ASSERT_TRUE(ticker.waitForStarted());
    }
    // Waits until the ticker has said text on standard error.
    bool AwaitSaid(const QString& text) {
        return WaitUntil([&] {
            said += QString::fromLocal8Bit(ticker.readAllStandardError());
            return said.contains(text) || ticker.state() == QProcess::NotRunning;
        }, kWaitMs) && said.contains(text);
    }
    // Quits as a logout does, once the ticker has taken the signal over.
    void Quit() {
        const qint64 pid = ticker.processId();
        ASSERT_TRUE(WaitUntil([&] { return CaughtSignals(pid) & (1u << (SIGTERM - 1)); }, kWaitMs));
        ticker.terminate();
        ASSERT_TRUE(WaitUntil([&] { return ticker.state() == QProcess::NotRunning; }, kWaitMs));
        said += QString::fromLocal8Bit(ticker.readAllStandardError());
        EXPECT_EQ(ticker.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ticker.exitCode(), 0);
    }
    std::string settingsFolder() const { return config.filePath("vesk-ticker").toStdString(); }

    HeadlessWeston weston;
    QTemporaryDir home, config;
    QProcess ticker;
    QString said;
};

TEST_F(WindowSystemTest, AWaylandSessionWithAnXDisplayShowsTheTickerOnIt) {
    NeedWayland();
    auto session = WaylandSession();
    session.emplace_back("DISPLAY", QString::fromStdString(Display()));
    Start(session);
    XWindows x(Display());
    EXPECT_TRUE(WaitUntil([&] { return !x.WindowsNamed("Vesk Ticker").empty(); }, kWaitMs))
        << "no ticker window came up on the X display";
    Quit();
    EXPECT_FALSE(said.contains(kWaylandLimits)) << said.toStdString();
}

// Wayland alone: the ticker runs, says once what it cannot do there, and keeps the places
// it was given.
TEST_F(WindowSystemTest, WaylandAloneSaysOnceWhatCannotWork) {
    NeedWayland();
    {
        Registry registry(settingsFolder());
        StoreText(registry, kMainKey, {{"Left", "1500"}, {"Top", "900"}});
    }
    Start(WaylandSession());
    ASSERT_TRUE(AwaitSaid(kWaylandLimits)) << said.toStdString();
    EXPECT_EQ(ticker.state(), QProcess::Running);
    Quit();
    EXPECT_EQ(said.count(kWaylandLimits), 1) << said.toStdString();
    Registry registry(settingsFolder());
    EXPECT_EQ(std::string(ReadStored(registry, kMainKey, "Left").bytes.c_str()), "1500");
    EXPECT_EQ(std::string(ReadStored(registry, kMainKey, "Top").bytes.c_str()), "900");
}

// No display at all, or only an X display that does not answer: a sentence, and status 1.
TEST_F(WindowSystemTest, WithoutADisplayItSaysSoAndEndsWithStatusOne) {
    const std::vector<std::vector<std::pair<QString, QString>>> cases = {
        {}, {{"DISPLAY", ":65000"}}};
    for (const auto& display : cases) {
        said.clear();
        Start(display);
        ASSERT_TRUE(WaitUntil([&] { return ticker.state() == QProcess::NotRunning; }, kWaitMs));
        said = QString::fromLocal8Bit(ticker.readAllStandardError());
        EXPECT_EQ(ticker.exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(ticker.exitCode(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains("there is no display to show its windows on")) << said.toStdString();
        EXPECT_FALSE(QFile::exists(config.filePath("vesk-ticker/registry.txt")));
    }
}

}  // namespace
