// Row maintenance of the current set: blanking, packing, resetting a failed quote and
// storing the price alerts the user types.
#include "stocks/Stock.h"

#include "platform/runtime/Format.h"

namespace {
bool IsStockRow(int row) { return row >= 0 && row < StockRows; }
} // namespace

void ClearStock(int row)
{
    if (IsStockRow(row))
        Stocks[size_t(row)] = StockRecord{};
}

void PackStocks()
{
    int to = 0;
    for (int from = 0; from < StockRows; ++from) {
        if (!IsUsedSymbol(Stocks[size_t(from)].Symbol))
            continue;
        if (from != to)
            Stocks[size_t(to)] = std::move(Stocks[size_t(from)]);
        ++to;
    }
    for (; to < StockRows; ++to)
        Stocks[size_t(to)] = StockRecord{};
}

void ResetQuote(int row)
{
    if (!IsStockRow(row))
        return;
    StockRecord &s = Stocks[size_t(row)];
    const QString zero = QStringLiteral("0");
    s.Name = QStringLiteral("No Current Stock");
    for (QString *field : {&s.LastSale, &s.PChange, &s.DChange, &s.TodayHigh, &s.TodayLow, &s.Volume,
                           &s.Ask, &s.Bid, &s.LTS, &s.PE, &s.DPS, &s.Opens, &s.PreClose, &s.High52,
                           &s.Low52, &s.EPS})
        *field = zero;
    for (QString *field : {&s.Exchange, &s.Industry, &s.LastUpdate, &s.Spare1, &s.Spare2})
        field->clear();
    // A failed quote says nothing about the user's price alerts: they stay.
    s.Recommendation = 0.0f;
}

void StoreAlert(float &alert, const QString &text)
{
    if (!text.isEmpty() && IsNumeric(text))
        alert = float(CDbl(text));
}
