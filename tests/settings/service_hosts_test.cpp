/*
 * Tests LoadServiceHosts, which reads a host file named kServiceHostsFileName from a folder and
 * returns a ServiceHostsLoad: a ServiceHosts value with eight host fields, plus an optional
 * problem message. Each test writes the file into its own temporary folder through load and checks
 * the fields and the message. The cases run from the silent missing file, through a full file and
 * one with keys left out, to bad values, which fall back one key at a time. Malformed, unreadable
 * or oversized files fall back to the built-in hosts as a whole.
 */
#include "settings/service_hosts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Each test gets a fresh QTemporaryDir, so no file carries over between tests.
class ServiceHostsTest : public ::testing::Test {
protected:
    std::string folder() const { return dir_.path().toStdString(); }
    std::string confPath() const { return folder() + "/" + kServiceHostsFileName; }

    // The temporary ofstream is flushed and closed at the end of its statement, before
    // LoadServiceHosts runs; binary mode keeps "\r\n" endings and leading bytes exactly as given.
    // A second call replaces the earlier content.
    ServiceHostsLoad load(const std::string& content) {
        std::ofstream(confPath(), std::ios::binary) << content;
        return LoadServiceHosts(folder());
    }

private:
    QTemporaryDir dir_;
};

// Checks all eight fields against the built-in value; used wherever the whole file must be
// rejected.
void expectAllDefaults(const ServiceHosts& hosts) {
    for (const std::string* host :
         {&hosts.QuoteHost, &hosts.ChartHostA, &hosts.ChartHostB, &hosts.ResearchHost,
          &hosts.ChartPageHost, &hosts.MessageBoardHost, &hosts.MakerHost, &hosts.MakerWebHost})
        EXPECT_EQ(*host, "127.0.0.1:8317");
}

// A missing file is normal, so it yields no problem message at all.
TEST_F(ServiceHostsTest, MissingFileGivesTheBuiltInHostsSilently) {
    const ServiceHostsLoad result = LoadServiceHosts(folder());
    expectAllDefaults(result.hosts);
    EXPECT_FALSE(result.problem);
}

TEST_F(ServiceHostsTest, FullFileSetsEveryHost) {
    // Shows the parser accepting leading bytes before the first comment, "\r\n" endings, ";" and
    // "#" comments and spaces around "=". Keys in other sections and unknown keys are ignored, and
    // ports 1 and 65535 pass as the ends of the valid range.
    const ServiceHostsLoad result = load(
        "\xEF\xBB\xBF; service hosts\r\n"
        "[Other]\r\nQuoteHost=ignored.example\r\n\r\n"
        "[Hosts]\r\n"
        "QuoteHost = quotes.local:8080\r\n"
        "ChartHostA=charts-a.local\r\n"
        "ChartHostB=charts-b.local:1\r\n"
        "ResearchHost=research.local:65535\r\n"
        "# a comment\r\n"
        "ChartPageHost=pages.local\r\n"
        "MessageBoardHost=boards.local\r\n"
        "MakerHost=maker.local:9000\r\n"
        "MakerWebHost=www.maker.local\r\n"
        "UnknownKey=whatever you like\r\n"
        "ChartHostA=charts-a2.local\r\n");
    EXPECT_FALSE(result.problem);
    const ServiceHosts& hosts = result.hosts;
    EXPECT_EQ(hosts.QuoteHost, "quotes.local:8080");
    EXPECT_EQ(hosts.ChartHostA, "charts-a2.local");  // the last of a key counts
    EXPECT_EQ(hosts.ChartHostB, "charts-b.local:1");
    EXPECT_EQ(hosts.ResearchHost, "research.local:65535");
    EXPECT_EQ(hosts.ChartPageHost, "pages.local");
    EXPECT_EQ(hosts.MessageBoardHost, "boards.local");
    EXPECT_EQ(hosts.MakerHost, "maker.local:9000");
    EXPECT_EQ(hosts.MakerWebHost, "www.maker.local");
}

TEST_F(ServiceHostsTest, MissingKeysKeepTheirDefaults) {
    const ServiceHostsLoad result = load("[Hosts]\nMakerHost=127.0.0.1:9999\n");
    EXPECT_FALSE(result.problem);
    EXPECT_EQ(result.hosts.MakerHost, "127.0.0.1:9999");
    EXPECT_EQ(result.hosts.QuoteHost, "127.0.0.1:8317");
}

