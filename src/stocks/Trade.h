// Rules of a new transaction: where it goes, which ID a purchase gets, the gain of a
// sale, and which purchases a symbol has.
//
// - A new transaction takes the lowest free row among 1..99 (row 0 and row 100 stay
//   free); while nothing was deleted that is PortfolioCount + 1. With rows 1..99 all in
//   use there is no row and nothing is recorded.
// - A purchase's ID is the smallest number from PortfolioCount + 1 up that no row of the
//   portfolio carries (a sale whose purchase was deleted keeps its ID reserved), so an ID
//   equals its row while nothing was deleted and is never shared.
// - The gain of a sale: shares x (sale price - purchase price) - commission, rounded to
//   cents; a losing sale has a negative gain.
#pragma once

#include <QList>
#include <QString>

struct TransactionRecord;

constexpr int MaxShortValue = 32767;  // share counts and IDs are 16-bit numbers
constexpr int MaxShares = MaxShortValue;
constexpr int NoFreeRow = -1;

int NewTransactionRow();
int NewPurchaseId();
double SaleGain(int shares, double salePrice, double commission, double purchasePrice);

// Today's date in the short date form ("m/d/yyyy"), and whether a text reads as a date.
QString TodayText();
bool IsDateText(const QString &text);

// Shares of a purchase its own sales (the "Sell" rows carrying its ID) have left; 0 when sold out.
int SharesStillHeld(const TransactionRecord &purchase);
// Rows of the symbol's purchases that still hold shares, in row order.
QList<int> OpenPurchaseRows(const QString &symbol);

// Rows among 0..99 holding a purchase ("Buy") of the symbol, in row order.
QList<int> PurchaseRows(const QString &symbol);
