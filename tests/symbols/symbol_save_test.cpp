// A save that cannot complete keeps the old list whole; a list cut short at loading is
// never saved.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/symbol_manager_fixture.h"
#include "symbols/symbol_editor.h"
#include "ticker/program.h"
#include "ticker/ticker.h"

namespace {

// Runs step with this process's files unable to grow past bytes, as under `ulimit -f`.
template <class Step>
void UnderFileSizeLimit(rlim_t bytes, Step step) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    step();
    setrlimit(RLIMIT_FSIZE, &before);
}

// A limit on file sizes holds for the whole process, so a case that sets one runs again in
// a fresh copy of this test program (a forked copy of a Qt process may not run Qt), which
// finds the limit in this variable.
constexpr char kFileSizeLimitVariable[] = "VESK_TEST_FILE_SIZE_LIMIT";

// Runs the current test in a fresh copy of this program; its output shows when it failed.
void RunInFreshProcessUnderFileSizeLimit(rlim_t bytes) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kFileSizeLimitVariable, QString::number(bytes));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(child.waitForFinished(60000)) << "the fresh test program did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the save was killed";
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

class FailedSaveTest : public SymbolManagerTest {
protected:
    void OpenWithLongerList() {
        WriteRows(NumberedRows(3));
        oldBytes = ReadProgramFile("stockdata.std");
        ShowTicker();
        editor().Show();
        for (int i = 0; i < 40; ++i) editor().DJIAMenuItem_Click();
        requestsBefore = server.requestLines().size();
    }
    void ExpectOldListKept() {
        EXPECT_EQ(ReadProgramFile("stockdata.std"), oldBytes);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(ProgramFile("stockdata.std.new"))));
        EXPECT_TRUE(editor().Loaded());
        EXPECT_EQ(ListRows().size(), 43u);
        // The ticker was not restarted, and its cursor still reads the old list.
        EXPECT_EQ(server.requestLines().size(), requestsBefore);
        GetSymbol& cursor = program().getSymbol;
        ASSERT_NE(cursor.StockFileNum, 0);
        cursor.StockRecNo = 3;
        cursor.ReadStockRecord();
        EXPECT_EQ(cursor.QuoteSymbol, "S3");
    }
    std::string oldBytes;
    size_t requestsBefore = 0;
};

TEST_F(FailedSaveTest, AWriteBeyondTheFileSizeLimitTakesTheDiskFullPathAndKeepsTheOldFile) {
    const QByteArray limit = qgetenv(kFileSizeLimitVariable);
    if (limit.isEmpty()) return RunInFreshProcessUnderFileSizeLimit(20 * 50);
    OpenWithLongerList();
    desktop.answers = {MsgBox::vbYes, MsgBox::vbOK};
    UnderFileSizeLimit(limit.toULongLong(), [&] { editor().cmdOK_Click(); });
    ExpectOldListKept();
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].title + ": " + desktop.boxes[0].text, "Vesk Ticker: Save changes?");
    EXPECT_EQ(desktop.boxes[1].title + ": " + desktop.boxes[1].text, "File Error: The disk is full.");
    // Without the limit the same rows save.
    editor().SaveMenuItem_Click();
    EXPECT_EQ(FileRows().size(), 43u);
}

TEST_F(FailedSaveTest, AReadOnlyListIsKeptWithItsModeWhoeverSaves) {
    OpenWithLongerList();
    namespace fs = std::filesystem;
    const fs::path list = ProgramFile("stockdata.std");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(list, readOnly);
    editor().SaveMenuItem_Click();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].title, "File Error");
    EXPECT_EQ(desktop.boxes[0].text, "Path/File access error");
    EXPECT_EQ(desktop.boxes[0].style, MsgBox::vbOKOnly + MsgBox::vbExclamation);
    EXPECT_EQ(fs::status(list).permissions(), readOnly);
    ExpectOldListKept();
}

TEST_F(FailedSaveTest, AnErrorTheFileErrorBoxDoesNotListGetsAMessageOfItsOwnInWords) {
    OpenWithLongerList();
    ASSERT_TRUE(QDir(programFolder.path()).mkdir("stockdata.std.new"));
    editor().SaveMenuItem_Click();
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Vesk Ticker could not save the symbol list to " + ProgramFile("stockdata.std") +
                                         ": " + std::strerror(EISDIR) + " (error 75). The file keeps the list it had.");
    EXPECT_EQ(ReadProgramFile("stockdata.std"), oldBytes);
    EXPECT_TRUE(editor().Loaded());
    EXPECT_EQ(server.requestLines().size(), requestsBefore);
    QDir(programFolder.path()).rmdir("stockdata.std.new");
}

