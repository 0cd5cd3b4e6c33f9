// Applying and recording the column order.
#include "gridview/LayoutGrid.h"

#include "platform/controls/FlexGrid.h"

#include <QHash>
#include <algorithm>
#include <QVector>

void FixLayOut(FlexGrid* grid, const ColumnLayoutTable& table)
{
    if (!grid || grid->Rows() < 1)
        return;
    const int cols = grid->Cols();
    // Which header each place asks for; one place per header, one header per place.
    QVector<QString> wanted(qsizetype(std::max(cols, 1)));
    QHash<QString, bool> claimed;
    for (const ColumnLayoutRecord& r : table) {
        if (r.Header.isEmpty() || r.Position < 1 || r.Position > 20 || r.Position >= cols)
            continue;
        if (claimed.contains(r.Header) || !wanted[r.Position].isEmpty())
            continue;
        claimed.insert(r.Header, true);
        wanted[r.Position] = r.Header;
    }
    // Placing in ascending order never disturbs the places already filled.
    for (int p = 1; p < cols; ++p) {
        if (wanted[p].isEmpty())
            continue;
        for (int c = p; c < cols; ++c) {
            if (grid->TextMatrix(0, c) != wanted[p])
                continue;
            if (c != p) {
                grid->setRedraw(false);
                grid->setColPosition(c, p);
                grid->setRedraw(true);
            }
            break;
        }
    }
}

void RecordLayout(const FlexGrid* grid, ColumnLayoutTable& table)
{
    if (!grid || grid->Rows() < 1)
        return;
    for (int i = 1; i < grid->Cols() && i <= 20; ++i) {
        table[size_t(i)].Header = grid->TextMatrix(0, i);
        table[size_t(i)].Position = i;
        table[size_t(i)].Column = i;
    }
}
