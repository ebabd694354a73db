/*
 * Tests the QuoteService HTTP server through httplib clients on 127.0.0.1. Each test starts a
 * service on a port picked at start-up, then fetches quote CSV lines, chart GIFs, pages, the
 * version file and redirects, and checks status codes, headers and body shape. Begin replaces the
 * running service, so a test can restart it mid-way with different ServiceOptions; SetUp begins
 * with the defaults. Query parameters such as status, empty, drop, huge, latency and trickle bend
 * a single reply, while ServiceOptions.knobs bend every reply. Other tests cover the on_reply
 * hook's timing, Stop during a trickle, and the refusal of a port already in use.
 */
#include "service.h"

#include <cmath>

#include <gtest/gtest.h>
#include <httplib.h>
#include <QByteArray>
#include <QImage>

#include <chrono>
#include <future>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/core/conversions.h"

namespace {

// Splits on commas after cutting the line at its first carriage return, so the trailing CRLF never
// sticks to the last field. Without a '\r', find returns npos and the whole line is kept. Quoted
// fields keep their quotes, e.g. "\"IBM\"".
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line.substr(0, line.find('\r')));
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    return fields;
}

// A field that does not convert, such as N/A, becomes NaN. Every comparison with NaN is false, so
// the EXPECTs that use it fail and report the line.
double Number(const std::string& field) { return TextToDouble(field).value_or(std::nan("")); }

class QuoteServiceTest : public testing::Test {
protected:
    void SetUp() override { Begin(ServiceOptions{}); }

    void Begin(ServiceOptions options) {
        // Port 0 is forced whatever the caller set, and Start returns the port actually bound. A
        // value of 0 or less fails the setup. The previous service is destroyed only when the
        // assignment replaces it, which happens after the new one is built.
        options.port = 0;
        service_ = std::make_unique<QuoteService>(std::move(options));
        port_ = service_->Start();
        ASSERT_GT(port_, 0);
    }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        // The read timeout makes a stalled reply fail the test within 5 seconds instead of hanging
        // it.
        client.set_read_timeout(5);
        return client;
    }

    httplib::Result Fetch(const std::string& path) const { return Client().Get(path.c_str()); }

    // On a failed request this records a failure and returns an empty body, so the caller can
    // carry on.
    std::string Quote(const std::string& symbol) const {
        const auto result = Fetch("/d/quotes.csv?s=" + symbol + "&f=sl1d1t1c1ohgv&e=.csv");
        EXPECT_TRUE(result);
        return result ? result->body : std::string();
    }

    std::unique_ptr<QuoteService> service_;
    int port_ = -1;
};

TEST_F(QuoteServiceTest, QuoteLineHasNineFieldsWithASignedChange) {
    // The expected shape is: quoted symbol, last, quoted date, quoted time, a change that is
    // signed or exactly 0.00, open, high, low, a whole volume, then CRLF. Twenty draws are taken
    // because the values change from one request to the next.
    const std::regex line_shape(
        R"("IBM",\d+\.\d\d,"\d{1,2}/\d{1,2}/\d{4}","\d{1,2}:\d\d[ap]m",([+-]\d+\.\d\d|0\.00),)"
        R"(\d+\.\d\d,\d+\.\d\d,\d+\.\d\d,\d+\r\n)");
    for (int i = 0; i < 20; ++i) {
        const std::string line = Quote("IBM");
        ASSERT_TRUE(std::regex_match(line, line_shape)) << line;
        const auto fields = Fields(line);
        const double last = Number(fields[1]), open = Number(fields[5]);
        const double high = Number(fields[6]), low = Number(fields[7]);
        EXPECT_TRUE(low <= last && last <= high && low <= open && open <= high) << line;
        EXPECT_GT(std::stol(fields[8]), 0);
    }
}

