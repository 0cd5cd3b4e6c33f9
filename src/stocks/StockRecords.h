// The stock, transaction and market-index records and the fixed tables that hold
// the current set, the portfolio and the U.S. index rows for the whole run.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// One stock of a set; a row whose Symbol is empty is free.
struct StockRecord
{
    QString Spare1;
    QString Symbol;
    QString Name;
    float Recommendation = 0.0f;
    QString LastSale;
    QString PChange;
    QString DChange;
    QString TodayHigh;
    QString TodayLow;
    QString Volume;
    QString Ask;
    QString Bid;
    QString LTS;
    QString PE;
    QString DPS;
    QString Opens;
    QString PreClose;
    QString High52;
    QString Low52;
    QString EPS;
    QString Exchange;
    QString Industry;
    QString LastUpdate;
    float LowAlert = 0.0f;
    float HighAlert = 0.0f;
    QString Spare2;

    bool operator==(const StockRecord &) const = default;
};

// One portfolio transaction; a sale carries the ID of the purchase it sells.
struct TransactionRecord
{
    QString Symbol;
    QString Date;
    float Price = 0.0f;
    qint16 Shares = 0;
    float Commission = 0.0f;
    QString CurrentPrice;
    QString Action;
    double Gain = 0.0;
    qint16 ID = 0;

    bool operator==(const TransactionRecord &) const = default;
};

// One U.S. market index row.
struct MarketRowRecord
{
    QString LastTrade;
    QString Time;
    QString Change;
    QString PctChange;
    QString MoreInfo;

    bool operator==(const MarketRowRecord &) const = default;
};

constexpr int StockRows = 201;      // rows 0..200
constexpr int PortfolioRows = 101;  // rows 0..100; row 0 and row 100 stay free
// Rows 0..99 hold transactions; row 100 is never counted or kept by a purge.
constexpr int LastTransactionRow = PortfolioRows - 2;
constexpr int USMarketRows = 37;    // rows 0..36
constexpr int ListedSymbolCount = 100;

// The shared tables (alive for the whole run).
extern std::array<StockRecord, StockRows> Stocks;
extern std::array<TransactionRecord, PortfolioRows> Portfolio;
extern std::array<MarketRowRecord, USMarketRows> USMarket;
extern std::array<QString, ListedSymbolCount> ListedSymbols;

// Used rows among 0..200 of Stocks; recomputed only by a complete ReadStocks.
extern int StockCount;
// Used rows among 0..99 of Portfolio (row 100 not counted); recomputed only by ReadPortfolio.
extern int PortfolioCount;
// Row of Stocks found by the last successful GetStockLine; 0 at start.
extern int FoundIndex;

// A row counts as used when its symbol is not empty (one-character symbols included,
// so no pack or purge ever drops a stock or a transaction).
inline bool IsUsedSymbol(const QString &symbol) { return !symbol.isEmpty(); }

// Empties every table and count; for tests.
void ResetStockTables();
