// The sections cut from the annual statements, the insider trades, the quarterly filings
// and the company profile: each is its source and cut plus its own cell writer.
#include "reports/Summery.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "platform/files/CacheNames.h"
#include "platform/runtime/VbString.h"
#include "reports/HtmlText.h"
#include "reports/LinkAddress.h"
#include "reports/SummeryLinks.h"
#include "reports/SummeryRows.h"
#include "sheets/stock/SheetText.h"


#include <algorithm>
#include <iterator>

namespace {

using Sheet::Find;
using Sheet::Require;
using Sheet::ReplaceChain;
using Sheet::Take;
using Summary::Cell;
using Summary::RowStyle;
using Summary::WriteRows;

const QString CrLf = QStringLiteral("\r\n");

// Each source pairs a progress message with a cache suffix and two flags that RunSection reads.
// Only the quarterly filings have the last flag false.
const Summary::SectionSource ABS = {"Processing Annual Balance Sheet report, please wait..", CacheSuffix::ABS, false, true};
const Summary::SectionSource AIS = {"Processing Annual Income Statement report, please wait..", CacheSuffix::AIS, false, true};
const Summary::SectionSource IT = {"Processing Insider Trades report, please wait..", CacheSuffix::IT, false, true};
const Summary::SectionSource QR = {"Processing Quarterly report, please wait..", CacheSuffix::QR, false, false};
const Summary::SectionSource Profile = {"Processing stock profile report, please wait..", CacheSuffix::P, false, true};

// The first "<table" after the marker, up to the next "</table>".
QString StatementTable(const QString& page, const char* marker)
{
    // The search for "<table" starts at the marker, so the section takes the first table after the
    // marker and skips any table before it.
    const qsizetype from = Require(page, QStringLiteral("<table"), Require(page, QLatin1String(marker)));
    return Take(page, from, Require(page, QStringLiteral("</table>"), from));
}

// A heading cell stands for the rest of its row: it is written as the last column.
struct Heading
{
    // This is compared in full with the cell's visible text, so a cell that only contains it is
    // not a heading.
    const char* text;
    // This is written as it stands, not escaped. It closes the open cell and row, adds a
    // six-column heading row, and opens a new row for whatever follows.
    const char* markup;
};

// The first heading whose text equals value wins. nullptr means the cell is an ordinary one.
const char* HeadingMarkup(const Heading* headings, size_t count, const QString& value)
{
    for (size_t i = 0; i < count; ++i)
        if (value == QLatin1String(headings[i].text))
            return headings[i].markup;
    return nullptr;
}

// Tracks the column a row has reached once a heading has taken the last one.
class RowColumns
{
public:
    // Returns the cell's own index until Close() is called, then 99 for every later cell of that
    // row. A new row number clears the closed state. The writers drop any column above 5, so 99
    // drops the rest of a heading's row.
    int Column(int row, int cell)
    {
        if (row != m_row) {
            m_row = row;
            m_closed = false;
        }
        // For example, a row whose cell 0 is "Assets" gives 0, and the writer calls Close(). Cells
        // 1 to 5 of that row then give 99 and are dropped.
        return m_closed ? 99 : cell;
    }
    void Close() { m_closed = true; }

private:
    int m_row = -1;
    bool m_closed = false;
};

} // namespace

