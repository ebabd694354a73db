#pragma once
// Writing the symbol list: the new list goes beside stockdata.std (or the file its link leads
// to) and takes its place in one rename, so the old list stays whole until the new one is
// complete.

#include <vector>

#include "settings/stock_record.h"

class Runtime;

namespace SymbolListFile {

// Replaces stockdata.std in the current folder by the records, in order. A failure is told
// to the user (the "File Error" box, or a message of its own for an error the box does not
// list), leaves stockdata.std as it was and gives false; so does a read-only stockdata.std,
// and one that is not a regular file.
bool Replace(Runtime& runtime, const std::vector<StockRecord>& records);

}  // namespace SymbolListFile
