/*
 * Runs the real ticker binary as a child process over a temporary program folder (home) and a
 * temporary settings home (config), with the quote host pointed at the test's own HTTP server. The
 * constructor writes the program folder and seeds the settings before any test calls Start. Start
 * then launches the binary with environment variables that lead it to those two folders. The
 * waiting helpers poll the child, the server's request log or the child's caught-signal mask until
 * a condition holds or a limit passes. The destructor kills the child if it is still running.
 */
#include "support/ticker_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <signal.h>

#include "platform/core/registry.h"
#include "settings/stock_record.h"
#include "support/program_fixture.h"
#include "support/wait_until.h"

TickerProcessTest::TickerProcessTest() {
    const std::string port = std::to_string(QUrl(server.url("/").c_str()).port());
    Write(home, "vesk-ticker.conf", "[Hosts]\nQuoteHost=127.0.0.1:" + port + "\n");
    std::string symbols;
    for (const char* symbol : {"IBM", "MSFT"}) {
        const StockRecord record = StockRecord::From(symbol, symbol);
        // The records are laid end to end as raw bytes, with no separator, in the order IBM then
        // MSFT.
        symbols.append(record.bytes.data(), record.bytes.size());
    }
    Write(home, "stockdata.std", symbols);
    // The four values are written in one registry session under kMainKey, the default key path.
    Store({{"Interval", "0"}, {"Height", "Shade"}, {"Left", "-5000"}, {"Top", "-5000"}});
}

TickerProcessTest::~TickerProcessTest() {
    // A test that ends with the child still alive has it killed and reaped here, so it does not
    // outlive the temporary folders it was given.
    if (ticker.state() != QProcess::NotRunning) {
        ticker.kill();
        ticker.waitForFinished();
    }
}

void TickerProcessTest::Write(const QTemporaryDir& dir, const std::string& name, const std::string& bytes) {
    QFile file(dir.filePath(QString::fromStdString(name)));
    // ASSERT_TRUE only returns from this helper on failure: the test goes on, marked failed,
    // without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

std::string TickerProcessTest::HomeFile(const std::string& name) const {
    return home.filePath(QString::fromStdString(name)).toStdString();
}

std::string TickerProcessTest::settingsFolder() const { return config.filePath("vesk-ticker").toStdString(); }

void TickerProcessTest::Store(std::vector<std::pair<std::string, std::string>> values, std::string_view keyPath) {
    Registry registry(settingsFolder());
    StoreText(registry, keyPath, values);
}

std::string TickerProcessTest::Stored(const char* name, std::string_view keyPath) {
    Registry registry(settingsFolder());
    const StoredValue value = ReadStored(registry, keyPath, name);
    // The value is taken up to its first NUL byte. "(missing)" keeps an absent value apart from an
    // empty one.
    return value.found ? std::string(value.bytes.c_str()) : "(missing)";
}

void TickerProcessTest::Start(QStringList command, const QString& display) {
    // The first entry is the program and the rest are its arguments, so an empty list means the
    // binary with no arguments.
    if (command.isEmpty()) command = {VESK_TICKER_BINARY};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a display the Qt offscreen platform is used, so no X server is needed. With one, xcb
    // is used on that display.
    env.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
    if (!display.isEmpty()) env.insert("DISPLAY", display);
    env.insert("VESK_TICKER_HOME", home.path());
    // Settings go under config, which is the folder settingsFolder() builds its path from.
    env.insert("XDG_CONFIG_HOME", config.path());
    ticker.setProcessEnvironment(env);
    // The child writes straight to the test's own stdout and stderr, so its messages appear in the
    // test log.
    ticker.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString program = command.takeFirst();
    ticker.start(program, command);
    ASSERT_TRUE(ticker.waitForStarted());
}

bool TickerProcessTest::StartAndAwaitItsSignalHandler() {
    Start();
    const qint64 pid = ticker.processId();
    // The mask holds signal n at bit n-1, so on Linux SIGTERM (15) is bit 14.
    return WaitUntil([&] { return CaughtSignals(pid) & (1u << (SIGTERM - 1)); }, kStartWaitMs);
}

bool TickerProcessTest::AwaitQuoteRequests(size_t count, int limitMs) {
    // This is true once the server has logged at least count request lines, counting every path
    // and not only quote requests.
    return WaitUntil([&] { return server.requestLines().size() >= count; }, limitMs);
}

void TickerProcessTest::ExpectNormalEndOn(int signal, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(ticker.processId()), signal);
    const bool ended = WaitUntil([&] { return ticker.state() == QProcess::NotRunning; }, limitMs);
    ASSERT_TRUE(ended) << "still running " << clock.elapsed() << " ms after the signal";
    // QProcess reports CrashExit when a signal ended the child, so this holds only if the ticker
    // handled the signal and exited by itself.
    EXPECT_EQ(ticker.exitStatus(), QProcess::NormalExit);
}