QString Summery::S_ABS()
{
    return Summary::RunSection(ShowProgress, ABS, [](const QString& page) {
        const QString table = ReplaceChain(StatementTable(page, "Annual Balance Sheet"),
                                           {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"TH", "th"},
                                            {"</font></font>", "</font>"}, {"ii", ""}});
        static const Heading headings[] = {
            {"Assets", "</TD></TR><TR><TD HEIGHT=\"30\" ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><b><u>Assets</u></b></TD></TR><TR>"},
            {"Liabilities & Shareholder's Equity", "</TD></TR><TR><TD HEIGHT=\"30\" ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><b><u>Liabilities &amp; Shareholder's Equity</u></b></TD></TR><TR>"},
            {"Shareholders' Equity", "</TD></TR><TR><TD HEIGHT=\"30\" ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><b><u>Shareholders' Equity</u></b></TD></TR><TR>"},
        };
        // Column 0, the line label, takes half the width. Each of columns 1 to 5 takes a tenth and
        // is right-aligned.
        const char* column0 = "<TD WIDTH=\"50%\"><FONT color=#484848 size=-1 Face=\"Times New Roman\">";
        const char* columns = "<TD ALIGN=\"RIGHT\" WIDTH=\"10%\"><FONT color=#484848 size=-1>";
        const char* end = "</FONT></td>";
        RowColumns rc;
        const RowStyle style{{}, QStringLiteral("<TR BGCOLOR=\"#FFFEEA\">"), QStringLiteral("<TR BGCOLOR=\"#FFFEEA\">"),
                             QStringLiteral("</tr>") + CrLf};
        return WriteRows(table, style, [&](int row, int cell, const QString& value) -> QString {
            const int column = rc.Column(row, cell);
            // Only columns 0 to 5 are written. An empty return adds nothing to the row.
            if (column > 5)
                return {};
            // A heading is written raw inside the numeric-cell frame, whatever its column. Close()
            // then drops the rest of its row.
            if (const char* heading = HeadingMarkup(headings, std::size(headings), value)) {
                rc.Close();
                return QLatin1String(columns) + QLatin1String(heading) + QLatin1String(end) + CrLf;
            }
            return Cell(column == 0 ? column0 : columns, value, end);
        });
    });
}

QString Summery::S_AIS()
{
    return Summary::RunSection(ShowProgress, AIS, [](const QString& page) {
        // A data cell spanning five columns becomes four empty cells and then one holding its
        // text, so the text lands in the last of the five. A spanning header cell just loses its
        // span.
        const QString table = ReplaceChain(StatementTable(page, "Annual Income Statement"),
                                           {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"TH", "th"},
                                            {"ii", ""}, {"<th colspan=5>", "<th>"},
                                            {" colspan=5>", "></td><td></td><td></td><td></td><td>"}});
        static const Heading headings[] = {
            {"Depreciation Footnote", "</TD></TR><TR><TD ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><i><u>Depreciation Footnote</u></i></TD></TR><TR>"},
            {"Earnings Per Share Data", "</TD></TR><TR><TD ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><i><u>Earnings Per Share Data</u></i></TD></TR><TR>"},
        };
        // Cell starts and ends by row class (header, bold, plain) and column (0, 1 to 5).
        struct ClassCells
        {
            const char* start0;
            const char* end0;
            const char* start;
            const char* end;
            const char* start5;
            const char* end5;
        };
        static const ClassCells header = {"<TH WIDTH=\"50%\" height=\"30\">", "&nbsp;</TH>",
                                          "<TH ALIGN=\"RIGHT\" WIDTH=\"10%\">", "<HR></TH>",
                                          "<TH ALIGN=\"RIGHT\" WIDTH=\"10%\" HEIGHT=\"26\">", "<HR></TH>"};
        static const ClassCells bold = {"<TD ALIGN=\"LEFT\" nowrap><B><FONT size=-1 color=#000099 Face=\"Times New Roman\">", "</FONT></B></td>",
                                        "<TD ALIGN=\"RIGHT\"><B><FONT size=-1 color=#484848>", "</B></FONT></td>",
                                        "<TD ALIGN=\"RIGHT\"><B><FONT size=-1 color=#484848>", "</B></FONT></td>"};
        static const ClassCells plain = {"<TD WIDTH=\"40%\"><FONT color=#484848 size=-1 Face=\"Times New Roman\">", "</FONT></td>",
                                         "<TD ALIGN=\"RIGHT\"><FONT color=#484848 size=-1>", "</FONT></td>",
                                         "<TD ALIGN=\"RIGHT\"><FONT color=#484848 size=-1>", "</FONT></td>"};
        // Chooses the frames by written-row count: 0 gives the header frames, the listed counts
        // give bold, other counts up to 24 give plain, and any count above 24 gives nullptr.
        const auto classOf = [](int r) -> const ClassCells* {
            static const int boldRows[] = {3, 5, 8, 13, 15, 16, 19, 20, 21, 23, 24};
            if (r == 0)
                return &header;
            if (r > 24)
                return nullptr;
            return std::find(std::begin(boldRows), std::end(boldRows), r) != std::end(boldRows) ? &bold : &plain;
        };
        // r counts rows that reached column 5, not table rows. A row that ends before column 5
        // leaves r unchanged, so the next row gets the same class.
        int r = 0; // grows with every last-column cell written
        RowColumns rc;
        const RowStyle style{{}, QStringLiteral("<TR BGCOLOR=\"#FFFEEA\">"), QStringLiteral("<TR BGCOLOR=\"#FFFEEA\">"),
                             QStringLiteral("</TR>") + CrLf};
        return WriteRows(table, style, [&](int row, int cell, const QString& value) -> QString {
            int column = rc.Column(row, cell);
            // The class is read before this cell can raise r, so a row's last cell uses the same
            // frames as the rest of its row.
            const ClassCells* cells = classOf(r);
            // After 25 written rows every cell is dropped. WriteRows still writes the start and
            // end of each later row, which stay empty.
            if (column > 5 || !cells)
                return {};
            const char* heading = HeadingMarkup(headings, std::size(headings), value);
            if (heading) {
                rc.Close();
                // A heading is written as column 5, so it gets the last column's frame and moves r
                // to the next row class.
                column = 5;
            }
            const char* start = column == 0 ? cells->start0 : column == 5 ? cells->start5 : cells->start;
            const char* end = column == 0 ? cells->end0 : column == 5 ? cells->end5 : cells->end;
            // For example, with r at 2 the column-5 cell uses the plain frames, then r becomes 3
            // and the next row is bold.
            if (column == 5)
                ++r;
            if (heading)
                return QLatin1String(start) + QLatin1String(heading) + QLatin1String(end) + CrLf;
            return Cell(start, value, end);
        });
    });
}

