// The one-scan walk over rows and cells against the nested row and cell walks it replaces:
// same cells, same rows, same errors, on tables with missing, stray and nested tags.
#include "platform/runtime/VbError.h"
#include "sheets/stock/SheetWalk.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Sheet;

namespace {

// What a walk saw: its cells with "|" after each row, or "error N" where it raised.
QString Nested(const QString& text, int firstRow, OpenEnd openEnd)
{
    QString seen;
    try {
        int row = 0;
        WalkViews(
            text, u"<tr", u"</tr>",
            [&](QStringView rowText) {
                if (row++ < firstRow)
                    return;
                QString cells; // kept only once the row's cells are all walked, as a build does
                WalkViews(rowText, u"<td", u"</td>", [&](QStringView cell) {
                    cells += cell;
                    cells += u',';
                });
                seen += cells + u'|';
            },
            openEnd);
    } catch (const VbError& e) {
        seen += QStringLiteral("error %1").arg(e.Number);
    }
    return seen;
}

QString OneScan(const QString& text, int firstRow, OpenEnd openEnd)
{
    QString seen, row;
    try {
        WalkRowCells(
            text, [&](int r) { return r >= firstRow; }, [&](QStringView cell) {
                row += cell;
                row += u',';
            },
            [&] {
                seen += row + u'|';
                row.clear();
            },
            openEnd);
    } catch (const VbError& e) {
        seen += QStringLiteral("error %1").arg(e.Number);
    }
    return seen;
}

TEST(SheetWalk, OneScanFindsWhatTheNestedWalksFind)
{
    const QStringList tables = {
        "",
        "no tags at all",
        "<table><tr><td>a</td><td class=x>b</td></tr><tr><td>c</td></tr></table>",
        "<tr><td>skipped<tr><td>a</td></tr>after<tr></tr><tr><td></td><td><b>x</b></td></tr>",
        "<tr><td>open cell</tr><tr><td>b</td></tr>",
        "<tr><td>a</td></tr><tr><td>row never closes</td>",
        "<tr><td>a</td></tr><tr><td>cell and row never close",
        "<tr><td>a</td><td>b</td></tr>tail</td></tr><td>stray</td>",
        "<track><td>x</td></tr><tr><tdx>y</td></tr><",
        "<tr><tr><td>inner</td></tr></tr><tr><th>h</th><td>d</td></tr>",
    };
    for (const QString& table : tables)
        for (int firstRow : {0, 1, 3})
            for (OpenEnd openEnd : {OpenEnd::Raise, OpenEnd::EndsWalk})
                EXPECT_EQ(OneScan(table, firstRow, openEnd), Nested(table, firstRow, openEnd))
                    << table.toStdString() << " from row " << firstRow << " open end " << int(openEnd);
}

} // namespace