TEST_F(SymbolManagerTest, AFileOfMoreRowsThanTheListCountsLoadsTheFirstAndIsNeverSaved) {
    Rows rows = NumberedRows(SymbolEditor::kMaxRows + 3);
    WriteRows(rows);
    std::string before = ReadProgramFile("stockdata.std");
    SymbolEditor& window = OpenEditor();
    ASSERT_EQ(window.ListView1.ListItems.Count(), SymbolEditor::kMaxRows);
    EXPECT_EQ(window.ListView1.ListItems.item(SymbolEditor::kMaxRows).Text(), "S32767");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_NE(desktop.boxes[0].text.find("holds 32770 symbols"), std::string::npos);
    EXPECT_NE(desktop.boxes[0].text.find("only the first 32,767"), std::string::npos);

    desktop.answers = {MsgBox::vbYes};
    window.cmdOK_Click();
    window.SaveMenuItem_Click();
    ASSERT_EQ(desktop.boxes.size(), 4u);
    EXPECT_NE(desktop.boxes[2].text.find("would lose the others"), std::string::npos);
    EXPECT_EQ(desktop.boxes[3].text, desktop.boxes[2].text);
    EXPECT_TRUE(window.Loaded());
    EXPECT_EQ(ReadProgramFile("stockdata.std"), before);
    // A full list takes no further row.
    window.DJIAMenuItem_Click();
    EXPECT_EQ(window.ListView1.ListItems.Count(), SymbolEditor::kMaxRows);
    EXPECT_EQ(desktop.boxes.back().text, "The symbol list is full: it holds at most 32,767 symbols.");
}

// A list kept elsewhere and linked into the program folder stays linked through a save:
// the list elsewhere is what changes, also one that was not there yet.
TEST_F(SymbolManagerTest, ASaveKeepsALinkedListLinkedAndWritesItsTarget) {
    QTemporaryDir elsewhere;
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "a target" : "a dangling link");
        const std::string list = ProgramFile("stockdata.std");
        const std::string target = elsewhere.filePath(targetExists ? "list" : "new-list").toStdString();
        WriteRows(NumberedRows(2));
        if (targetExists) {
            ASSERT_EQ(::rename(list.c_str(), target.c_str()), 0);
        } else {
            ASSERT_EQ(::unlink(list.c_str()), 0);
        }
        ASSERT_EQ(::symlink(target.c_str(), list.c_str()), 0);

        ShowTicker();
        editor().Show();
        editor().DJIAMenuItem_Click();
        desktop.answers = {MsgBox::vbYes};
        QTest::keyClick(editor().cmdOK.Widget()->window(), Qt::Key_Return);  // OK, the default
        EXPECT_FALSE(editor().Loaded());
        struct stat info {};
        ASSERT_EQ(::lstat(list.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        EXPECT_EQ(FileRows().size(), targetExists ? 3u : 1u);
        EXPECT_EQ(std::filesystem::file_size(target), FileRows().size() * 50);
        ASSERT_EQ(::unlink(list.c_str()), 0);
    }
    EXPECT_EQ(desktop.boxes.size(), 2u);  // the two saves' questions
}

// A pipe in the list's place was read as an empty list and replaced by the next save. It is
// told as a file that cannot be opened, and kept.
TEST_F(SymbolManagerTest, AListThatIsNoRegularFileIsToldAndNeverReplaced) {
    const std::string list = ProgramFile("stockdata.std");
    ASSERT_EQ(::mkfifo(list.c_str(), 0644), 0);
    const std::string notRegular = ": it is not a regular file (error 75). ";
    ShowTicker();
    editor().Show();
    ASSERT_EQ(desktop.boxes.size(), 2u);  // the ticker's reader, then the Symbol Manager's
    for (const auto& box : desktop.boxes)
        EXPECT_EQ(box.text, "Vesk Ticker could not open " + list + notRegular +
                                "The symbol list stays empty until the file can be opened.");
    editor().DJIAMenuItem_Click();
    editor().SaveMenuItem_Click();
    // Told, and then the reader that tries to get its file back is told again.
    ASSERT_EQ(desktop.boxes.size(), 4u);
    EXPECT_EQ(desktop.boxes[2].text,
              "Vesk Ticker could not save the symbol list to " + list + notRegular + "The file keeps the list it had.");
    EXPECT_EQ(desktop.boxes[3].text, desktop.boxes[0].text);
    EXPECT_TRUE(editor().Loaded());
    struct stat info {};
    ASSERT_EQ(::lstat(list.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