QString Summery::S_IT()
{
    return Summary::RunSection(ShowProgress, IT, [](const QString& page) {
        // The table is taken from the stretch between "Insider Trades" and the next "</html", not
        // from the whole page.
        const qsizetype from = Require(page, QStringLiteral("Insider Trades"));
        const QString stretch = Take(page, from, Require(page, QStringLiteral("</html"), from));
        // The last two pairs split each linked cell: the link address becomes a cell of its own,
        // read below as column 1, and the link text follows as column 2.
        const QString table = ReplaceChain(GetTable(stretch, 4),
                                           {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"TH", "th"},
                                            {"<td><a href=\"", "<td>"}, {".html\">", ".html></td><td>"}});
        // There are seven header cells for the seven written columns, 0 and 2 to 7. Column 1 is
        // never written, so it has no header.
        QString heading = QStringLiteral("<TR>");
        for (const char* th : {"<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Date<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"20%\">Name<HR></th>",
                               "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Action<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Shares<HR></th>",
                               "<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Type<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Price<HR></th>",
                               "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Value Int<HR></th>"})
            heading += QLatin1String(th) + CrLf;
        // The heading ends by opening the first data row, so the first-row start is empty.
        heading += QStringLiteral("</TR>") + CrLf + QStringLiteral("<TR>");
        const RowStyle style{heading, {}, QStringLiteral("<tr>") + CrLf, QStringLiteral("</tr>") + CrLf};
        QString path; // a row without its own link keeps the previous row's
        return WriteRows(table, style, [&](int, int column, const QString& value) -> QString {
            switch (column) {
            case 0:
                return Cell("<TD ALIGN=\"CENTER\" Height =30><FONT size=-1 color=#151515>", value, "</Font></td>");
            case 1:
                // The address is kept for column 2, and this cell is dropped.
                path = FollowedAddress(value);
                return {};
            case 2:
                // Only a path on the insider-trades host becomes a link.
                if (!Summary::IsRelativeAddress(path))
                    return Cell("<TD ALIGN=\"LEFT\"><small>", value, "<small></Font></td>");
                return QStringLiteral("<TD ALIGN=\"LEFT\"><a href=\"")
                    + InsiderPageAttribute(path)
                    + QStringLiteral("\"><small>")
                    + HtmlEscape(value) + QStringLiteral("<small></a></Font></td>") + CrLf;
            case 3:
            case 5:
                return Cell("<TD ALIGN=\"LEFT\"><FONT size=-1 color=#151515>", value, "</Font></td>");
            case 4:
            case 6:
            case 7:
                return Cell("<TD ALIGN=\"RIGHT\"><FONT size=-1 color=#151515>", value, "</Font></td>");
            default:
                return {};
            }
        });
    });
}

