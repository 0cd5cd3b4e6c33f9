// Option chains: the stored reply holds a comma-separated quote table after the put
// side's "Open Int" heading; each line with enough commas becomes one grid row. Calls,
// puts and the combined chain are one line reader with their own parameters.
#include "sheets/stock/StockSheets.h"

#include "core/SharedState.h"
#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridRow.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/VbString.h"
#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetGrid.h"
#include "sheets/stock/SheetText.h"

#include <QStringList>
#include <QVector>

using namespace Sheet;

namespace {

enum class Side { Calls, Puts, Both };

struct OptionSheet
{
    const char* kind;
    Side side;
    int cols;
    const char* loading;
    int titleColumn;
    const char* suffix;
    int commasNeeded;
    QVector<int> linkColumns;
    QStringList headings;
    QVector<double> widths;
    QVector<int> alignments;
};

const OptionSheet CallSheet{
    "Call", Side::Calls, 7, "Loading Calls, please wait..", 0, " Calls", 8, {0},
    {"Calls", "Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int"},
    {27, 12, 9, 12, 12, 12, 12},
    {1, 7, 7, 7, 7, 7, 7}};
const OptionSheet PutSheet{
    "Put", Side::Puts, 7, "Loading Puts, please wait..", 0, " Puts", 7, {0},
    {"Puts", "Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int"},
    {24, 12, 12, 12, 12, 12, 12},
    {1, 7, 7, 7, 7, 7, 7}};
const OptionSheet ChainSheet{
    "Options", Side::Both, 15, "Loading Options, please wait..", 1, " Options", 14, {1, 8},
    {"", "Calls", "Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int", "Puts", "Last Sale", "Net", "Bid", "Ask",
     "Vol", "Open Int"},
    {2, 12, 8, 8, 8, 8, 8, 8, 12, 8, 8, 8, 8, 8, 8},
    {1, 1, 7, 4, 7, 7, 7, 7, 1, 7, 4, 7, 7, 7, 7}};

// Position (from 1) just after the n-th comma of the line; 0 when it has fewer.
qsizetype AfterComma(const QString& line, int n)
{
    qsizetype at = -1;
    for (int k = 0; k < n; ++k) {
        at = line.indexOf(QChar(','), at + 1);
        if (at < 0)
            return 0;
    }
    return at + 2;
}

// The row a line gives on the sheet (TAB between cells); a null text when it gives none.
QString RowText(const QString& line, const OptionSheet& s)
{
    const qsizetype after = AfterComma(line, s.commasNeeded);
    if (after == 0)
        return {};
    static const TextScan::Chain cells{{u",", u"\t"}, {u"\r\n", u" "}};
    static const TextScan::Chain breakAtParenthesis{{u"(", u"\r\n("}};
    // The commas part the cells; a tab of the page's own stays inside its cell as a blank.
    switch (s.side) {
    case Side::Calls: {
        QString row = Left(line, after - 1);
        TabsToBlanks(row);
        cells.Apply(row);
        return row;
    }
    case Side::Puts: {
        QString row = Mid(line, AfterComma(line, 7));
        TabsToBlanks(row);
        return row.replace(QChar(','), QChar('\t'));
    }
    case Side::Both: {
        QString row = Left(line, after - 1);
        TabsToBlanks(row);
        cells.Apply(row);
        row.prepend(QLatin1Char('\t'));
        breakAtParenthesis.Apply(row);
        return row;
    }
    }
    return {};
}

// Lines of the table body: each runs from one CR LF up to the next and keeps its leading
// CR LF; text before the first and after the last CR LF is never a line.
void ReadLines(const QString& page, const std::function<void(const QString& line)>& each)
{
    const qsizetype puts = Find(page, QStringLiteral("Puts"));
    const qsizetype openInt = Find(page, QStringLiteral("Int"), puts + 1);
    const QString body = openInt ? Mid(page, openInt + 1) : page;
    const QString crlf = QStringLiteral("\r\n");
    qsizetype pos = 1;
    for (;;) {
        const qsizetype a = Find(body, crlf, pos);
        if (a == 0)
            break;
        const qsizetype b = Find(body, crlf, a + 1);
        if (b == 0)
            break;
        each(Take(body, a, b));
        pos = b;
    }
}

void BuildOptions(Build& b, const OptionSheet& s)
{
    // A missing page is no option chain; an empty sheet would read as "no options".
    if (b.Page().isEmpty())
        RaiseError(VbErr::FileNotFound, QStringLiteral("FG_Options"));

    FlexGrid* g = b.Grid();
    const int unit = b.Unit();
    g->Clear();
    g->setRows(3);
    g->setCols(s.cols);
    g->setBackColor(White);
    g->setGridLines(1);
    g->setRowHeight(0, unit);
    g->setRowHeight(1, 2 * unit);
    g->setRowHeight(2, 0);
    Select(g, 1, s.titleColumn);
    g->setText(QString::fromLatin1(s.loading));
    StyleCurrent(g, {.bold = true, .textStyle = 3, .back = White});
    SetColumnWidths(g, s.widths);
    SetColumnHeaders(g, s.headings);
    SetColumnAlignments(g, s.alignments);
    DoEvents();
    g->setRedraw(false);

    ReadLines(b.Page(), [&](const QString& line) {
        const QString row = RowText(line, s);
        if (row.isNull())
            return;
        g->AddItem(row);
        // The combined chain breaks each series before its symbol: give the row both lines.
        if (s.side == Side::Both)
            g->setRowHeight(g->Rows() - 1, 2 * unit);
    });

    StyleRow(g, 0, {.align = 4});
    if (s.side != Side::Both)
        g->setCol(0);
    g->setRedraw(true);
    for (int r = 2; r < g->Rows(); ++r)
        for (int c : s.linkColumns)
            StyleCell(g, r, c, LinkLook);
    g->setTextMatrix(1, s.titleColumn, CurrentSymbol + QString::fromLatin1(s.suffix));
}

void RunOptions(const OptionSheet& s)
{
    Run({.kind = QString::fromLatin1(s.kind),
         .cacheFile = CacheSuffix::OP,
         .message = MissingOr([] { return QStringLiteral("Data is not available, connect to Internet, and update again ."); })},
        [&s](Build& b) { BuildOptions(b, s); });
}

} // namespace

void FG_Calls() { RunOptions(CallSheet); }
void FG_Puts() { RunOptions(PutSheet); }
void FG_Options() { RunOptions(ChainSheet); }
