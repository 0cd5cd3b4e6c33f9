// Fuzzes the reader of the Portfolio data file with arbitrary bytes.
#include "StocksFuzzSupport.h"

#include "stocks/StockFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzDataFile<std::array<TransactionRecord, PortfolioRows>>(data, size, DecodePortfolio, EncodePortfolio);
}
