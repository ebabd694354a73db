/*
 * Tests StockRecord, a 50-byte record with a 10-byte ticker and a 40-byte name, and the GetSymbol
 * cursor over stockdata.std in the program folder. It also tests Textdatabase's file opening and
 * its error boxes. ProgramTest supplies the program, its runtime and a desktop that records each
 * message box and answers it from a queue. OpenStockData opens the file, counts whole records and
 * loads the first into QuoteSymbol and QuoteSymbolName; NextStockRecord then steps through the
 * records, wrapping at the end. Failed opens leave the file number and count at zero and the
 * symbol empty, after boxes that say why.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "settings/get_symbol.h"
#include "settings/stock_record.h"
#include "settings/textdatabase.h"
#include "support/program_fixture.h"

namespace {

class SymbolListTest : public ProgramTest {
protected:
    // The tests write and measure stockdata.std by its bare name, so the runtime's current folder
    // is moved to the program folder before the cursor is used.
    GetSymbol& Cursor() {
        EXPECT_FALSE(runtime().files().ChDir(programFolder.path().toStdString()).Failed());
        return program().getSymbol;
    }
};

// "DJIA" gets 6 spaces to fill 10 bytes, and the 29-character name gets 11 to fill 40. A
// 12-character ticker is cut to 10 and a 45-character name to 40. Reading trims spaces on both
// sides, so an all-space name reads as empty.
TEST(StockRecordTest, FieldsArePaddedCutAndTrimmedBySpacesOnly) {
    StockRecord dow = StockRecord::From("DJIA", "Dow Jones Industrials Average");
    EXPECT_EQ(std::string(dow.bytes.data(), 50),
              "DJIA      Dow Jones Industrials Average           ");
    StockRecord longOne = StockRecord::From("ABCDEFGHIJKL", std::string(45, 'n'));
    EXPECT_EQ(longOne.TickerSymbol(), "ABCDEFGHIJ");
    EXPECT_EQ(longOne.SymbolName(), std::string(40, 'n'));
    StockRecord spaced;
    std::string raw = "  IBM     " + std::string(40, ' ');
    std::copy(raw.begin(), raw.end(), spaced.bytes.begin());
    EXPECT_EQ(spaced.TickerSymbol(), "IBM");
    EXPECT_EQ(spaced.SymbolName(), "");
}

// The non-ASCII character takes the single byte checked at index 3, so it fits one of the ten
// ticker bytes, and reading converts it back to the text given.
TEST(StockRecordTest, TextOutsideAsciiTakesTheSingleByteForm) {
    StockRecord record = StockRecord::From("CAF\xC3\x89", "Soci\xC3\xA9t\xC3\xA9");  // "CAFÉ"
    EXPECT_EQ(record.bytes[3], '\xC9');
    EXPECT_EQ(record.TickerSymbol(), "CAF\xC3\x89");
    EXPECT_EQ(record.SymbolName(), "Soci\xC3\xA9t\xC3\xA9");
}

// The count is bytes / 50 rounded down: 149 gives 2, 49 gives 0, 50 gives 1. The same cursor is
// reopened for each size.
TEST_F(SymbolListTest, RecordCountIgnoresATrailingPartialRecord) {
    Start();
    for (auto [bytes, count] : {std::pair{100, 2}, {149, 2}, {0, 0}, {49, 0}, {50, 1}}) {
        WriteProgramFile("stockdata.std", std::string(size_t(bytes), 'A'));
        GetSymbol& cursor = Cursor();
        cursor.OpenStockData();
        EXPECT_EQ(cursor.StockRecCount, count) << bytes << " bytes";
    }
}

// With three records, four steps go IBM, MSFT, DJIA, wrap to IBM, then MSFT, and the name follows
// the symbol.
TEST_F(SymbolListTest, TheCursorCyclesAndWraps) {
    WriteSymbols({{"IBM", "International Business Machines"}, {"MSFT", "Microsoft"}, {"DJIA", ""}});
    Start();
    GetSymbol& cursor = Cursor();
    cursor.OpenStockData();
    std::vector<std::string> seen{cursor.QuoteSymbol};
    for (int step = 0; step < 4; ++step) {
        cursor.NextStockRecord();
        seen.push_back(cursor.QuoteSymbol);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"IBM", "MSFT", "DJIA", "IBM", "MSFT"}));
    EXPECT_EQ(cursor.QuoteSymbolName, "Microsoft");
}

// Record numbers start at 1. With a single record, stepping stays on it. After the file is emptied
// and reopened, the number stays 1 and the symbol is empty.
TEST_F(SymbolListTest, OneRecordStaysAndAnEmptyListStaysEmpty) {
    WriteSymbols({{"IBM", "International Business Machines"}});
    Start();
    GetSymbol& cursor = Cursor();
    cursor.OpenStockData();
    cursor.NextStockRecord();
    EXPECT_EQ(cursor.StockRecNo, 1);
    EXPECT_EQ(cursor.QuoteSymbol, "IBM");

    WriteProgramFile("stockdata.std", "");
    cursor.OpenStockData();
    cursor.NextStockRecord();
    EXPECT_EQ(cursor.StockRecCount, 0);
    EXPECT_EQ(cursor.StockRecNo, 1);
    EXPECT_EQ(cursor.QuoteSymbol, "");
}

// Opening a missing file creates it at zero length and still yields a nonzero file number.
TEST_F(SymbolListTest, AMissingFileIsCreatedEmpty) {
    Start();
    Cursor().OpenStockData();
    EXPECT_NE(program().getSymbol.StockFileNum, 0);
    EXPECT_EQ(runtime().files().FileLen("stockdata.std"), 0);
}

// Reopening closes the earlier file number first, so the same number is handed out again.
TEST_F(SymbolListTest, AReopenReleasesTheEarlierFileNumber) {
    Start();
    GetSymbol& cursor = Cursor();
    cursor.OpenStockData();
    int16_t first = cursor.StockFileNum;
    cursor.OpenStockData();
    EXPECT_EQ(cursor.StockFileNum, first);
}

// Names containing a space, "]", ";", "<", "?", "*" or "[" are refused with file number 0 and
// exactly one box each.
TEST_F(SymbolListTest, IllegalNamesAreRefusedWithTheirBox) {
    Start();
    for (std::string name : {"stock data.std", "stock]data", "a;b", "a<b", "a?b", "a*b", "a[b"}) {
        desktop.boxes.clear();
        EXPECT_EQ(Textdatabase::OpenDataFile(runtime(), name, 50).fileNumber, 0) << name;
        ASSERT_EQ(desktop.boxes.size(), 1u) << name;
        EXPECT_EQ(desktop.boxes[0].text, "That filename is illegal.");
        EXPECT_EQ(desktop.boxes[0].title, "File Error");
        EXPECT_EQ(desktop.boxes[0].style, MsgBox::vbExclamation);
    }
}

// Each error code maps to a box text and style, and the box's answer becomes the action. Error 52
// gives kGiveUp, a retry answer to 68 gives kRetry, and the rest give 2.
TEST_F(SymbolListTest, FileErrorBoxesAndTheirActions) {
    Start();
    struct Case {
        int error;
        std::string text;
        int answer, style;
        int16_t action;
    };
    const std::string endOfFile =
        "This file has a nonstandard end-of-file marker,or an attempt was made to read beyond "
        "the end-of-file marker.";
    const Case cases[] = {
        {52, "That filename is illegal.", MsgBox::vbOK, 48, Textdatabase::kGiveUp},
        {54, "Can't open your file for that type of access.", MsgBox::vbOK, 48, 2},
        {55, "That file is already open.", MsgBox::vbOK, 48, 2},
        {57, "The disk is full.", MsgBox::vbOK, 48, 2},
        {62, endOfFile, MsgBox::vbOK, 48, 2},
        {68, "That device appears to be unavailable.", MsgBox::vbRetry, 53, Textdatabase::kRetry},
        {68, "That device appears to be unavailable.", MsgBox::vbCancel, 53, 2},
        {71, "The disk is not ready.", MsgBox::vbOK, 48, 2},
        {76, "That path doesn't exist.", MsgBox::vbOK, 48, 2},
    };
    for (const Case& c : cases) {
        desktop.boxes.clear();
        // The queued answer is the one the single box receives.
        desktop.answers = {c.answer};
        EXPECT_EQ(Textdatabase::FileErrorAction(runtime(), FileError(c.error)), c.action) << c.error;
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].text, c.text);
        EXPECT_EQ(desktop.boxes[0].style, c.style);
    }
    // An error not in the list shows no box and returns kNotListed.
    desktop.boxes.clear();
    EXPECT_EQ(Textdatabase::FileErrorAction(runtime(), FileError::PathFileAccessError), Textdatabase::kNotListed);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(SymbolListTest, AMissingFolderIsRetriedOnceThenLeavesTheListEmpty) {
    Start();
    EXPECT_FALSE(runtime().files().ChDir(programFolder.path().toStdString()).Failed());
    QDir(programFolder.path()).rmdir(".");
    // The folder is deleted after the current folder was set to it, so the open fails with a path
    // error.
    std::filesystem::remove_all(programFolder.path().toStdString());
    GetSymbol& cursor = program().getSymbol;
    cursor.OpenStockData();
    EXPECT_EQ(cursor.StockFileNum, 0);
    EXPECT_EQ(cursor.StockRecCount, 0);
    EXPECT_EQ(cursor.QuoteSymbol, "");
    // The open is retried once after the first box; the second failure gives up and adds a box
    // naming the missing folder and error 76.
    ASSERT_EQ(desktop.boxes.size(), 3u);  // one box per attempt, then which folder is missing
    EXPECT_EQ(desktop.boxes[0].text, "That path doesn't exist.");
    EXPECT_EQ(desktop.boxes[1].text, "That path doesn't exist.");
    EXPECT_EQ(desktop.boxes[2].text, "Vesk Ticker could not open " + ProgramFile("stockdata.std") +
                                         ": the folder " + programFolder.path().toStdString() +
                                         " does not exist (error 76). The symbol list stays empty "
                                         "until the file can be opened.");
    // Stepping and reading with no open file leave the symbol empty instead of failing.
    cursor.NextStockRecord();
    cursor.ReadStockRecord();
    EXPECT_EQ(cursor.QuoteSymbol, "");
}

TEST_F(SymbolListTest, AnOpenThatFailsWithAnUnlistedErrorSaysTheCauseInWords) {
    Start();
    // A folder in the file's place makes the open fail with an error FileErrorAction does not
    // list, so no retry box appears. The single box gives the system's EISDIR text and error 75.
    ASSERT_TRUE(QDir(programFolder.path()).mkdir("stockdata.std"));
    GetSymbol& cursor = Cursor();
    cursor.OpenStockData();
    EXPECT_EQ(cursor.StockFileNum, 0);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Vesk Ticker could not open " + ProgramFile("stockdata.std") +
                                         ": " + std::strerror(EISDIR) +
                                         " (error 75). The symbol list stays empty until the "
                                         "file can be opened.");
}

}  // namespace
