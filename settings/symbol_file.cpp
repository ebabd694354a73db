#include "settings/symbol_file.h"

#include "platform/runtime.h"
#include "settings/textdatabase.h"

namespace SymbolFile {

namespace {
constexpr int kAttempts = 2;
}

int16_t Open(Runtime& runtime, int16_t previousFileNumber) {
    if (previousFileNumber != 0) {
        // A failed close loses nothing: every record written through it is in the file.
        [[maybe_unused]] const FileResult closed = runtime.files().Close(previousFileNumber);
    }
    Textdatabase::Opened opened;
    for (int attempt = 0; attempt < kAttempts && opened.fileNumber == 0; ++attempt)
        opened = Textdatabase::OpenDataFile(runtime, kName, StockRecord::kLength);
    if (opened.fileNumber != 0) return opened.fileNumber;
    const FileError error = opened.last.Error();
    // The box of a missing folder does not say which folder; this message does.
    const bool boxSaidAll = !Textdatabase::FileErrorText(error).empty() && error != FileError::PathNotFound;
    if (!boxSaidAll) {
        runtime.MsgBox("Vesk Ticker could not open " + runtime.files().Resolve(kName) + ": " +
                           Textdatabase::DescribeFailure(runtime, error) +
                           ". The symbol list stays empty until the file can be opened.",
                       MsgBox::vbExclamation);
    }
    return opened.fileNumber;
}

bool OpenStockData(Runtime& runtime, const Reader& reader) {
    reader.fileNum = Open(runtime, reader.fileNum);
    return FirstStockRecord(runtime, reader);
}

bool FirstStockRecord(Runtime& runtime, const Reader& reader) {
    reader.recNo = 1;
    const int64_t length = reader.fileNum ? runtime.files().LOF(reader.fileNum) : 0;
    reader.recCount = length <= 0 ? 0 : int32_t(length / int64_t(StockRecord::kLength));
    if (reader.recCount >= 1) return ReadStockRecord(runtime, reader);
    reader.symbol.clear();
    reader.symbolName.clear();
    return false;
}

bool ReadStockRecord(Runtime& runtime, const Reader& reader) {
    if (reader.fileNum == 0) return false;
    reader.recBuf = StockRecord{};
    FileTable& files = runtime.files();
    // The file may have been cut short since it was counted: what lies past its end now is
    // no record, not one of zero bytes.
    const bool inFile = files.LOF(reader.fileNum) >= int64_t(reader.recNo) * int64_t(StockRecord::kLength) &&
                        !files.Get(reader.fileNum, reader.recNo, reader.recBuf.bytes).Failed();
    if (!inFile) reader.recBuf = StockRecord{};
    reader.symbol = inFile ? reader.recBuf.TickerSymbol() : "";
    reader.symbolName = inFile ? reader.recBuf.SymbolName() : "";
    return inFile;
}

}  // namespace SymbolFile
