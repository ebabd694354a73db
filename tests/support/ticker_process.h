#pragma once
// The real vesk-ticker binary in a process of its own, offscreen, over a temporary program
// folder and settings home, with its quote host a test server on 127.0.0.1.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/test_http_server.h"

class TickerProcessTest : public ::testing::Test {
protected:
    static constexpr int kStartWaitMs = 30000;  // a sanitised build starts slowly
    static constexpr int kQuitLimitMs = 2000;
    static constexpr const char* kMainKey = "Software\\Vesk Ticker";

    // A program folder with IBM and MSFT and the test server as the quote host, refreshing at
    // every tick, placed far off the screen (only the exit's save writes the clamped place).
    TickerProcessTest();
    ~TickerProcessTest() override;

    static void Write(const QTemporaryDir& dir, const std::string& name, const std::string& bytes);
    std::string HomeFile(const std::string& name) const;
    std::string settingsFolder() const;
    void Store(std::vector<std::pair<std::string, std::string>> values, std::string_view keyPath = kMainKey);
    std::string Stored(const char* name, std::string_view keyPath = kMainKey);

    // Offscreen, or on the X display given (":N").
    void Start(QStringList command = {}, const QString& display = {});
    // Starts the ticker and waits until it has taken over SIGTERM.
    [[nodiscard]] bool StartAndAwaitItsSignalHandler();
    // Waits until the ticker has asked for more than `answered` quotes.
    [[nodiscard]] bool AwaitQuoteRequests(size_t count, int limitMs = kStartWaitMs);
    // Sends the signal; the ticker must end by itself, normally, within the limit.
    void ExpectNormalEndOn(int signal, int limitMs = kQuitLimitMs);

    TestHttpServer server;
    QTemporaryDir home, config;
    QProcess ticker;
};