TEST_F(QuoteServiceTest, WalkMovesOnAndRepeatsForTheSameSeed) {
    std::vector<std::string> lasts;
    for (int i = 0; i < 10; ++i) lasts.push_back(Fields(Quote("MSFT"))[1]);
    // At least one of the ten last prices must differ from the first. The next check shows a
    // lower-case symbol is answered in upper case.
    EXPECT_NE(std::count(lasts.begin(), lasts.end(), lasts.front()), 10) << "the price never moved";
    EXPECT_EQ(Fields(Quote("msft"))[0], "\"MSFT\"");

    // Builds a separate service with the given seed, on its own port, and returns its first MSFT
    // last price; the service stops when the lambda returns. The test expects seed 1 to match the
    // fixture's first price and seed 2 to differ.
    const auto first_last = [](std::uint64_t seed) {
        ServiceOptions options;
        options.port = 0;
        options.seed = seed;
        QuoteService other(options);
        const int port = other.Start();
        httplib::Client client("127.0.0.1", port);
        const auto result = client.Get("/d/quotes.csv?s=MSFT&f=sl1d1t1c1ohgv&e=.csv");
        return result ? Fields(result->body)[1] : std::string();
    };
    EXPECT_EQ(first_last(1), lasts.front());
    EXPECT_NE(first_last(2), lasts.front());
}

TEST_F(QuoteServiceTest, IndicesAtTheirScales) {
    struct Case {
        const char* symbol;
        double lowest, highest;
    };
    const Case cases[] = {
        {"^DJI", 8000, 12000}, {"%5EIXIC", 1600, 2400}, {"^SPC", 900, 1300}, {"^TYX", 40, 70}};
    for (const Case& c : cases) {
        const auto fields = Fields(Quote(c.symbol));
        ASSERT_EQ(fields.size(), 9u) << c.symbol;
        EXPECT_GE(Number(fields[1]), c.lowest) << c.symbol;
        EXPECT_LE(Number(fields[1]), c.highest) << c.symbol;
        EXPECT_EQ(fields[8], "0") << c.symbol;
    }
    // The bond's change is in the same tenths of a percent, well under a point.
    EXPECT_LT(std::abs(Number(Fields(Quote("^TYX"))[4])), 3.0);
}

TEST_F(QuoteServiceTest, UnknownSymbolsAnswerNotAvailable) {
    Begin([] {
        ServiceOptions options;
        options.unknown_symbols.push_back("ABCD");
        return options;
    }());
    // Each reply echoes the symbol exactly as sent, even an empty one, followed by eight N/A
    // fields. "ABCD" is unknown only because the options list it.
    for (const std::string symbol : {"ZZZZ", "ABCD", "TOOLONG", "S&&P 500", "12", ""}) {
        EXPECT_EQ(Quote(symbol), "\"" + symbol + "\",N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A\r\n");
    }
}

