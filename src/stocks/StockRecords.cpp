// The shared tables of the current set, the portfolio and the U.S. index rows.
#include "stocks/StockRecords.h"

std::array<StockRecord, StockRows> Stocks;
std::array<TransactionRecord, PortfolioRows> Portfolio;
std::array<MarketRowRecord, USMarketRows> USMarket;
std::array<QString, ListedSymbolCount> ListedSymbols;

int StockCount = 0;
int PortfolioCount = 0;
int FoundIndex = 0;

void ResetStockTables()
{
    Stocks.fill(StockRecord{});
    Portfolio.fill(TransactionRecord{});
    USMarket.fill(MarketRowRecord{});
    ListedSymbols.fill(QString());
    StockCount = 0;
    PortfolioCount = 0;
    FoundIndex = 0;
}
