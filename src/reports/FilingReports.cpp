// Insider trades and quarterly filings pages: a table of transactions whose names link to
// the insider-trades site, and a table of filings whose addresses link to the filings site.
#include "core/TextHelpers.h"
#include "platform/Hosts.h"
#include "reports/HtmlText.h"
#include "reports/LinkAddress.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPage.h"

#include <memory>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The cells go out as given, each followed by CRLF, so each one must carry its own <TH> markup.
QString HeaderRow(std::initializer_list<const char *> cells)
{
    QString out = QStringLiteral("<TR>");
    for (const char *cell : cells)
        out += QLatin1String(cell) + kCrLf;
    return out + QStringLiteral("</TR>") + kCrLf;
}

// The insider's page on the insider-trades site; the page's address stays a path there.
QString InsiderHref(const QString &address)
{
    // The href is decoded and stripped the way a browser follows it, so "a &amp; b.html" is judged
    // as "a & b.html".
    return InsiderPageAttribute(FollowedAddress(address));
}
} // namespace

QString PageIT(const QString &source, const QString &title, const QDateTime &now)
{
    const QString cut = CutBetween(source, QStringLiteral("Insider Trades"), {}, QStringLiteral("</html"));
    // Tags are lowercased, and each name's anchor is split at its href, so the address falls into
    // cell 1 and the name into cell 2.
    const QString table = ReplaceEach(GetTable(cut, 4), {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"},
                                                         {"TH", "th"}, {"<td><a href=\"", "<td>"},
                                                         {".html\">", ".html></td><td>"}});
    // Cell 1's address waits here until cell 2 of the same row writes the link; it is shared so
    // every copy of the rule sees one string.
    auto link = std::make_shared<QString>();
    RowRule rule;
    // Cell 1 writes nothing, so the seven cells written (0, then 2 to 7) line up with the seven
    // header columns.
    rule.cell = [link](QString &out, int index, const QString &text) {
        const QString html = HtmlEscape(text);
        auto cell = [&](const char *open) {
            out += QLatin1String(open) + html + QStringLiteral("</Font></td>") + kCrLf;
        };
        switch (index) {
        case 0: cell("<TD ALIGN=\"CENTER\" Height =30><FONT size=-1 color=#151515>"); break;
        case 1: *link = text; break;
        case 2:
            out += QStringLiteral("<TD ALIGN=\"LEFT\"><a href=\"") + InsiderHref(*link) + QStringLiteral("\"><small>")
                   + html + QStringLiteral("<small></a></Font></td>") + kCrLf;
            break;
        case 3: cell("<TD ALIGN=\"LEFT\"><FONT size=-1 color=#151515>"); break;
        case 5: cell("<TD ALIGN=\"CENTER\"><FONT size=-1 color=#151515>"); break;
        case 4: case 6: case 7: cell("<TD ALIGN=\"RIGHT\"><FONT size=-1 color=#151515>"); break;
        // Cells past index 7 are dropped.
        default: break;
        }
    };
    return PageHead({}, title, QStringLiteral("Insiders Traders"))
           + TableHead(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100%"), {})
           + HeaderRow({"<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Date<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"20%\">Name<HR></th>",
                        "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Action<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Shares<HR></th>",
                        "<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Type<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Price<HR></th>",
                        "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Value Int<HR></th>"})
           + WalkRows(table, rule) + PageFoot(now);
}

QString PageQR(const QString &source, const QString &title, const QDateTime &now)
{
    // Each ":" becomes a cell boundary, and the anchor's opening and the Full Filing image's end
    // become "<>", so the quoted href value stays in the cell's text.
    const QString page = ReplaceEach(CutBetween(source, QStringLiteral("Sort By"), {}, QStringLiteral("</html")),
                                     {{"\t", " "}, {"TABLE", "table"}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"},
                                      {"Tr", "tr"}, {":", "</td><td>"}, {"<A HREF=", "<>"},
                                      {"ALT=\"Full Filing\">", "<>"}, {"/A", ""}});
    // The rows of the table after the one that holds "Sort By", without its first row.
    QString rows;
    qsizetype at = page.indexOf(QLatin1String("Sort By"));
    // Each search starts at the previous match, so at ends on the first "</tr" of the first table
    // after the one holding "Sort By", which skips that row; one miss sets -1 for the rest, and
    // rows stays empty.
    for (const char *marker : {"</table>", "<table", "<tr", "</tr"})
        at = at < 0 ? -1 : page.indexOf(QLatin1String(marker), at);
    const qsizetype end = at < 0 ? -1 : page.indexOf(QLatin1String("</table>"), at);
    if (end >= 0)
        rows = page.mid(at, end - at);

    // Counts the non-empty cells seen in the current row; rowStart resets it.
    auto count = std::make_shared<int>(0);
    RowRule rule;
    rule.rowStart = [count] { *count = 0; };
    rule.cell = [count](QString &out, int, const QString &text) {
        if (text.isEmpty())
            return;
        // Empty cells are not counted, and every fourth counted cell is dropped: for A B C D E, D
        // is left out, which matches the three header columns.
        if ((*count)++ % 4 == 3)
            return;
        QString html;
        // The text between the first two quotes is the href value and the text after the second is
        // the link text, so "q3.htm"10-Q gives q3.htm and 10-Q; with no second quote, the rest is
        // the address and the text is empty.
        const qsizetype q1 = text.indexOf(QLatin1Char('"'));
        if (q1 < 0) {
            html = HtmlEscape(text);
        } else {
            const qsizetype q2 = text.indexOf(QLatin1Char('"'), q1 + 1);
            const QString address = q2 < 0 ? text.mid(q1 + 1) : text.mid(q1 + 1, q2 - q1 - 1);
            const QString rest = q2 < 0 ? QString() : text.mid(q2 + 1);
            html = SiteLinkOrText(Host::FilingsSearch, address, rest);
        }
        out += QStringLiteral("<TD><FONT color=#484848 size=-1>") + html + QStringLiteral("</FONT></td>") + kCrLf;
    };
    return PageHead(QStringLiteral("#FFFEEA"), title, QStringLiteral("Quarterly Reports "))
           + TableHead(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("100%"), {})
           + HeaderRow({"<TH ALIGN=\"LEFT\" WIDTH=\"15%\" HEIGHT=\"26\">Date<HR></th>",
                        "<TH ALIGN=\"LEFT\" WIDTH=\"15%\">Filings<HR></th>",
                        "<TH ALIGN=\"LEFT\" WIDTH=\"70%\">More Info<HR></th>"})
           + WalkRows(rows, rule) + PageFoot(now);
}