QString Summery::S_QR()
{
    return Summary::RunSection(ShowProgress, QR, [](const QString& page) {
        qsizetype from = Require(page, QStringLiteral("Sort By"));
        QString stretch = ReplaceChain(Take(page, from, Require(page, QStringLiteral("</html"), from)),
                                       {{"\t", " "}, {"TABLE", "table"}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"Tr", "tr"},
                                        {":", "</td><td>"}, {"<A HREF=", "<>"}, {"ALT=\"Full Filing\">", "<>"}, {"/A", ""}});
        // The positions are found again because the replacements changed the stretch. The search
        // moves past the end of the "Sort By" table, into the next table, and past that table's
        // first row.
        from = Require(stretch, QStringLiteral("Sort By"));
        from = Require(stretch, QStringLiteral("</table>"), from);
        from = Require(stretch, QStringLiteral("<table"), from);
        from = Require(stretch, QStringLiteral("<tr"), from);
        from = Require(stretch, QStringLiteral("</tr"), from);
        // The cut starts after the first row of that table, so that row is left out.
        const QString table = Take(stretch, from, Require(stretch, QStringLiteral("</table>"), from));

        const QString heading = QStringLiteral(
            "<TH ALIGN=\"LEFT\" WIDTH=\"20%\" HEIGHT=\"26\"><Font size=-1 Face=\"Arial\">Date</Font><HR></th>\r\n"
            "<TH ALIGN=\"LEFT\" WIDTH=\"20%\"><Font size=-1 Face=\"Arial\">Filings</Font><HR></th>\r\n"
            "<TH ALIGN=\"LEFT\" WIDTH=\"60%\"><Font size=-1 Face=\"Arial\">More Info</Font><HR></th>\r\n"
            "</TR>\r\n<TR>");
        const RowStyle style{heading, {}, QStringLiteral("<tr>") + CrLf, QStringLiteral("</tr>") + CrLf};
        int lastRow = -1;
        // Both counters live outside the writer, so c restarts at 0 each time the walk reaches a
        // new row.
        int c = 0; // non-empty cells of the row: three go out, the fourth is dropped
        return WriteRows(table, style, [&](int row, int, const QString& value) -> QString {
            if (row != lastRow) {
                lastRow = row;
                c = 0;
            }
            if (value.isEmpty())
                return {};
            // For example, with non-empty cells a, b, c, d, e: a, b and c are written, d is
            // dropped and resets c to 0, and e is written again.
            if (c == 3) {
                c = 0;
                return {};
            }
            ++c;
            QString text;
            // InStr gives 0 when there is no quote, and the cell is then written as escaped text.
            const qsizetype quote = InStr(value, QStringLiteral("\""));
            if (quote == 0) {
                text = HtmlEscape(value);
            } else {
                // Otherwise the text between the first two quotes is the address, and everything
                // after the second quote is the text shown.
                const qsizetype close = Require(value, QStringLiteral("\""), quote + 1);
                // The same link as on the quarterly-reports page: a whole address on the filings site.
                text = SiteLinkOrText(Host::FilingsSearch, Take(value, quote + 1, close), Mid(value, close + 1));
            }
            return QStringLiteral("<TD><FONT color=#484848 size=-1 Face=\"Arial\">") + text + QStringLiteral("</FONT></td>") + CrLf;
        });
    });
}

QString Summery::S_Profile()
{
    return Summary::RunSection(ShowProgress, Profile, [](const QString& page) {
        const qsizetype from = Require(page, QStringLiteral("hr"));
        const QString stretch = Take(page, from, Require(page, QStringLiteral("<hr"), from + 1));
        // Tags are stripped before escaping, so only the visible text is escaped.
        QString text = HtmlEscape(Trim(StripTags(stretch, false, true, false)));
        // One sentence a line.
        if (!text.isEmpty())
            text.replace(QLatin1String(". "), QLatin1String(".<BR>"));
        return text;
    });
}
