// Row, ID and gain rules of new transactions.
#include "stocks/Trade.h"

#include "stocks/StockRecords.h"

#include "platform/Format.h"

namespace {
constexpr int FirstTransactionRow = 1;
constexpr int LastTransactionRow = PortfolioRows - 2;
} // namespace

int NewTransactionRow()
{
    for (int row = FirstTransactionRow; row <= LastTransactionRow; ++row)
        if (!IsUsedSymbol(Portfolio[size_t(row)].Symbol))
            return row;
    return NoFreeRow;
}

int NewPurchaseId()
{
    for (int id = qMax(PortfolioCount + 1, 1); id <= MaxShortValue; ++id) {
        bool taken = false;
        for (const TransactionRecord &t : Portfolio)
            if (t.ID == id && IsUsedSymbol(t.Symbol)) {
                taken = true;
                break;
            }
        if (!taken)
            return id;
    }
    return NoFreeRow;
}

double SaleGain(int shares, double salePrice, double commission, double purchasePrice)
{
    return RoundHalfAway(shares * (salePrice - purchasePrice) - commission, 2);
}

QList<int> PurchaseRows(const QString &symbol)
{
    QList<int> rows;
    for (int row = 0; row <= LastTransactionRow; ++row) {
        const TransactionRecord &t = Portfolio[size_t(row)];
        if (t.Symbol == symbol && t.Action == QLatin1String("Buy"))
            rows.append(row);
    }
    return rows;
}
