// The market page walk, run inside the sheet frame.
#include "sheets/market/MarketWalk.h"

#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"
#include "sheets/stock/SheetWalk.h"

using namespace Sheet;

namespace Market {

namespace {

OpenEnd RowEnd(bool openRowEndsWalk)
{
    return openRowEndsWalk ? OpenEnd::EndsWalk : OpenEnd::Raise;
}

// Line fill: each table row becomes one tab-joined string appended with AddItem. Example: cells
// "1", "", "Acme" give "1\tAcme\t" under Lines and "1\t\tAcme\t" under LinesKeepColumns.
void WalkLines(Build& b, const MarketSheet& s, const QString& table)
{
    FlexGrid* g = b.Grid();
    const bool keepEmpty = s.fill == Fill::LinesKeepColumns;
    QString line;
    QList<QStringView> raw;
    WalkRowCells(
        table, [](int) { return true; },
        [&](QStringView cell) {
            // Raw cell views are gathered only when a sheet reads them afterwards.
            if (s.afterLine)
                raw << cell;
            const qsizetype at = line.size();
            AppendCellValue(cell, line);
            if (keepEmpty || line.size() > at)
                line += QLatin1Char('\t');
        },
        [&] {
            g->AddItem(s.line ? s.line(line) : line);
            // Rows() - 1 is the row AddItem just appended.
            if (s.afterLine)
                s.afterLine(g, g->Rows() - 1, raw);
            line.truncate(0); // keeps its room for the next row
            raw.clear();
        },
        RowEnd(s.openRowEndsWalk));
}

// The steps run in a fixed order: replacements before and after the outer cut, the table cut, an
// optional check, the grid reset, the walk, then styling; finish runs last, so it can override any
// earlier style or height.
void Walk(Build& b, const MarketSheet& s)
{
    QString text = b.Page();
    ApplyChain(text, s.beforeCut);
    if (s.outerCut) {
        const qsizetype from = Require(text, s.outerCut->first);
        // The outer cut keeps the text from the first opening marker up to the first closing
        // marker found after it.
        text = Take(text, from, Require(text, s.outerCut->second, from));
    }
    ApplyChain(text, s.replacements);

    const QString table = s.cut ? CutTable(text, s.startMarker, s.tableRule, s.endMarker) : text;
    if (s.checkCut)
        s.checkCut(b, table);

    FlexGrid* g = b.Grid();
    if (s.lockGrid)
        b.LockGrid();
    Prepare(g, s.rows, s.cols, White, 1);
    // A walk hook takes precedence over fill; otherwise Cells uses WalkCells from firstRow, and
    // both line modes use WalkLines.
    if (s.walk)
        s.walk(b, table);
    else if (s.fill == Fill::Cells)
        WalkCells(g, table, s.firstRow,
                  {.linkCols = s.linkCols,
                   .linkRowsFrom = s.linkRowsFrom,
                   .openRowEndsWalk = s.openRowEndsWalk,
                   .firstCol = 0,
                   .listsFrom = s.listsFrom,
                   .rowText = {},
                   .rowEnd = s.rowEnd ? std::function<void(int)>([&](int r) { s.rowEnd(b, r); })
                                      : std::function<void(int)>()});
    else
        WalkLines(b, s, table);

    SetColumnAlignments(g, s.alignments);
    if (s.headerAlign) {
        const int cols = s.headerCols < 0 ? g->Cols() : s.headerCols;
        for (int c = 0; c < cols; ++c)
            StyleCell(g, 0, c, {.align = *s.headerAlign});
    }
    if (s.afterHeader)
        s.afterHeader(b);
    if (s.setTopRow)
        g->setTopRow(1);
    // A null title skips row 1's title; an empty but non-null one is still written.
    if (!s.title.isNull()) {
        g->setTextMatrix(1, s.titleCol, s.title);
        StyleCell(g, 1, s.titleCol, s.titleLook);
    }
    // hideFirst matters when the hidden trailing rows include row 0 or 1: hidden first, those rows
    // get their heights back below; hidden last, they stay at height 0.
    if (s.hideFirst)
        HideLastRows(g, s.hiddenRows);
    g->setRowHeight(0, s.height0 * b.Unit());
    if (s.height1)
        g->setRowHeight(1, *s.height1 * b.Unit());
    if (!s.hideFirst)
        HideLastRows(g, s.hiddenRows);
    SetColumnWidths(g, s.widths);
    if (!s.headers.isEmpty())
        SetColumnHeaders(g, s.headers);
    if (s.finish)
        s.finish(b);
}

} // namespace

QString CutTable(const QString& text, const QString& marker, TableRule rule, const QString& endMarker,
                 qsizetype* start)
{
    // Find gives 0 when nothing is found, so an empty marker searches from the start, and s == 0
    // means no start: under FromMarker, both a missing marker and an empty one raise.
    const qsizetype m = marker.isEmpty() ? 0 : Find(text, marker);
    const qsizetype s = rule == TableRule::NextTable ? Find(text, QStringLiteral("<table"), m + 1) : m;
    if (s == 0)
        RaiseError(VbErr::InvalidCall, QStringLiteral("MarketWalk"), QStringLiteral("No table start"));
    const qsizetype e = Require(text, endMarker, s);
    if (start)
        *start = s;
    return Take(text, s, e);
}

QString SplitListCells(QStringView row, int fromCell, QStringView separator, QStringView cellEnd)
{
    // Cells are found as the walks find them: each "<td" searched from the end of the cell
    // before it. A cell without its end is left for the walk to report.
    qsizetype from = 0;
    // Example with fromCell 2: "<td>1</td><td>Baker, Stone</td><td>Profile,News</td>" becomes
    // "...<td>Profile</td><td>News</td>"; the first two cells are skipped by their "<td" and
    // "</td>", and only the commas from the third "<td" on are replaced.
    for (int cell = 0; cell < fromCell; ++cell) {
        const qsizetype start = TextScan::Find(row, u"<td", from);
        if (start < 0)
            return row.toString();
        from = TextScan::Find(row, cellEnd, start + 1);
        if (from < 0)
            return row.toString();
    }
    qsizetype at = TextScan::Find(row, u"<td", from);
    if (at < 0)
        return row.toString();
    // One string for the row: its text up to each separator, then a cell boundary.
    static constexpr QStringView Boundary = u"</td><td>";
    QString out;
    // Room for four boundaries up front; more separators just let the string grow.
    out.reserve(row.size() + 4 * Boundary.size());
    qsizetype copied = 0;
    // With an empty separator nothing is replaced, and the row is copied whole.
    if (!separator.isEmpty())
        for (at = TextScan::Find(row, separator, at); at >= 0; at = TextScan::Find(row, separator, copied)) {
            out += row.mid(copied, at - copied);
            out += Boundary;
            copied = at + separator.size();
        }
    out += row.mid(copied);
    return out;
}

int WalkCells(FlexGrid* g, const QString& table, int row, const CellWalk& how)
{
    // Each "<tr" .. "</tr>" element fills one grid row from firstCol; then an empty row is
    // appended and row advances, so the returned row is where a following section continues, as
    // WalkEvents chains its three sections.
    WalkViews(
        table, u"<tr", u"</tr>",
        [&](QStringView rowElement) {
            int col = how.firstCol;
            const auto cell = [&](QStringView cellText) {
                g->setTextMatrix(row, col, CellValue(cellText));
                if (row >= how.linkRowsFrom && how.linkCols.contains(col))
                    StyleCell(g, row, col, LinkLook);
                ++col;
            };
            // Only a list split or a row cleaner needs a copied string; otherwise the cells are
            // walked straight from the view.
            if (how.listsFrom >= 0 || how.rowText) {
                QString text = how.listsFrom >= 0 ? SplitListCells(rowElement, how.listsFrom) : rowElement.toString();
                if (how.rowText)
                    text = how.rowText(text);
                WalkViews(text, u"<td", u"</td>", cell);
            } else {
                WalkViews(rowElement, u"<td", u"</td>", cell);
            }
            ++row;
            g->AddItem(QString());
            if (how.rowEnd)
                how.rowEnd(row - 1);
        },
        RowEnd(how.openRowEndsWalk));
    return row;
}

void SignColour(FlexGrid* g, int row, int col)
{
    const QString text = g->TextMatrix(row, col);
    if (text.startsWith(QLatin1Char('-')))
        StyleCell(g, row, col, {.fore = Red});
    else if (text.startsWith(QLatin1Char('+')))
        StyleCell(g, row, col, {.fore = LinkBlue});
}

bool RunSheet(const MarketSheet& sheet)
{
    // Only a plain name of the cache folder is read; anything else reads as a missing page.
    const bool plainName = !sheet.cacheFile.isEmpty() && !sheet.cacheFile.contains(QLatin1Char('/'))
        && !sheet.cacheFile.contains(QLatin1Char('\\')) && !sheet.cacheFile.startsWith(QLatin1Char('.'));
    return Run({.kind = sheet.kind,
                .cacheFile = QString(),
                .fixedPage = sheet.cacheFile,
                .readsPage = plainName,
                .hourglass = sheet.hourglass,
                .message = sheet.message},
               [sheet](Build& b) { Walk(b, sheet); }); // a copy: the build may be put off
}

} // namespace Market
