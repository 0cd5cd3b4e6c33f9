// Row maintenance of the portfolio: writing one transaction, purging, clearing, and
// how much of a purchase its sales have used up.
#include "stocks/Stock.h"

#include "stocks/PortfolioSheets.h"

#include "platform/runtime/Format.h"

namespace {
// True for indexes 0 .. PortfolioRows-1, the rows Portfolio can be indexed by.
bool IsPortfolioRow(int row) { return row >= 0 && row < PortfolioRows; }
} // namespace

// Each argument changes its field only when it gives a value: non-empty text, or a number above 0.
// Shares and ID are capped to fit qint16, so 40000 becomes 32767. A row outside the portfolio
// changes nothing, yet the portfolio is still stored and its sheets redrawn.
void UpdatePortfolioRow(const QString &action, const QString &symbol, int shares, float commission,
                        const QString &date, double price, const QString &currentPrice, double gain,
                        int id, int row)
{
    if (IsPortfolioRow(row)) {
        TransactionRecord &t = Portfolio[size_t(row)];
        if (!symbol.isEmpty())
            t.Symbol = symbol;
        if (shares > 0)
            t.Shares = qint16(qMin(shares, 32767));
        if (commission > 0)
            t.Commission = commission;
        if (!date.isEmpty())
            t.Date = date;
        if (price > 0)
            t.Price = float(price);
        // Text that is not numeric replaces the current price. A numeric value of 0 or below is
        // ignored, and the old price stays.
        if (!(IsNumeric(currentPrice) && CDbl(currentPrice) <= 0))
            t.CurrentPrice = currentPrice;
        if (!action.isEmpty())
            t.Action = action;
        // A losing sale keeps its negative gain; 0 means "not given" and keeps the old value.
        if (gain != 0)
            t.Gain = gain;
        if (id > 0)
            t.ID = qint16(qMin(id, 32767));
    }
    StorePortfolio();
    RefreshPortfolioSheets();
}

// Blanks the rows past LastTransactionRow and the rows whose symbol is no longer used. Unlike
// ClearPortfolio it neither stores nor refreshes, so the caller does that.
void PurgePortfolio()
{
    for (int i = 0; i < PortfolioRows; ++i)
        if (i > LastTransactionRow || !IsUsedSymbol(Portfolio[size_t(i)].Symbol))
            Portfolio[size_t(i)] = TransactionRecord{};
}

void ClearPortfolio()
{
    Portfolio.fill(TransactionRecord{});
    StorePortfolio();
    RefreshPortfolioSheets();
}

// Adds up the shares of the Sell rows with this ID, counting negative shares as 0. With shares 100
// and sales of 30 and 50, the result is 20 left. Sales of 100 or 120 give FullySold, and no sale
// at all gives 0.
int FindSellTransaction(int id, int shares)
{
    int sold = 0;
    bool anySale = false;
    for (int i = 0; i <= LastTransactionRow; ++i) {
        const TransactionRecord &t = Portfolio[size_t(i)];
        if (t.Action == QLatin1String("Sell") && t.ID == id) {
            anySale = true;
            sold += qMax<int>(t.Shares, 0);
        }
    }
    if (!anySale)
        return 0;
    const int left = shares - sold;
    return left > 0 ? left : FullySold;
}
