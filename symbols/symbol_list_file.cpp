#include "symbols/symbol_list_file.h"

#include "platform/runtime.h"
#include "settings/symbol_file.h"
#include "settings/textdatabase.h"

namespace SymbolListFile {

bool Replace(Runtime& runtime, const std::vector<StockRecord>& records) {
    FileTable& files = runtime.files();
    // Read-only is the user's word that the list stays as it is, also for a user that
    // could write it anyway.
    if (files.IsReadOnly(SymbolFile::kName)) {
        Textdatabase::ReadOnlyFileBox(runtime);
        return false;
    }
    std::vector<char> bytes;
    bytes.reserve(records.size() * StockRecord::kLength);
    for (const StockRecord& record : records) bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    return Textdatabase::RunFileStep(
        runtime, [&] { return files.ReplaceContents(SymbolFile::kName, bytes); },
        [&](const std::string& cause) {
            return "Vesk Ticker could not save the symbol list to " + files.Resolve(SymbolFile::kName) + ": " +
                   cause + ". The file keeps the list it had.";
        });
}

}  // namespace SymbolListFile
