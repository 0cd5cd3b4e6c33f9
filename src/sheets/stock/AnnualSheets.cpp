// Annual balance sheet and income statement: one six-column statement layout, filled by
// the shared table walk and the six-cell placement below.
#include "sheets/stock/StockSheets.h"

#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/VbError.h"
#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetGrid.h"
#include "sheets/stock/SheetText.h"
#include "sheets/stock/SheetWalk.h"
#include "stocks/Stock.h"

using namespace Sheet;

namespace {

const QVector<double> StatementWidths{31, 13, 13, 13, 13, 13};

// Places the cells of the walk six to a grid row. A row of fewer cells leaves the grid
// row open for the next HTML row; cells past the sixth of one HTML row are dropped but
// still move the column on. Returns the number of grid rows completed.
struct SixCellPlacement
{
    FlexGrid* grid;
    int unit;
    bool balanceSheet;
    int row = 0;   // grid row counter
    int col = 0;   // grid column counter
    int cell = 0;  // cell counter of the current HTML row

    void TitleRow(const QString& title, bool whiteBack)
    {
        ++row;
        grid->setTextMatrix(1, col, title);
        Select(grid, 1, 0);
        grid->setRowHeight(1, unit);
        StyleCurrent(grid, {.align = 1, .bold = true, .textStyle = 3});
        if (whiteBack)
            grid->setCellBackColor(White);
    }

    void IncomeRowStyle()
    {
        switch (row) {
        case 4: case 6: case 9: case 14: case 22:
            StyleCell(grid, row, col, {.bold = true});
            break;
        case 16: case 20: case 24:
            StyleCell(grid, row, col, {.bold = true, .back = PaleBlueGrey, .fore = Red});
            break;
        case 17: case 21:
            Select(grid, row, col);
            grid->setRowHeight(row, 2 * unit);
            StyleCurrent(grid, {.align = 2, .bold = true, .back = White, .underline = true});
            break;
        default:
            break;
        }
    }

    void Place(const QString& value)
    {
        if (row == 1)
            TitleRow(balanceSheet ? QStringLiteral("Annual Balance Sheet")
                                  : QStringLiteral("Annual Income Statement"),
                     !balanceSheet);
        else if (!balanceSheet)
            IncomeRowStyle();

        // A section title stands for the fifth cell of its row, so it and the cell after
        // it close the grid row.
        if (balanceSheet
            && (value == QLatin1String("Liabilities & Shareholder's Equity") || value == QLatin1String("Assets")
                || value == QLatin1String("Shareholders' Equity")))
            cell = 4;
        if (cell < 6)
            grid->setTextMatrix(row, col, value);
        if (cell == 5) {
            ++row;
            col = -1;
            grid->AddItem(QString());
        }
        ++col;
        ++cell;
    }
};

QString CutStatement(QString& page, const QString& marker)
{
    page = ReplaceChain(std::move(page), {{"HTML", "html"}, {"Html", "html"}});
    const qsizetype at = Find(page, marker);
    const qsizetype table = Find(page, QStringLiteral("<table"), at);
    return Take(page, table, Find(page, QStringLiteral("</table>"), table));
}

void Fill(SixCellPlacement& place, const QString& table)
{
    WalkTable(
        table, [&](int, int, const QString& value) { place.Place(value); }, [&](int) { place.cell = 0; });
}

void BuildBalanceSheet(Build& b)
{
    FlexGrid* g = b.Grid();
    QString table = CutStatement(b.Page(), QStringLiteral("Annual Balance Sheet"));
    table = ReplaceChain(std::move(table), {{"\t", " "},
                                 {"TD", "td"},
                                 {"Td", "td"},
                                 {"TR", "tr"},
                                 {"TH", "th"},
                                 {"</font></font>", "</font>"},
                                 {"ii", ""}});
    Prepare(g, 3, 6, White, 1);
    g->setRowHeight(0, b.Unit());

    SixCellPlacement place{g, b.Unit(), true};
    Fill(place, table);

    for (int r = 0; r < g->Rows(); ++r) {
        Select(g, r, 0);
        switch (r) {
        case 2: case 16: case 33: // section headings
            StyleCurrent(g, {.align = 2, .bold = true, .textStyle = 4, .fore = 0, .fontWidth = 4});
            g->setRowHeight(r, 2 * b.Unit());
            g->setCellBackColor(White);
            break;
        case 8: case 24: case 41: // subtotals
            StyleRow(g, r, {.bold = true});
            break;
        case 15: case 32: // totals
            StyleRow(g, r, {.bold = true, .back = PaleBlueGrey, .fore = Red});
            break;
        default:
            break;
        }
    }

    g->setTopRow(1);
    g->setTextMatrix(0, 0, CurrentStockName());
    HideLastRows(g, 2);
    g->setRedraw(true);
    SetColumnAlignments(g, {1, 7, 7, 7, 7, 7});
    SetColumnWidths(g, StatementWidths);
}

void BuildIncomeStatement(Build& b)
{
    FlexGrid* g = b.Grid();
    QString table = CutStatement(b.Page(), QStringLiteral("Annual Income Statement"));
    table = ReplaceChain(std::move(table), {{"\t", " "},
                                 {"TD", "td"},
                                 {"Td", "td"},
                                 {"TR", "tr"},
                                 {"TH", "th"},
                                 {"ii", ""},
                                 {"<th colspan=5>", "<th>"},
                                 {" colspan=5>", "></td><td></td><td></td><td></td><td>"}});
    Prepare(g, 2, 6, White, 1);

    SixCellPlacement place{g, b.Unit(), false};
    Fill(place, table);

    // The sixth column holds figures like the others, so it is right-aligned too.
    SetColumnAlignments(g, {1, 7, 7, 7, 7, 7});
    StyleRow(g, 0, {.align = 4});
    g->setTopRow(1);
    g->setTextMatrix(0, 0, CurrentStockName());
    g->setRowHeight(0, b.Unit());
    g->setRowHeight(1, 2 * b.Unit());
    HideLastRows(g, 1);
    g->setRedraw(true);
    SetColumnWidths(g, StatementWidths);
}

} // namespace

void FG_ABS()
{
    Run({.kind = QStringLiteral("ABS"),
         .cacheFile = CacheSuffix::ABS,
         .message = MissingOr(NoInformationMessage)},
        BuildBalanceSheet);
}

void FG_AIS()
{
    Run({.kind = QStringLiteral("AIS"),
         .cacheFile = CacheSuffix::AIS,
         .message =
             [](int number) -> std::optional<QString> {
                 if (number == VbErr::FileNotFound)
                     return NoInformationMessage();
                 return QStringLiteral("The ") + CurrentStockName() + QChar('"')
                     + QStringLiteral(" annual income statement data is bad, connect to the Internet, and update again .");
             }},
        BuildIncomeStatement);
}
