/*
 * Each cursor step hands the shared SymbolFile reader these fields by reference and keeps in
 * StockRecFound whether a record was read.
 */
#include "settings/get_symbol.h"

#include "settings/symbol_file.h"

namespace {
SymbolFile::Reader ReaderOf(GetSymbol& g) {
    return {g.StockFileNum, g.StockRecNo,  g.StockRecCount,
            g.StockRecBuf,  g.QuoteSymbol, g.QuoteSymbolName};
}
}  // namespace

void GetSymbol::OpenStockData() { StockRecFound = SymbolFile::OpenStockData(runtime_, ReaderOf(*this)); }
void GetSymbol::FirstStockRecord() { StockRecFound = SymbolFile::FirstStockRecord(runtime_, ReaderOf(*this)); }
void GetSymbol::ReadStockRecord() { StockRecFound = SymbolFile::ReadStockRecord(runtime_, ReaderOf(*this)); }

void GetSymbol::NextStockRecord() {
    if (StockRecCount < 1) return;
    // With 3 records, record 3 steps to 1; an empty list leaves the cursor where it is and reads
    // nothing.
    StockRecNo = StockRecNo >= StockRecCount ? 1 : StockRecNo + 1;
    ReadStockRecord();
}
