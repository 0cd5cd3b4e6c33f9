// Lookups of the current set by symbol.
#include "stocks/Stock.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"

#include <QStringList>

namespace {

// First row among 0..lastRow holding the symbol exactly, or StockNotFound.
int FindRow(const QString &symbol, int lastRow)
{
    // An empty symbol matches nothing, although every free row holds an empty symbol; without this
    // check the first free row would count as found.
    if (symbol.isEmpty())
        return StockNotFound;
    // The clamp keeps the scan inside 0..200. A StockCount above 200 cannot index past the table,
    // and a negative one searches no row.
    lastRow = qBound(-1, lastRow, StockRows - 1);
    for (int i = 0; i <= lastRow; ++i)
        if (Stocks[size_t(i)].Symbol == symbol)
            return i;
    return StockNotFound;
}

} // namespace

QString GetStockLine(const QString &symbol)
{
    // This scans all 201 rows, not only 0..StockCount, so a stock in a row past the count is still
    // found.
    const int row = FindRow(symbol, StockRows - 1);
    if (row == StockNotFound)
        return {};
    // FoundIndex changes only on a hit. A miss leaves the row of the previous hit.
    FoundIndex = row;
    const StockRecord &s = Stocks[size_t(row)];
    // The order is not the struct's (DChange before PChange, Bid before Ask), and readers take the
    // fields apart by position after the ';' join.
    const QStringList fields{s.Name, s.DChange, s.PChange, s.Volume, s.TodayHigh, s.TodayLow, s.Bid,
                             s.Ask, s.LTS, s.Opens, s.PreClose, s.High52, s.Low52, s.EPS, s.PE, s.DPS,
                             s.Exchange, s.Industry, s.LastUpdate};
    return fields.join(QLatin1Char(';'));
}

int FindStock(const QString &symbol)
{
    // Only rows 0..StockCount inclusive are searched, unlike the whole-table lookups around it.
    return FindRow(symbol, StockCount);
}

QString GetLastSale(const QString &symbol)
{
    const int row = FindRow(symbol, StockRows - 1);
    if (row == StockNotFound)
        return {};
    return FormatP(Stocks[size_t(row)].LastSale);
}

float GetRecommendation(const QString &symbol)
{
    const int row = FindRow(symbol, StockRows - 1);
    // A missing symbol gives 0, the same as a stock whose recommendation is 0.
    return row == StockNotFound ? 0.0f : Stocks[size_t(row)].Recommendation;
}

QString CurrentStockName()
{
    const QString symbol = CurrentSymbol;
    const int row = FindRow(symbol, StockCount);
    if (row == StockNotFound)
        return {};
    const QString &name = Stocks[size_t(row)].Name;
    // A name of at most one character counts as no name, so the symbol is shown instead. For
    // example, a name "X" gives back the symbol.
    return name.size() > 1 ? name : symbol;
}