TEST_F(QuoteServiceTest, ChartsAreGifsAndNoChartIs150Bytes) {
    // Covers both query forms and the path form, with the symbol in either case. Each must decode
    // as a 192 by 96 GIF, and the /t and /v charts for IBM must differ.
    for (const std::string path : {"/t?s=IBM", "/v?s=ibm", "/c/0b/i/ibm.gif", "/t?s=%5EDJI"}) {
        const auto result = Fetch(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/gif");
        const QImage chart = QImage::fromData(QByteArray::fromStdString(result->body), "GIF");
        ASSERT_FALSE(chart.isNull()) << path;
        EXPECT_EQ(chart.size(), QSize(192, 96)) << path;
    }
    EXPECT_NE(Fetch("/t?s=IBM")->body, Fetch("/v?s=IBM")->body);
    // Unknown or empty symbols still get status 200, but with a fixed 150-byte body; that body is
    // not decoded here.
    for (const std::string path : {"/t?s=ZZZZ", "/v?s=TOOLONG", "/c/0b/z/zzzz.gif", "/t?s="}) {
        const auto result = Fetch(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body.size(), 150u) << path;
    }
}

TEST_F(QuoteServiceTest, VersionFileAndPages) {
    EXPECT_EQ(Fetch("/currentversion.txt")->body, std::string(kProgramVersionText) + "\r\n");
    for (const std::string path :
         {"/n/i/IBM.html", "/p/i/IBM.html", "/e/l/i/IBM.html", "/z/a/i/IBM.html", "/t/i/IBM.html",
          "/q?s=IBM&d=1b", "/?action=q&board=IBM", "/l?s=IBM+corp"}) {
        const auto result = Fetch(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_NE(result->body.find("<h1>IBM"), std::string::npos) << path;
    }
    // Unmatched paths get 404, including a chart path that ends in .png instead of .gif.
    for (const std::string path : {"/nothing", "/d/other.csv", "/", "/c/0b/i/ibm.png"})
        EXPECT_EQ(Fetch(path)->status, 404) << path;

    Begin([] {
        ServiceOptions options;
        options.version_text = "5.0 is out";
        return options;
    }());
    EXPECT_EQ(Fetch("/currentversion.txt")->body, "5.0 is out\r\n");
}

TEST_F(QuoteServiceTest, QueryKnobsBendOneReply) {
    // Effects of each query knob: status forces the code, empty gives an empty 200 reply, and
    // nocommas strips every comma, leaving the symbol followed by a space. drop closes the
    // connection, which httplib reports as a Read error. huge pads the body to 16 << 20 =
    // 16,777,216 bytes, and latency delays the reply by at least the given milliseconds.
    const auto failing = Fetch("/d/quotes.csv?s=IBM&f=sl1d1t1c1ohgv&e=.csv&status=500");
    EXPECT_EQ(failing->status, 500);

    const auto empty = Fetch("/d/quotes.csv?s=IBM&empty=1");
    EXPECT_EQ(empty->status, 200);
    EXPECT_EQ(empty->body, "");

    const std::string flat = Fetch("/d/quotes.csv?s=IBM&nocommas=1")->body;
    EXPECT_EQ(flat.find(','), std::string::npos);
    EXPECT_TRUE(flat.starts_with("\"IBM\" ")) << flat;

    const auto dropped = Fetch("/d/quotes.csv?s=IBM&drop=1");
    EXPECT_FALSE(dropped);
    EXPECT_EQ(dropped.error(), httplib::Error::Read);

    const auto huge = Fetch("/d/quotes.csv?s=IBM&huge=1");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->body.size(), 16u << 20);
    EXPECT_TRUE(huge->body.starts_with("\"IBM\","));

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Fetch("/currentversion.txt?latency=150")->body,
              std::string(kProgramVersionText) + "\r\n");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));

    // The service still answers normally afterwards.
    EXPECT_EQ(Fields(Quote("IBM")).size(), 9u);
}

TEST_F(QuoteServiceTest, CommandLineKnobsBendEveryReply) {
    Begin([] {
        ServiceOptions options;
        // Knobs in the options apply to every route, including the version file and the pages. A
        // status=200 query still overrides them for that one request.
        options.knobs.status = 503;
        options.knobs.no_commas = true;
        return options;
    }());
    for (const std::string path : {"/d/quotes.csv?s=IBM", "/currentversion.txt", "/n/i/IBM.html"}) {
        const auto result = Fetch(path);
        EXPECT_EQ(result->status, 503) << path;
        EXPECT_EQ(result->body.find(','), std::string::npos) << path;
    }
    EXPECT_EQ(Fetch("/d/quotes.csv?s=IBM&status=200")->status, 200);

    Begin([] {
        ServiceOptions options;
        options.knobs.drop = true;
        return options;
    }());
    EXPECT_FALSE(Fetch("/currentversion.txt"));
}

TEST_F(QuoteServiceTest, TrickleSendsTheReplyByteByByte) {
    std::vector<std::size_t> pieces;
    std::string received;
    const auto result =
        Client().Get("/d/quotes.csv?s=IBM&trickle=1", [&](const char* data, std::size_t length) {
            pieces.push_back(length);
            received.append(data, length);
            return received.size() < 4;
        });
    EXPECT_EQ(result.error(), httplib::Error::Canceled);
    EXPECT_EQ(received, "\"IBM");
    EXPECT_EQ(pieces, (std::vector<std::size_t>{1, 1, 1, 1}));
}

