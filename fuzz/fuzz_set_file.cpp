// Fuzzes the reader of the Set data file with arbitrary bytes.
#include "StocksFuzzSupport.h"

#include "stocks/StockFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzDataFile<std::array<StockRecord, StockRows>>(data, size, DecodeStocks, EncodeStocks);
}
