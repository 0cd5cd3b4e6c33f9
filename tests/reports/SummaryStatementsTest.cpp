// The sections cut from the annual statements, insider trades, quarterly filings and the
// company profile, each on a small page of our own.
#include "SummaryTestHome.h"

#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"

namespace {

// Every line the summary writes ends with CR LF.
const QString CrLf = QStringLiteral("\r\n");
const QString NoData = QStringLiteral("No Data Available.");

// One cell as the summary writes it: start tag, text, end tag, then CR LF.
QString Cell(const char* start, const QString& text, const char* end)
{
    return QLatin1String(start) + text + QLatin1String(end) + CrLf;
}

// ---- balance sheet ----
const char* AbsRow = "<TR BGCOLOR=\"#FFFEEA\">";
// Start tag of a balance-sheet row's first (label) cell.
const char* Abs0 = "<TD WIDTH=\"50%\"><FONT color=#484848 size=-1 Face=\"Times New Roman\">";
// Start tag of each numeric cell after the label.
const char* AbsN = "<TD ALIGN=\"RIGHT\" WIDTH=\"10%\"><FONT color=#484848 size=-1>";
const char* AbsEnd = "</FONT></td>";

// A heading row. The summary closes the current row from inside a numeric cell, writes the heading
// across six columns, then opens a new row.
QString AbsHeading(const char* text)
{
    return Cell(AbsN,
                QStringLiteral("</TD></TR><TR><TD HEIGHT=\"30\" ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><b><u>")
                    + QLatin1String(text) + QStringLiteral("</u></b></TD></TR><TR>"),
                AbsEnd);
}

// A row whose label is a heading becomes a heading and drops its other cells ("dropped"). Cash
// loses its trailing tab, and its six values are cut to five, so the label plus values stop at six
// columns. Quotes become &quot;, while an existing &amp; is kept.
TEST_F(SummaryHome, BalanceSheetHeadingsTakeTheRowAndColumnsStopAtSix)
{
    WriteCache(CacheSuffix::ABS, QStringLiteral(
        "<h1>Annual Balance Sheet</h1><table><TR><TD>Period</TD><Td>2025</Td><td>2024</td></TR>\n"
        "<tr><td>Assets</td><td>dropped</td></tr>\n"
        "<tr><td>Cash \t</td><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td></tr>\n"
        "<tr><td>Liabilities &amp; Shareholder's Equity</td></tr>\n"
        "<tr><td><font><font>Taxii</font></font></td><td>AT&amp;T \"x\"</td></tr></table>"));
    Summery s;
    const QString row = QLatin1String(AbsRow);
    const QString end = QStringLiteral("</tr>") + CrLf;
    EXPECT_TRUE(SameText(SummeryProbe::Section(s, QStringLiteral("ABS")),
                         row + Cell(Abs0, QStringLiteral("Period"), AbsEnd) + Cell(AbsN, QStringLiteral("2025"), AbsEnd)
                             + Cell(AbsN, QStringLiteral("2024"), AbsEnd) + end
                             + row + AbsHeading("Assets") + end
                             + row + Cell(Abs0, QStringLiteral("Cash"), AbsEnd) + Cell(AbsN, QStringLiteral("1"), AbsEnd)
                             + Cell(AbsN, QStringLiteral("2"), AbsEnd) + Cell(AbsN, QStringLiteral("3"), AbsEnd)
                             + Cell(AbsN, QStringLiteral("4"), AbsEnd) + Cell(AbsN, QStringLiteral("5"), AbsEnd) + end
                             + row + AbsHeading("Liabilities &amp; Shareholder's Equity") + end
                             + row + Cell(Abs0, QStringLiteral("Tax"), AbsEnd)
                             + Cell(AbsN, QStringLiteral("AT&amp;T &quot;x&quot;"), AbsEnd) + end));
}

// ---- income statement ----
struct AisClass
{
    // Start and end tags for the first cell, the ordinary cells, and the sixth cell (index 5).
    const char *start0, *end0, *start, *end, *start5, *end5;
};
// Header rows use TH cells, each closed with a rule.
const AisClass AisHeader = {"<TH WIDTH=\"50%\" height=\"30\">", "&nbsp;</TH>", "<TH ALIGN=\"RIGHT\" WIDTH=\"10%\">", "<HR></TH>",
                            "<TH ALIGN=\"RIGHT\" WIDTH=\"10%\" HEIGHT=\"26\">", "<HR></TH>"};
const AisClass AisBold = {"<TD ALIGN=\"LEFT\" nowrap><B><FONT size=-1 color=#000099 Face=\"Times New Roman\">", "</FONT></B></td>",
                          "<TD ALIGN=\"RIGHT\"><B><FONT size=-1 color=#484848>", "</B></FONT></td>",
                          "<TD ALIGN=\"RIGHT\"><B><FONT size=-1 color=#484848>", "</B></FONT></td>"};
const AisClass AisPlain = {"<TD WIDTH=\"40%\"><FONT color=#484848 size=-1 Face=\"Times New Roman\">", "</FONT></td>",
                           "<TD ALIGN=\"RIGHT\"><FONT color=#484848 size=-1>", "</FONT></td>",
                           "<TD ALIGN=\"RIGHT\"><FONT color=#484848 size=-1>", "</FONT></td>"};

// Chooses tags by index: 0 uses start0/end0, 5 uses start5/end5, and any other index uses
// start/end.
QString AisRow(const AisClass& c, const QStringList& cells)
{
    QString row = QStringLiteral("<TR BGCOLOR=\"#FFFEEA\">");
    for (int i = 0; i < cells.size(); ++i)
        row += i == 0 ? Cell(c.start0, cells[i], c.end0) : i == 5 ? Cell(c.start5, cells[i], c.end5) : Cell(c.start, cells[i], c.end);
    return row + QStringLiteral("</TR>") + CrLf;
}

TEST_F(SummaryHome, IncomeStatementRowClassesFollowTheRowCount)
{
    // Row classes for counts 0 to 24: header, then plain and bold as the statement has them.
    const QString classes = QStringLiteral("HPPBPBPPBPPPPBPBBPPBBBPBB");
    QString page = QStringLiteral("Annual Income Statement<table>");
    QString expected;
    // Builds 27 rows of six cells. Rows 0 to 24 take their class from `classes`. Rows 25 and 26
    // come out as empty rows.
    for (int r = 0; r < 27; ++r) {
        QStringList cells;
        page += QStringLiteral("<tr>");
        for (int c = 0; c < 6; ++c) {
            cells << QStringLiteral("r%1c%2").arg(r).arg(c);
            page += QStringLiteral("<td>") + cells.back() + QStringLiteral("</td>");
        }
        page += QStringLiteral("</tr>");
        if (r > 24) {
            expected += QStringLiteral("<TR BGCOLOR=\"#FFFEEA\"></TR>") + CrLf;
            continue;
        }
        const QChar k = classes[r];
        expected += AisRow(k == u'H' ? AisHeader : k == u'B' ? AisBold : AisPlain, cells);
    }
    WriteCache(CacheSuffix::AIS, page + QStringLiteral("</table>"));
    Summery s;
    EXPECT_TRUE(SameText(SummeryProbe::Section(s, QStringLiteral("AIS")), expected));
}

// The TH-only row gives an empty row without taking a class, so Period still gets the header class
// and Basic the fourth class, bold. Sales' colspan cell fills the last column, and the cells
// before it are empty. The heading row writes its italic heading into the sixth-cell slot and
// drops "dropped".
TEST_F(SummaryHome, IncomeStatementSpansAndHeadings)
{
    WriteCache(CacheSuffix::AIS, QStringLiteral(
        "Annual Income Statement<table><TR><TH colspan=5>ignored</TH></TR>"
        "<tr><td>Period</td><td>a</td><td>b</td><td>c</td><td>d</td><td>e</td></tr>"
        "<tr><td>Sales</td><td colspan=5>Wide</td></tr>"
        "<tr><td>Earnings Per Share Data</td><td>dropped</td></tr>"
        "<tr><td>Basic</td><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td></tr></table>"));
    Summery s;
    const QString heading = QStringLiteral("</TD></TR><TR><TD ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><i><u>Earnings Per Share Data</u></i></TD></TR><TR>");
    EXPECT_TRUE(SameText(SummeryProbe::Section(s, QStringLiteral("AIS")),
                         QStringLiteral("<TR BGCOLOR=\"#FFFEEA\"></TR>") + CrLf
                             + AisRow(AisHeader, {"Period", "a", "b", "c", "d", "e"})
                             + AisRow(AisPlain, {"Sales", "", "", "", "", "Wide"})
                             + QStringLiteral("<TR BGCOLOR=\"#FFFEEA\">") + Cell(AisPlain.start5, heading, AisPlain.end5)
                             + QStringLiteral("</TR>") + CrLf
                             + AisRow(AisBold, {"Basic", "1", "2", "3", "4", "5"})));
}

// ---- insider trades ----
QString InsiderPage(int tables, const QString& lastRows)
{
    // Writes tables-1 filler tables, then a last table holding lastRows, so `tables` counts every
    // table on the page.
    QString page = QStringLiteral("<html>Insider Trades");
    for (int i = 1; i < tables; ++i)
        page += QStringLiteral("<TABLE><tr><td>t%1</td></tr></table>").arg(i);
    return page + QStringLiteral("<Table>") + lastRows + QStringLiteral("</table></html>");
}

// %1 is the link path before ".html". The eighth cell, "extra", lies past the seven columns the
// summary writes.
const QString InsiderRow = QStringLiteral(
    "<TR><TD>12/01/26</TD><td><a href=\"%1.html\">DOE &amp; CO</a></td><td>Sale</td><td>1,000</td><td>Direct</td>"
    "<td>$10</td><td>$10,000</td><td>extra</td></TR>");

// The seven column headings, each on its own line, then the row that opens the first trade.
QString InsiderHeading()
{
    QString h = QStringLiteral("<TR>");
    for (const char* th : {"<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Date<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"20%\">Name<HR></th>",
                           "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Action<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Shares<HR></th>",
                           "<TH ALIGN=\"CENTER\" WIDTH=\"13%\">Type<HR></th>", "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Price<HR></th>",
                           "<TH ALIGN=\"CENTER\" WIDTH=\"15%\">Value Int<HR></th>"})
        h += QLatin1String(th) + CrLf;
    return h + QStringLiteral("</TR>") + CrLf + QStringLiteral("<TR>");
}

// The seven cells of one trade, with only the name cell varying between rows.
QString InsiderCells(const QString& nameCell)
{
    return Cell("<TD ALIGN=\"CENTER\" Height =30><FONT size=-1 color=#151515>", QStringLiteral("12/01/26"), "</Font></td>")
        + nameCell
        + Cell("<TD ALIGN=\"LEFT\"><FONT size=-1 color=#151515>", QStringLiteral("Sale"), "</Font></td>")
        + Cell("<TD ALIGN=\"RIGHT\"><FONT size=-1 color=#151515>", QStringLiteral("1,000"), "</Font></td>")
        + Cell("<TD ALIGN=\"LEFT\"><FONT size=-1 color=#151515>", QStringLiteral("Direct"), "</Font></td>")
        + Cell("<TD ALIGN=\"RIGHT\"><FONT size=-1 color=#151515>", QStringLiteral("$10"), "</Font></td>")
        + Cell("<TD ALIGN=\"RIGHT\"><FONT size=-1 color=#151515>", QStringLiteral("$10,000"), "</Font></td>") + QStringLiteral("</tr>")
        + CrLf;
}

// Only "t/doe" becomes a link, built on the PortalNews host as "/t/doe.html". The
// protocol-relative and scheme addresses leave just the name. Rows are joined by "<tr>" with CR
// LF, and the last row has none after it.
TEST_F(SummaryHome, InsiderTradesLinkOnlyPathsOnTheirHost)
{
    WriteCache(CacheSuffix::IT, InsiderPage(4, InsiderRow.arg(QStringLiteral("t/doe")) + InsiderRow.arg(QStringLiteral("//evil.example/x"))
                                                   + InsiderRow.arg(QStringLiteral("javascript:alert(1)//"))));
    Summery s;
    const QString link = QStringLiteral("<TD ALIGN=\"LEFT\"><a href=\"") + HostUrlText(Host::PortalNews, QStringLiteral("/t/doe.html"))
        + QStringLiteral("\"><small>DOE &amp; CO<small></a></Font></td>") + CrLf;
    const QString plain = QStringLiteral("<TD ALIGN=\"LEFT\"><small>DOE &amp; CO<small></Font></td>") + CrLf;
    const QString next = QStringLiteral("<tr>") + CrLf;
    EXPECT_TRUE(SameText(SummeryProbe::Section(s, QStringLiteral("IT")),
                         InsiderHeading() + InsiderCells(link) + next + InsiderCells(plain) + next + InsiderCells(plain)));
}

// No cache file gives NoData, a page with three tables gives an empty section, and a page without
// its closing markup gives NoData.
TEST_F(SummaryHome, InsiderTradesNeedFourTables)
{
    Summery s;
    EXPECT_EQ(SummeryProbe::Section(s, QStringLiteral("IT")), NoData) << "no file";
    WriteCache(CacheSuffix::IT, InsiderPage(3, InsiderRow.arg(QStringLiteral("t/doe"))));
    EXPECT_EQ(SummeryProbe::Section(s, QStringLiteral("IT")), QString()) << "three tables";
    WriteCache(CacheSuffix::IT, QStringLiteral("Insider Trades<table></table>"));
    EXPECT_EQ(SummeryProbe::Section(s, QStringLiteral("IT")), NoData) << "no end of page";
}

// ---- quarterly filings ----
QString FilingsPage(const QString& cells)
{
    // A "Sort By" table followed by the filings table, which holds one header row and one row of
    // the given cells.
    return QStringLiteral("<html><TABLE><TR><TD>Sort By</TD></TR></TABLE><table><tr><td>Date</td></tr>"
                          "<Tr>%1</Tr></table></html>").arg(cells);
}

QString FilingsCell(const QString& text)
{
    return Cell("<TD><FONT color=#484848 size=-1 Face=\"Arial\">", text, "</FONT></td>");
}

// Expected link to `path` on the FilingsSearch host.
QString Link(const char* path, const char* text)
{
    return QStringLiteral("<A HREF=\"") + HostUrlText(Host::FilingsSearch, QLatin1String(path)) + QStringLiteral("\">")
        + QLatin1String(text) + QStringLiteral("</a>");
}

// The fixed Date, Filings and More Info headings, then the row that opens the first filing.
const QString FilingsHeading = QStringLiteral(
    "<TH ALIGN=\"LEFT\" WIDTH=\"20%\" HEIGHT=\"26\"><Font size=-1 Face=\"Arial\">Date</Font><HR></th>\r\n"
    "<TH ALIGN=\"LEFT\" WIDTH=\"20%\"><Font size=-1 Face=\"Arial\">Filings</Font><HR></th>\r\n"
    "<TH ALIGN=\"LEFT\" WIDTH=\"60%\"><Font size=-1 Face=\"Arial\">More Info</Font><HR></th>\r\n</TR>\r\n<TR>");

struct FilingsCase
{
    const char* name;
    QString cells;
    QString body;
};

TEST_F(SummaryHome, QuarterlyFilings)
{
    const QString end = QStringLiteral("</tr>") + CrLf;
    // Worked case: the non-empty cells are 1 to 8, and the fourth and eighth (4 and 8) are
    // dropped, giving 1, 2, 3, 5, 6, 7. The empty cell is not counted. The other cases show that
    // relative and "../" paths land on the filings host, while "//" gains "http:".
    const FilingsCase cases[] = {
        {"three of every four non-empty cells",
         QStringLiteral("<td>1</td><td></td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td><td>7</td><td>8</td>"),
         FilingsHeading + FilingsCell("1") + FilingsCell("2") + FilingsCell("3") + FilingsCell("5") + FilingsCell("6")
             + FilingsCell("7") + end},
        {"a relative address links to the filings site",
         QStringLiteral("<td><A HREF=\"/cgi/x.htm\">Full &amp; final <img ALT=\"Full Filing\"></A></td>"),
         FilingsHeading + FilingsCell(Link("/cgi/x.htm", "Full &amp; final")) + end},
        {"a colon splits the cell", QStringLiteral("<td>Period: Q3</td>"), FilingsHeading + FilingsCell("Period") + FilingsCell("Q3") + end},
        {"a system file's path stays on the site", QStringLiteral("<td><A HREF=\"../../../../etc/passwd\">Doc</A></td>"),
         FilingsHeading + FilingsCell(Link("/etc/passwd", "Doc")) + end},
        {"protocol-relative address is taken as http",
         QStringLiteral("<td><A HREF=\"//host.example/x\">Doc</A></td>"),
         FilingsHeading + FilingsCell("<A HREF=\"http://host.example/x\">Doc</a>") + end},
        {"attribute break-out is text", QStringLiteral("<td><A HREF=\"x\" onmouseover=alert(1) \"\">Doc</A></td>"),
         FilingsHeading + FilingsCell(Link("/x", " onmouseover=alert(1) &quot;&quot;Doc")) + end},
        {"scheme is split by its colon, one quote left", QStringLiteral("<td><A HREF=\"javascript:alert(1)\">x</A></td>"), NoData},
        {"no table after the sort row", QStringLiteral("<html>Sort By</table></html>"), NoData},
    };
    for (const FilingsCase& c : cases) {
        // Cases that start with "<html>" are whole pages; any other case is wrapped by
        // FilingsPage.
        WriteCache(CacheSuffix::QR, c.cells.startsWith(u"<html>") ? c.cells : FilingsPage(c.cells));
        Summery s;
        EXPECT_TRUE(SameText(SummeryProbe::Section(s, QStringLiteral("QR")), c.body)) << c.name;
    }
}

// ---- profile ----
TEST_F(SummaryHome, ProfileOneSentenceALine)
{
    // The text between the first two <hr> rules becomes the profile, one sentence per line joined
    // by <BR>. Markup is stripped and quotes are escaped. Only one rule, or no file, gives NoData.
    struct
    {
        const char* name;
        QString page;
        QString body;
    } const cases[] = {
        {"sentences", QStringLiteral("<html><hr size=1>Xylo makes tools. It sells &amp; repairs them.<hr>later. Text"),
         QStringLiteral("Xylo makes tools.<BR>It sells &amp; repairs them.")},
        {"markup in the text", QStringLiteral("<hr>&lt;script&gt;x<b>\"A\"</b> & 'B'&nbsp;<hr>"),
         QStringLiteral("&lt;script&gt;x&quot;A&quot; &amp; &#39;B&#39;&nbsp;")},
        {"one rule only", QStringLiteral("<hr>Text"), NoData},
        {"no file", QString(), NoData},
    };
    for (const auto& c : cases) {
        // Removes the previous case's profile file, so the "no file" case starts with none.
        QFile::remove(AppFile(QStringLiteral("Cache/DataSheet/XYZ_P.Sh")));
        if (!c.page.isNull())
            WriteCache(CacheSuffix::P, c.page);
        Summery s;
        EXPECT_TRUE(SameText(SummeryProbe::Section(s, QStringLiteral("Profile")), c.body)) << c.name;
    }
}

} // namespace
