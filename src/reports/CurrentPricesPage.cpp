// The current prices of the set as one page: 21 columns in a fixed order, an arrow and a
// coloured change cell by the sign of the percentage change.
#include "reports/HtmlText.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPage.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

enum Align { Left, Right, Centre };

// One table column: its header caption, the alignment of its data cells, and a pointer to the
// StockRecord member it shows.
struct Column
{
    const char *caption;
    Align align;
    QString StockRecord::*field;   // null: the change cell
};

// The header loop and the row loop walk this same array, so its order sets both. Captions are
// written exactly as they stand. Only the "% Change" entry has a null field.
const Column kColumns[] = {
    {"Companey", Left, &StockRecord::Name},          {"Last Sale", Right, &StockRecord::LastSale},
    {"Change", Right, &StockRecord::DChange},        {"% Change", Right, nullptr},
    {"Volume", Right, &StockRecord::Volume},         {"Today's High", Right, &StockRecord::TodayHigh},
    {"Today's Low", Right, &StockRecord::TodayLow},  {"Bid", Right, &StockRecord::Bid},
    {"Ask", Right, &StockRecord::Ask},               {"Last Trade Size", Centre, &StockRecord::LTS},
    {"Open", Right, &StockRecord::Opens},            {"Previous Close", Right, &StockRecord::PreClose},
    {"52 Week High", Right, &StockRecord::High52},   {"52 Week Low", Right, &StockRecord::Low52},
    {"EPS", Centre, &StockRecord::EPS},              {"P/E Ratio", Centre, &StockRecord::PE},
    {"Dividend Per Share", Centre, &StockRecord::DPS}, {"Exchange", Left, &StockRecord::Exchange},
    {"Industry", Left, &StockRecord::Industry},      {"Last Update", Centre, &StockRecord::LastUpdate},
};

// Only Left and Right are named. Centre, and any other value, gets a centred cell.
QString Opening(Align align)
{
    switch (align) {
    case Left: return QStringLiteral("<td align=\"left\" nowrap><font size=-1>");
    case Right: return QStringLiteral("<td align=\"right\" nowrap><font size=-1>");
    default: return QStringLiteral("<td align=\"center\" nowrap><font size=-1>");
    }
}
} // namespace

QString PageCurrent(std::span<const StockRecord> rows, const QDateTime &now)
{
    // The header row starts with a blank cell above the arrow column. Each data row therefore has
    // one leading cell more than kColumns.
    QString out = PageHead(QStringLiteral("#EFFAF9"), QStringLiteral("Current Stock Prices"), {})
                  + TableHead(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100%"), {})
                  + QStringLiteral("<TR>") + kCrLf + QStringLiteral("<th align=\"center\" nowrap>&nbsp;</th>") + kCrLf;
    for (const Column &c : kColumns)
        out += QStringLiteral("<th align=\"center\" nowrap>") + QLatin1String(c.caption)
               + QStringLiteral("</th>") + kCrLf;
    // Once the header is closed, a "<tr>" is opened for the first data row. Each data row closes
    // its own row and opens the next one.
    out += QStringLiteral("</tr>") + kCrLf + QStringLiteral("<tr>") + kCrLf;

    for (const StockRecord &stock : rows) {
        // Escaped once here and reused in the change column. The sign is read from the raw,
        // unescaped PChange.
        const QString change = HtmlEscape(stock.PChange);
        const QChar sign = stock.PChange.isEmpty() ? QChar() : stock.PChange.at(0);
        QString changeCell;
        // A leading "-" gives the down arrow and red. Any other non-null first character except
        // '0' gives the up arrow and green, so "1.2%" and "+1.2%" both count as up. "0.00%" and ""
        // get neither.
        if (sign == u'-') {
            out += QStringLiteral("<td align=\"center\"><img src=\"../../dn.gif\"></td>");
            changeCell = QStringLiteral("<td align=\"right\" nowrap><font size=-1 color=#ff0000>");
        } else if (!sign.isNull() && sign != u'0') {
            out += QStringLiteral("<td align=\"center\"><img src=\"../../up.gif\"></td>");
            changeCell = QStringLiteral("<td align=\"right\" nowrap><font size=-1 color=#006600>");
        } else {
            // No change known (or none at all): no arrow and no colour, as on the grid.
            out += QStringLiteral("<td align=\"center\">&nbsp;</td>");
            changeCell = Opening(Right);
        }
        for (const Column &c : kColumns) {
            // stock.*(c.field) reads the member the column points at. Every value is HTML-escaped
            // before it is written.
            if (c.field)
                out += Opening(c.align) + HtmlEscape(stock.*(c.field));
            else
                out += changeCell + change;
            out += QStringLiteral("</font></td>") + kCrLf;
        }
        out += QStringLiteral("</tr>") + kCrLf + QStringLiteral("<tr>") + kCrLf;
    }
    // Closes the row opened after the last data row, which is left empty, then adds the page foot.
    return out + QStringLiteral("</tr>") + kCrLf + PageFoot(now);
}
