// Earnings growth, history, estimates and consensus trend: one procedure over the one
// earnings page, with each sheet's markers, sizes and styling as parameters. The figures of
// a section stand one per line in a single cell per column, and fill the grid column by
// column. These sheets always draw into the main grid.
#include "sheets/stock/StockSheets.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetGrid.h"
#include "sheets/stock/SheetText.h"
#include "sheets/stock/SheetWalk.h"

#include <QVector>

using namespace Sheet;

namespace {

struct EarningsSheet
{
    const char* kind;
    const char* title;             // second line of the top-left cell
    const char* sectionMarker;
    const char* rowTitleMarker;    // null: the two-row pattern, row titles are figures
    bool lowerTr;                  // "Tr" lowered (not where the marker itself holds it)
    bool breakHeadings;            // a heading breaks before its "("
    int rows;
    int cols;
    int dataRows;                  // figures per column
    int firstFigureColumn;
    int dataRowHeight;             // in units; 0 leaves the height alone
    bool yieldPerCell;
    bool trendFinish;              // row 1 one unit high, column 0 left-top
    bool alignColumnZero;          // figures in column 0 get left-top
    QVector<double> widths;
};

const EarningsSheet Growth{"EG", "Earnings Growth", "Earnings Growth", nullptr, true, true,
                           4, 7, 3, 0, 2, true, false, true, {20, 15, 15, 12, 12, 12, 12}};
const EarningsSheet History{"EH", "Earnings History", "Earnings History", nullptr, true, false,
                            5, 6, 4, 0, 1, true, false, true, {22, 15, 15, 15, 15, 15}};
const EarningsSheet Estimates{"ER", "Earnings Estimates", "Earnings Estimates &amp;", "Earnings Estimates<br>",
                              true, true, 7, 5, 6, 1, 1, false, false, true, {28, 17, 17, 17, 17}};
const EarningsSheet Trend{"EC", "Consensus EPS Trend", "Earnings Estimates &amp;", "Consensus EPS Trend",
                          false, true, 6, 5, 5, 1, 0, false, true, false, {28, 17, 17, 17, 17}};

// Visible text without trimming: a cell of blanks still counts as a figure.
QString Visible(const QString& element)
{
    return StripTags(element, false, true, false);
}

struct Regions
{
    QString header;
    QString rowTitles;
    QString data;
};

Regions Cut(const QString& page, const EarningsSheet& s)
{
    const QString tr = QStringLiteral("<tr>");
    const QString trEnd = QStringLiteral("</tr>");
    Regions r;
    const qsizetype marker = Find(page, QString::fromLatin1(s.sectionMarker));
    const qsizetype head = Find(page, tr, marker);
    if (!s.rowTitleMarker) {
        const qsizetype headEnd = Find(page, trEnd, head);
        r.header = Take(page, head, headEnd);
        const qsizetype data = Find(page, tr, headEnd);
        r.data = Take(page, data, Find(page, trEnd, data));
        return r;
    }
    r.header = Take(page, head, Find(page, QStringLiteral("<table"), head));
    const qsizetype titleMarker = Find(page, QString::fromLatin1(s.rowTitleMarker));
    const qsizetype titles = Find(page, QStringLiteral("<table"), titleMarker);
    const qsizetype titlesEnd = Find(page, QStringLiteral("</table>"), titles);
    r.rowTitles = Take(page, titles, titlesEnd);
    const qsizetype data = Find(page, QStringLiteral("</td>"), titlesEnd);
    r.data = Take(page, data, Find(page, trEnd, data));
    return r;
}

void BuildEarnings(Build& b, const EarningsSheet& s)
{
    QString page = ReplaceChain(b.Page(), {{"\n", " "}, {"\t", " "}, {"TR", "tr"}});
    if (s.lowerTr)
        page = ReplaceChain(std::move(page), {{"Tr", "tr"}});
    page = ReplaceChain(std::move(page), {{"TD", "td"}, {"Td", "td"}, {"TH", "th"}, {"Th", "th"}});

    Regions r = Cut(page, s);
    if (s.breakHeadings)
        r.header.replace(QStringLiteral("("), QStringLiteral("\r\n("));
    r.data.replace(QStringLiteral("<br>"), QStringLiteral("</td><td></td><td>"));

    FlexGrid* g = b.Grid();
    const int unit = b.Unit();
    Prepare(g, s.rows, s.cols, White, 1);

    int c = 1;
    WalkElements(r.header, QStringLiteral("<th"), QStringLiteral("</th>"), [&](const QString& cell) {
        const QString text = Visible(cell);
        if (!text.isEmpty())
            g->setTextMatrix(0, c++, text);
    });

    if (s.rowTitleMarker) {
        int row = 1;
        WalkElements(r.rowTitles, QStringLiteral("<tr"), QStringLiteral("</tr>"), [&](const QString& rowText) {
            const QString text = Visible(rowText);
            if (!text.isEmpty())
                g->setTextMatrix(row++, 0, text);
        });
    }

    int row = 1;
    int col = s.firstFigureColumn;
    WalkElements(r.data, QStringLiteral("<td"), QStringLiteral("</td>"), [&](const QString& cell) {
        const QString figure = Visible(cell);
        if (!figure.isEmpty()) {
            g->setCol(col);
            g->setTextMatrix(row, col, figure);
            const int placedCol = col;
            if (row == s.dataRows) {
                ++col;
                row = 1;
            } else {
                ++row;
            }
            // The alignment lands on the cell below the figure (row 1 after the last), so
            // every cell of a full column gets it.
            g->setRow(row);
            if (s.dataRowHeight)
                g->setRowHeight(row, s.dataRowHeight * unit);
            if (placedCol >= 1)
                g->setCellAlignment(7);
            else if (s.alignColumnZero)
                g->setCellAlignment(0);
        }
        if (s.yieldPerCell)
            DoEvents();
    });

    g->setRowHeight(0, 2 * unit);
    if (s.trendFinish) {
        g->setRowHeight(1, unit);
        g->setColAlignment(0, 0);
    }
    StyleRow(g, 0, {.align = 3});
    StyleCell(g, 0, 0, {.bold = true, .textStyle = 3});
    g->setTextMatrix(0, 0, CurrentSymbol + QStringLiteral("\r\n") + QString::fromLatin1(s.title));
    g->setRedraw(true);
    SetColumnWidths(g, s.widths);
}

void RunEarnings(const EarningsSheet& s)
{
    Run({.kind = QString::fromLatin1(s.kind),
         .cacheFile = CacheSuffix::EE,
         .zooms = false,
         .message = MissingOr(NoInformationMessage, QString())},
        [&s](Build& b) { BuildEarnings(b, s); });
}

} // namespace

void FG_EG() { RunEarnings(Growth); }
void FG_EH() { RunEarnings(History); }
void FG_ER() { RunEarnings(Estimates); }
void FG_EC() { RunEarnings(Trend); }
