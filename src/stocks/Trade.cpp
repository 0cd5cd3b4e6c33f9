// Row, ID and gain rules of new transactions.
#include "stocks/Trade.h"

#include "stocks/Stock.h"

#include "platform/runtime/Format.h"

#include <QDate>

namespace {
constexpr int FirstTransactionRow = 1;
} // namespace

int NewTransactionRow()
{
    // Row 0 is never handed out, and row 100 lies beyond LastTransactionRow. The first row with an
    // empty symbol wins, so a row freed by a deletion is reused before any higher one.
    for (int row = FirstTransactionRow; row <= LastTransactionRow; ++row)
        if (!IsUsedSymbol(Portfolio[size_t(row)].Symbol))
            return row;
    return NoFreeRow;
}

int NewPurchaseId()
{
    // The search starts at PortfolioCount + 1 and never below 1. For example, PortfolioCount 3
    // with used rows carrying IDs 4 and 5: 4 and 5 are taken, so the result is 6.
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
    // Every ID from the start up to 32767 is taken, so there is no ID to give.
    return NoFreeRow;
}

double SaleGain(int shares, double salePrice, double commission, double purchasePrice)
{
    // For example, 10 shares sold at 12.50, bought at 10.00, with 5 commission: 10 x 2.50 - 5 =
    // 20.00.
    return RoundHalfAway(shares * (salePrice - purchasePrice) - commission, 2);
}

QList<int> PurchaseRows(const QString &symbol)
{
    QList<int> rows;
    // Row 0 is scanned too, unlike NewTransactionRow's search.
    for (int row = 0; row <= LastTransactionRow; ++row) {
        const TransactionRecord &t = Portfolio[size_t(row)];
        if (t.Symbol == symbol && t.Action == QLatin1String("Buy"))
            rows.append(row);
    }
    return rows;
}

QString TodayText()
{
    return Format(QDate::currentDate(), QStringLiteral("Short Date"));
}

bool IsDateText(const QString &text)
{
    static const char *const forms[] = {"M/d/yyyy", "M/d/yy", "M-d-yyyy", "M-d-yy", "yyyy-M-d",
                                        "MMM d, yyyy", "MMMM d, yyyy", "d MMM yyyy", "d MMMM yyyy"};
    const QString t = text.trimmed();
    // The text is trimmed, then each form is tried in turn. Any one valid parse makes it a date.
    for (const char *form : forms)
        if (QDate::fromString(t, QString::fromLatin1(form)).isValid())
            return true;
    return false;
}

int SharesStillHeld(const TransactionRecord &purchase)
{
    const int answer = FindSellTransaction(purchase.ID, purchase.Shares);
    // FullySold means nothing is left of the purchase.
    if (answer == FullySold)
        return 0;
    // An answer of 0 is read as the whole purchase still held. Any other answer is the count left.
    return answer == 0 ? purchase.Shares : answer;
}

QList<int> OpenPurchaseRows(const QString &symbol)
{
    QList<int> rows;
    for (int row : PurchaseRows(symbol))
        if (SharesStillHeld(Portfolio[size_t(row)]) > 0)
            rows.append(row);
    return rows;
}
