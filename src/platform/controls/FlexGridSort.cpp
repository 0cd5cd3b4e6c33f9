// FlexGrid's Sort: whole rows ordered by the selected key columns.
#include "platform/controls/FlexGrid.h"

#include "platform/controls/FlexGridModel.h"
#include "platform/runtime/VbError.h"

#include <algorithm>
#include <optional>

// A cell text read as a number the way the generic sort guesses: blanks around it, an
// optional sign, digits with thousands commas and one decimal point, an optional exponent.
static std::optional<double> sortNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.remove(QChar(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// <0, 0, >0 for two texts under a sort code (ascending sense).
static int compareTexts(const QString& a, const QString& b, int order)
{
    switch (order) {
    case 1: case 2: {
        const auto na = sortNumber(a), nb = sortNumber(b);
        if (na && nb)
            return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
        if (na != nb && (na || nb))
            return na ? -1 : 1; // numbers before texts
        return a.compare(b, Qt::CaseInsensitive);
    }
    case 3: case 4: {
        const double va = sortNumber(a).value_or(0), vb = sortNumber(b).value_or(0);
        return va < vb ? -1 : (va > vb ? 1 : 0);
    }
    case 5: case 6: return a.compare(b, Qt::CaseInsensitive);
    default: return a.compare(b, Qt::CaseSensitive);
    }
}

void FlexGrid::setSort(int order)
{
    if (order == 0)
        return;
    if (order < 0 || order > 9)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("FlexGrid"));
    sortRows(order);
}

void FlexGrid::sortRows(int order)
{
    if (m_rows == 0 || m_cols == 0 || order == 9)
        return;
    auto [top, left, bottom, right] = selectedBlock();
    if (top == bottom) {
        top = m_fixedRows;
        bottom = m_rows - 1;
    }
    if (bottom - top < 1)
        return;
    const bool descending = order % 2 == 0;
    ensureCells();

    std::vector<int> rows(size_t(bottom - top + 1));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = top + int(i);
    // clang 14 does not let a lambda capture a structured binding (C++20 allows it; g++ does):
    // the columns get plain names.
    const int firstCol = left, lastCol = right;
    std::stable_sort(rows.begin(), rows.end(), [&](int ra, int rb) {
        for (int c = firstCol; c <= lastCol; ++c) {
            const int d = compareTexts(m_cells[ra * m_cols + c].text, m_cells[rb * m_cols + c].text, order);
            if (d != 0)
                return descending ? d > 0 : d < 0;
        }
        return false;
    });

    QVector<FlexCell> cells(qsizetype(rows.size()) * m_cols);
    QVector<int> heights(qsizetype(rows.size()));
    QVector<QString> data(qsizetype(rows.size()));
    QVector<quint8> breaks(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < m_cols; ++c)
            cells[qsizetype(i) * m_cols + c] = std::move(m_cells[rows[i] * m_cols + c]);
        heights[qsizetype(i)] = m_rowHeight[rows[i]];
        breaks[qsizetype(i)] = m_rowBreaks[rows[i]];
        data[qsizetype(i)] = std::move(m_rowData[rows[i]]);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = top + int(i);
        for (int c = 0; c < m_cols; ++c)
            m_cells[r * m_cols + c] = std::move(cells[qsizetype(i) * m_cols + c]);
        m_rowData[r] = std::move(data[qsizetype(i)]);
        // A place keeps its mark too: the row that left it may have made it taller.
        m_rowBreaks[r] |= breaks[qsizetype(i)];
        if (m_rowHeight[r] != heights[qsizetype(i)]) {
            m_rowHeight[r] = heights[qsizetype(i)];
            sizeRow(r);
        }
    }
    rangeChanged(top, 0, bottom, m_cols - 1);
}
