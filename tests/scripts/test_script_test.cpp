// scripts/test.sh from start to end, with the build, ctest and the test programs stubbed by
// scripts that print what GoogleTest prints: what its last lines say, the status it ends
// with, and whom the build folder belongs to afterwards.
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/script_tree.h"

namespace {

std::string Passed(const std::string& test, const std::string& output = "") {
    return "[ RUN      ] " + test + "\n" + output + "[       OK ] " + test + " (3 ms)\n";
}
std::string Skipped(const std::string& test, const std::string& reason) {
    return "[ RUN      ] " + test + "\nnoise before the skip\n" + test + "_test.cpp:12: Skipped\n" +
           reason + "\n[  SKIPPED ] " + test + " (0 ms)\n";
}
std::string Failed(const std::string& test, const std::string& message) {
    return "[ RUN      ] " + test + "\nfile_test.cpp:7: Failure\n" + message + "\n[  FAILED  ] " +
           test + " (1 ms)\n";
}

std::string LookupSkipped() {
    return Skipped("HostLookupTest.HangsBehindASilentServer",
                   "no mount and network namespace to hide the name server in:\n"
                   "unshare: Operation not permitted");
}

class TestScriptTest : public testing::Test {
protected:
    TestScriptTest() {
        tree.CopyFromSource("scripts/test.sh");
        tree.CopyFromSource("scripts/skipped-tests.sh");
        tree.Write("scripts/install-deps.sh", "#!/bin/sh\n");
        // Configuring makes the build folder, as cmake does; building makes nothing.
        tree.Write("bin/cmake",
                   "#!/bin/sh\nwhile [ $# -gt 0 ]; do\n"
                   "  if [ \"$1\" = -B ]; then mkdir -p \"$2\" && touch \"$2/CMakeCache.txt\"; fi\n"
                   "  shift\ndone\n");
        tree.Write("bin/localedef", "#!/bin/sh\nfor last; do :; done\nmkdir -p \"$last\"\n");
        tree.PutBinFirstOnPath();
        // The script's own German run sets it; its other runs must not inherit it from ours.
        tree.environment.remove("LC_ALL");
    }

    // ctest: the log of every test's output it leaves, and its closing line.
    void Ctest(const std::string& testOutput) {
        tree.Write("bin/ctest",
                   "#!/bin/sh\nmkdir -p build/test/Testing/Temporary\n"
                   "cat > build/test/Testing/Temporary/LastTest.log <<'LOG'\n" +
                       testOutput + "LOG\necho '100% tests passed, 0 tests failed out of 3'\n");
    }
    // A test program that prints one thing run whole, where it ends with the status given,
    // and another on the German desktop, where it passes.
    void Program(const std::string& name, const std::string& whole, const std::string& german,
                 int wholeStatus = 0) {
        tree.Write("build/test/tests/" + name,
                   "#!/bin/sh\nif [ \"${LC_ALL-}\" = de_DE.UTF-8 ]; then cat <<'OUT'\n" + german +
                       "OUT\nelse cat <<'OUT'\n" + whole + "OUT\nexit " +
                       std::to_string(wholeStatus) + "\nfi\n");
    }

    ScriptTree tree;
};

TEST_F(TestScriptTest, ItsLastLinesCountTheSkippedTestsAndSayWhyAboveCtestsClosingLine) {
    Ctest(LookupSkipped() + Passed("QuoteTest.Shows"));
    Program("platform_tests", LookupSkipped() + Passed("QuoteTest.Shows"),
            LookupSkipped() + Skipped("DesktopTest.InGerman", "no German desktop here"));
    Program("ticker_tests", Passed("TickerTest.Cycles"), Passed("TickerTest.Cycles"));
    EXPECT_EQ(tree.Run("scripts/test.sh"), 0) << tree.Output() << tree.Errors();
    const std::string expectedEnd =
        "2 tests were skipped:\n"
        "  DesktopTest.InGerman (german): no German desktop here\n"
        "  HostLookupTest.HangsBehindASilentServer (ctest, whole, german): no mount and network "
        "namespace to hide the name server in: unshare: Operation not permitted\n"
        "100% tests passed, 0 tests failed out of 3\n";
    EXPECT_TRUE(tree.Output().ends_with(expectedEnd)) << tree.Output();
}

TEST_F(TestScriptTest, AFailedProgramFailsTheRunAndShowsWhatFailed) {
    Ctest(Passed("QuoteTest.Shows"));
    Program("ticker_tests",
            Passed("TickerTest.Cycles", "passing noise\n") +
                Failed("TickerTest.Pauses", "expected 1, got 2"),
            Passed("TickerTest.Cycles"), 1);
    EXPECT_EQ(tree.Run("scripts/test.sh"), 1);
    const std::string output = tree.Output();
    EXPECT_NE(output.find("whole: ticker_tests FAILED"), std::string::npos) << output;
    EXPECT_NE(output.find("expected 1, got 2"), std::string::npos) << output;
    EXPECT_EQ(output.find("passing noise"), std::string::npos) << output;
    EXPECT_NE(output.find("german: ticker_tests passed"), std::string::npos) << output;
    EXPECT_TRUE(
        output.ends_with("No test was skipped.\n100% tests passed, 0 tests failed out of 3\n"))
        << output;
}

TEST_F(TestScriptTest, RunByRootInAUsersCheckoutItLeavesTheBuildFolderToTheUser) {
    if (geteuid() != 0) GTEST_SKIP() << "handing files to another user takes root";
    constexpr uint kUser = 65534;
    Ctest(Passed("QuoteTest.Shows"));
    Program("ticker_tests", Passed("TickerTest.Cycles"), Passed("TickerTest.Cycles"));
    const QString owner = QString("%1:%1").arg(kUser);
    ASSERT_EQ(QProcess::execute("chown", {"-R", owner, QString::fromStdString(tree.Path(""))}), 0);
    EXPECT_EQ(tree.Run("scripts/test.sh"), 0) << tree.Errors();
    int seen = 0;
    QDirIterator entries(QString::fromStdString(tree.Path("build")),
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        EXPECT_EQ(entry.ownerId(), kUser) << entry.filePath().toStdString();
        ++seen;
    }
    EXPECT_GT(seen, 5);
}

}  // namespace
