// Fill, scroll and select rules of the stock strip on the shared stock table.
#include "mainwindow/StripModel.h"

#include "stocks/StockRecords.h"

#include <algorithm>

namespace {

// The last row a scan may look at: the first free row, never past the table.
int LastScanRow()
{
    // StockCount 5 ends the scans at row 5, while a count of StockRows or more ends them at
    // StockRows - 1 and a negative count at row 0, so Stocks is never read out of range.
    return std::clamp(StockCount, 0, StockRows - 1);
}

// Any row outside the table gives an empty string, so callers may step past the end of the set
// without their own bounds check; SelectStripLines takes that empty result to mean that no stock
// stands there.
QString SymbolAt(int row)
{
    return (row >= 0 && row < StockRows) ? Stocks[row].Symbol : QString();
}

void SetLine(StripLine &line, const QString &symbol, const QString &currentSymbol)
{
    line.Caption = symbol;
    // A line is bold only while its caption equals the current symbol, so scrolling moves the bold
    // mark along with the symbol.
    line.Bold = symbol == currentSymbol;
}

} // namespace

void LoadStripLines(StripLines &lines)
{
    int n = 0;
    // Only table rows 0..6 are looked at, so when some of them hold short symbols fewer than seven
    // lines are filled; n also stops the loop once all seven lines are full.
    for (int j = 0; j < StripLineCount && n < StripLineCount; ++j) {
        const QString &symbol = Stocks[j].Symbol;
        // Empty and one-character symbols are skipped without using up a line, so line n takes the
        // next symbol that is long enough.
        if (symbol.size() >= 2)
            lines[n++].Caption = symbol;
    }
}

void ClearStripLines(StripLines &lines)
{
    for (auto &line : lines)
        line.Caption.clear();
}

void ScrollStripLines(StripLines &lines, bool up, const QString &currentSymbol,
                      const std::function<bool(int)> &lineFits)
{
    const QString anchor = lines[0].Caption;
    int n = 0;
    for (int v = 0; v <= LastScanRow(); ++v) {
        if (Stocks[v].Symbol != anchor)
            continue;
        if (up) {
            n = 0;
            for (int b = v - 1; b <= v + 5; ++b) {
                if (b < 0 || b >= StockCount || n >= StripLineCount)
                    return;
                SetLine(lines[n++], SymbolAt(b), currentSymbol);
            }
        } else {
            for (int b = v + 1; b <= v + 7; ++b) {
                if (b > StockCount || n > StripLineCount - 1)
                    return;
                // With no callback every line written by a downward step is made visible.
                lines[n].Visible = lineFits ? lineFits(n) : true;
                SetLine(lines[n++], SymbolAt(b), currentSymbol);
            }
        }
    }
}

bool SelectStripLines(StripLines &lines, const QString &symbol,
                      const std::function<void(int)> &lineFilled)
{
    int found = -1;
    // Only the first row holding the symbol counts.
    for (int v = 0; v <= LastScanRow(); ++v) {
        if (Stocks[v].Symbol == symbol) {
            found = v;
            break;
        }
    }
    if (found < 0)
        return false;
    for (int k = 0; k < StripLineCount; ++k) {
        const QString row = SymbolAt(found + k);
        // A row past the table or with no symbol empties its line and clears its picture flag;
        // lineFilled is called only for lines that show a stock.
        if (row.isEmpty()) {
            lines[k].HasPicture = false;
            lines[k].Caption.clear();
        } else {
            lines[k].Caption = row;
            if (lineFilled)
                lineFilled(k);
        }
    }
    return true;
}

void MarkStripLine(StripLines &lines, int k)
{
    // Any k outside 0..6, -1 among them, leaves every line normal.
    for (int i = 0; i < StripLineCount; ++i)
        lines[i].Bold = i == k;
}