TEST_F(QuoteServiceTest, StopEndsARunningTrickle) {
    std::promise<void> first_byte;
    // The thread owns its own copy of the client. Its receiver always returns true, so only Stop
    // can end the transfer. The told flag keeps set_value from being called a second time, which
    // would throw.
    std::thread reader([&, client = Client()]() mutable {
        bool told = false;
        client.Get("/d/quotes.csv?s=IBM&trickle=1", [&](const char*, std::size_t) {
            if (!told) first_byte.set_value();
            told = true;
            return true;
        });
    });
    const bool arrived =
        first_byte.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // join waits for the reader, so the test finishes only once Stop has ended the running
    // trickle. arrived is checked after the join so that the thread is always joined, even when no
    // byte came within 10 seconds.
    service_->Stop();
    reader.join();
    EXPECT_TRUE(arrived);
}

TEST_F(QuoteServiceTest, RedirectsChainToTheTarget) {
    // Each hop lowers the count and carries it in the path: /redirect/2/…, then /redirect/1/…,
    // then the target itself. %3F, %26 and %20 appear decoded in Location, and following the whole
    // chain ends at the unknown-symbol reply for "S&&P 500".
    const auto first = Fetch("/redirect?n=3&to=/d/quotes.csv%3Fs=S%26%26P%20500%26f=x");
    EXPECT_EQ(first->status, 302);
    // The client shows the Location decoded.
    EXPECT_EQ(first->get_header_value("Location"), "/redirect/2/d/quotes.csv?s=S&&P 500&f=x");
    EXPECT_EQ(Fetch("/redirect/2/d/quotes.csv?s=IBM&drop=1")->get_header_value("Location"),
              "/redirect/1/d/quotes.csv?s=IBM&drop=1");
    EXPECT_EQ(Fetch("/redirect/1/d/quotes.csv?s=IBM")->get_header_value("Location"),
              "/d/quotes.csv?s=IBM");

    httplib::Client client = Client();
    client.set_follow_location(true);
    const auto followed = client.Get("/redirect?n=3&to=/d/quotes.csv%3Fs=S%26%26P%20500%26f=x");
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->body, "\"S&&P 500\",N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A\r\n");

    // Targets that would leave the server, whether protocol-relative or absolute URLs, are refused
    // with 400 in both the query form and the path form.
    for (const std::string path :
         {"/redirect?n=2&to=//elsewhere/x", "/redirect?n=2&to=http://x/", "/redirect/3//elsewhere/x"})
        EXPECT_EQ(Fetch(path)->status, 400) << path;
}

// The hook must come after the client has the whole reply, not when the route answers.
TEST_F(QuoteServiceTest, OnReplyComesAfterTheReplyWasSent) {
    // The hook waits up to 2 seconds for the signal that is set only after Quote returns. If the
    // hook ran while the route was still answering, Quote would be blocked, the wait would time
    // out and after_reply would be false. The reported path has no query string.
    std::promise<void> client_has_reply;
    std::promise<std::pair<std::string, bool>> observed;
    ServiceOptions options;
    options.on_reply = [&, reply = client_has_reply.get_future().share()](const std::string& path) {
        observed.set_value({path, reply.wait_for(std::chrono::seconds(2)) == std::future_status::ready});
    };
    Begin(std::move(options));
    auto seen = observed.get_future();

    EXPECT_FALSE(Quote("IBM").empty());
    client_has_reply.set_value();
    ASSERT_EQ(seen.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto [path, after_reply] = seen.get();
    EXPECT_EQ(path, "/d/quotes.csv");
    EXPECT_TRUE(after_reply) << "the hook ran before the client had its reply";
}

TEST_F(QuoteServiceTest, APortInUseIsRefused) {
    ServiceOptions options;
    // This asks for the port the fixture's running service already holds, so Start must return -1.
    options.port = port_;
    QuoteService second(options);
    EXPECT_EQ(second.Start(), -1);
}

}  // namespace
