// Lookups by symbol on the current set and row maintenance of the set and the portfolio.
// Symbols compare as exact, case-sensitive texts; the first matching row wins.
#pragma once

#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"

#include <QString>

// Returned by FindStock and FindStockRow when the symbol is not in the set
// (row 0 is a real row, so "not found" must not be 0).
constexpr int StockNotFound = -1;

// The quote line of the symbol (19 texts joined by ";"), or "" when not found.
// Sets FoundIndex on success only.
QString GetStockLine(const QString &symbol);
// Row of the symbol among rows 0..StockCount (never past 200), or StockNotFound.
int FindStock(const QString &symbol);
// FormatP of the row's LastSale without four decimals, or "" when not found.
QString GetLastSale(const QString &symbol);
// The row's Recommendation, or 0 when not found.
float GetRecommendation(const QString &symbol);
// Name of CurrentSymbol when longer than one character, else the symbol; "" when
// CurrentSymbol is empty or not in the set.
QString CurrentStockName();

// Row operations on Stocks (row 0..200; any other row changes nothing); none saves.
void ClearStock(int row);
void PackStocks();
// Marks the stock as having no quote; Symbol and the user's price alerts stay.
void ResetQuote(int row);
// Stores a price alert typed by the user; an empty or non-numeric text leaves it as it was.
void StoreAlert(float &alert, const QString &text);

// Writes the given values into Portfolio row `row` (0..100): an empty text or a number
// of 0 or less leaves the field as it was, except that a gain that is not 0 is stored
// with its sign (a losing sale keeps its negative gain) and a currentPrice that is not
// a number is stored as given. Then saves and re-reads the portfolio (StorePortfolio: a
// save the disk refused is said, and the portfolio is its file's again) and rebuilds a
// portfolio sheet that is shown.
void UpdatePortfolioRow(const QString &action, const QString &symbol, int shares, float commission,
                        const QString &date, double price, const QString &currentPrice, double gain,
                        int id, int row);
// Clears every unused row; used rows keep their places. Does not save.
void PurgePortfolio();
// Removes every transaction, saves and re-reads (StorePortfolio), and rebuilds a shown
// portfolio sheet.
void ClearPortfolio();

// Shares of purchase `id` (bought `shares`) still held after its sales:
// 0 when it has no sale (list it with its own count), FullySold when every share is
// sold (leave it out), else the shares still held. Several sales add up. The marker is
// negative so that no share count can be mistaken for it.
constexpr int FullySold = -1;
int FindSellTransaction(int id, int shares);
