// scripts/install-packages.sh as a newcomer meets it: what is installed is left alone,
// what is missing is installed as root or through sudo, and a user who can do neither is
// told what is missing and the one command that installs it. The package database is the
// machine's own; the user's id, sudo and the package manager are stubs.
#include <gtest/gtest.h>

#include <string>

#include "support/script_tree.h"

namespace {

constexpr char kMissing[] = "vesk-no-such-package";

class InstallPackagesTest : public testing::Test {
protected:
    InstallPackagesTest() {
        tree.CopyFromSource("scripts/install-packages.sh");
        // Nothing else is on the script's PATH, so that it finds no sudo unless a test
        // places one.
        for (const char* program : {"dpkg-query", "grep", "env"})
            tree.LinkProgram(std::string("bin/") + program);
        tree.Write("bin/apt-get", "#!/bin/sh\necho \"${DEBIAN_FRONTEND-} $*\" >> " +
                                      tree.Path("apt-calls") + "\n");
        tree.environment.insert("PATH", QString::fromStdString(tree.Path("bin")));
        tree.environment.remove("DEBIAN_FRONTEND");  // the script must set it itself
    }
    void AsUser(int uid) { tree.Write("bin/id", "#!/bin/sh\necho " + std::to_string(uid) + "\n"); }
    void WithSudo(const std::string& body) { tree.Write("bin/sudo", "#!/bin/sh\n" + body + "\n"); }

    ScriptTree tree;
};

TEST_F(InstallPackagesTest, NothingMissingLeavesThePackageManagerAlone) {
    AsUser(1000);
    EXPECT_EQ(tree.Run("scripts/install-packages.sh", {"dpkg"}), 0);
    EXPECT_EQ(tree.Read("apt-calls"), "");
    EXPECT_EQ(tree.Errors(), "");
}

TEST_F(InstallPackagesTest, RootOrSudoInstallsTheMissingOnlyWithoutQuestions) {
    const struct {
        int uid;
        std::string sudo;  // empty: no sudo
    } cases[] = {{0, ""},
                 // sudo as it is by default: the command runs without the caller's environment.
                 {1000, "exec /usr/bin/env -i PATH=\"$PATH\" \"$@\""}};
    for (const auto& row : cases) {
        AsUser(row.uid);
        if (!row.sudo.empty()) WithSudo(row.sudo);
        EXPECT_EQ(tree.Run("scripts/install-packages.sh", {"dpkg", kMissing}), 0) << tree.Errors();
        EXPECT_EQ(tree.Read("apt-calls"),
                  std::string(" update -q\n") +
                      "noninteractive install -y -q --no-install-recommends " + kMissing + "\n")
            << row.uid;
        tree.Write("apt-calls", "");
    }
}

TEST_F(InstallPackagesTest, AUserWhoCannotInstallIsToldWhatAndHowAndTheScriptFails) {
    const std::string noSudo, refusingSudo = "echo 'not in the sudoers file' >&2; exit 1";
    for (const std::string& sudo : {noSudo, refusingSudo}) {
        AsUser(1000);
        if (!sudo.empty()) WithSudo(sudo);
        EXPECT_EQ(tree.Run("scripts/install-packages.sh",
                           {"dpkg", kMissing, "x" + std::string(kMissing)}),
                  1);
        const std::string missing = kMissing + std::string(" x") + kMissing;
        EXPECT_NE(tree.Errors().find("These Debian packages are missing: " + missing + "\n"),
                  std::string::npos)
            << tree.Errors();
        EXPECT_NE(
            tree.Errors().find("su -c 'apt-get update && apt-get install --no-install-recommends " +
                               missing + "'"),
            std::string::npos)
            << tree.Errors();
        EXPECT_EQ(tree.Read("apt-calls"), "");
    }
}

}  // namespace
