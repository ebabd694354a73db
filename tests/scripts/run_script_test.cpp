// scripts/run.sh as a user meets it: the ticker starts only when the local quote service
// it starts does, so that it never talks to whatever else holds the port. The build steps
// are stubbed; the quote service is the real one.
#include <QTcpServer>
#include <gtest/gtest.h>

#include <string>

#include "support/script_tree.h"

namespace {

class RunScriptTest : public testing::Test {
protected:
    RunScriptTest() {
        tree.CopyFromSource("scripts/run.sh");
        tree.Write("scripts/install-deps.sh", "#!/bin/sh\n");
        tree.Write("bin/cmake", "#!/bin/sh\n");
        tree.Write("build/release/vesk-ticker", "#!/bin/sh\necho started > ticker-ran\n");
        tree.PutBinFirstOnPath();
        tree.environment.insert("VESK_TICKER_HOME", QString::fromStdString(tree.Path("home")));
    }

    // The service the script starts, on the given port.
    void ServiceOnPort(quint16 port) {
        tree.Write(
            "build/release/tools/quote-service/vesk-quote-service",
            "#!/bin/sh\nexec " VESK_QUOTE_SERVICE_BINARY " --port " + std::to_string(port) + "\n");
    }
    bool TickerRan() const { return !tree.Read("ticker-ran").empty(); }

    ScriptTree tree;
};

TEST_F(RunScriptTest, APortTakenStopsTheScriptWithTheServicesReason) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost));
    ServiceOnPort(holder.serverPort());
    EXPECT_NE(tree.Run("scripts/run.sh"), 0);
    EXPECT_FALSE(TickerRan());
    EXPECT_NE(
        tree.Errors().find("cannot listen on 127.0.0.1:" + std::to_string(holder.serverPort())),
        std::string::npos)
        << tree.Errors();
}

TEST_F(RunScriptTest, AFreePortStartsTheTicker) {
    ServiceOnPort(0);
    EXPECT_EQ(tree.Run("scripts/run.sh"), 0);
    EXPECT_TRUE(TickerRan());
}

}  // namespace