// Each rejected QuoteHost falls back alone while the valid MakerHost in the same file still
// applies. The rejected values cover an empty value, ports 0 and 65536, an empty port or host, a
// space, a scheme, a non-digit or signed port, an underscore and a bracketed address.
TEST_F(ServiceHostsTest, InvalidValuesAreReportedAndTakeTheirDefaults) {
    for (const char* value : {"", "quotes.local:0", "quotes.local:65536", "quotes.local:",
                              ":8080", "quotes local", "http://quotes.local", "quotes.local:80x",
                              "quotes_local", "quotes.local:+80", "[::1]:80"}) {
        SCOPED_TRACE(value);
        const ServiceHostsLoad result =
            load(std::string("[Hosts]\nQuoteHost=") + value + "\nMakerHost=maker.local\n");
        EXPECT_EQ(result.hosts.QuoteHost, "127.0.0.1:8317");
        EXPECT_EQ(result.hosts.MakerHost, "maker.local");
        ASSERT_TRUE(result.problem);
        EXPECT_EQ(*result.problem, "These service hosts in " + confPath() +
                                       " are not a host name or host:port: QuoteHost. Vesk "
                                       "Ticker uses its built-in hosts for them.");
    }
}

// Several bad keys are listed in the order they appear in the file, joined by ", ".
TEST_F(ServiceHostsTest, EveryInvalidKeyIsNamed) {
    const ServiceHostsLoad result = load("[Hosts]\nChartHostB=a b\nMakerWebHost=x:0\n");
    ASSERT_TRUE(result.problem);
    EXPECT_NE(result.problem->find(": ChartHostB, MakerWebHost."), std::string::npos);
}

TEST_F(ServiceHostsTest, MalformedFileGivesAllDefaultsAndNamesTheLine) {
    const ServiceHostsLoad result =
        load("[Hosts]\nQuoteHost=quotes.local\n\njust some words\nMakerHost=maker.local\n");
    expectAllDefaults(result.hosts);
    ASSERT_TRUE(result.problem);
    EXPECT_EQ(*result.problem, "The service hosts in " + confPath() +
                                   " could not be read (line 4). Vesk Ticker uses its built-in "
                                   "hosts.");
    // An empty key and an unclosed section header are malformed as well.
    for (const char* line : {"=value", "[Hosts"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(load(std::string(line) + "\n").problem);
    }
}

// A hosts file padded with comment lines to exactly `size` bytes.
std::string PaddedTo(size_t size) {
    // Each padding line is at most 80 ';' plus a newline. Taking one less than the gap leaves room
    // for that newline, so with 1 byte left it adds only "\n" and the text ends exactly at size.
    std::string text = "[Hosts]\nQuoteHost=quotes.example:81\n";
    while (text.size() < size) text += std::string(std::min<size_t>(80, size - text.size() - 1), ';') + "\n";
    return text;
}

// What cannot be a hosts file is passed over as unreadable, said once, and left in place: a
// folder, a pipe (whose open would wait for a writer for ever), /dev/zero (which never
// ends), and a file past 64 KiB.
TEST_F(ServiceHostsTest, UnreadableFileGivesAllDefaults) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"over 64 KiB", [](const std::string& path) { std::ofstream(path) << PaddedTo((64 << 10) + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's entry; a symlink is removed itself, not its target.
        std::filesystem::remove(confPath());
        c.make(confPath());
        // The type is recorded before loading, so the check after it shows the loader left the
        // entry as it was.
        const auto type = std::filesystem::symlink_status(confPath()).type();
        const ServiceHostsLoad result = LoadServiceHosts(folder());
        expectAllDefaults(result.hosts);
        ASSERT_TRUE(result.problem);
        EXPECT_EQ(*result.problem, "The service hosts in " + confPath() +
                                       " could not be read. Vesk Ticker uses its built-in hosts.");
        EXPECT_EQ(std::filesystem::symlink_status(confPath()).type(), type);
    }
    // Exactly 64 << 10 = 65536 bytes still loads, so only files past 64 KiB are refused.
    EXPECT_EQ(load(PaddedTo(64 << 10)).hosts.QuoteHost, "quotes.example:81");
}

}  // namespace
