// Annual balance sheet and income statement pages: a six-column table of line items and
// yearly figures, with the statement's section headings set apart.
#include "reports/ReportBuilders.h"
#include "reports/HtmlText.h"
#include "reports/ReportPage.h"

#include <memory>

namespace {
// Each cell the two pages write ends with this line break.
const QString kCrLf = QStringLiteral("\r\n");

// Pairs a cell's exact text with the markup that replaces the cell when that text turns up.
struct Heading
{
    const char *text;
    const char *markup;
};

// Fixed markup that closes the row, adds one six-column heading row and opens a new row.
const Heading kBalanceHeadings[] = {
    {"Assets", "</TD></TR><TR><TD HEIGHT=\"30\" ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><b><u>Assets</u></b></TD></TR><TR>"},
    {"Liabilities & Shareholder's Equity",
     "</TD></TR><TR><TD HEIGHT=\"30\" ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><b><u>Liabilities &amp; Shareholder's Equity</u></b></TD></TR><TR>"},
    {"Shareholders' Equity",
     "</TD></TR><TR><TD HEIGHT=\"30\" ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><b><u>Shareholders' Equity</u></b></TD></TR><TR>"},
};
// The income headings are italic and carry no HEIGHT, unlike the balance-sheet ones.
const Heading kIncomeHeadings[] = {
    {"Depreciation Footnote",
     "</TD></TR><TR><TD ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><i><u>Depreciation Footnote</u></i></TD></TR><TR>"},
    {"Earnings Per Share Data",
     "</TD></TR><TR><TD ROWSPAN=\"2\" COLSPAN=\"6\" VALIGN=\"BOTTOM\"><i><u>Earnings Per Share Data</u></i></TD></TR><TR>"},
};

template <size_t N>
const char *HeadingMarkup(const Heading (&table)[N], const QString &text)
{
    // A case-sensitive, whole-text match against each entry; nullptr when none matches, so the
    // cell is written as ordinary escaped text.
    for (const Heading &h : table)
        if (text == QLatin1String(h.text))
            return h.markup;
    return nullptr;
}

// A heading cell is written as cell 4 of its row, and the next cell counts as 5.
template <size_t N>
RowRule HeadingRule(const Heading (&table)[N],
                    std::function<void(QString &out, int index, const QString &html)> write)
{
    // The shift is shared through a pointer so that the rowStart and cell closures, and any copies
    // of the rule, see one value; it is reset to 0 at each row. Example: a heading found at index
    // 0 sets the shift to 4, so the row's next cell (index 1) is written as 5, and one at index 2
    // would become 6, which both writers drop.
    auto shift = std::make_shared<int>(0);
    RowRule rule;
    rule.rowStart = [shift] { *shift = 0; };
    rule.cell = [shift, &table, write](QString &out, int index, const QString &text) {
        if (const char *markup = HeadingMarkup(table, text)) {
            *shift = 4 - index;
            // The heading markup is handed to the writer unescaped, since it closes the open cell
            // and row itself and opens a fresh row.
            write(out, 4, QLatin1String(markup));
            return;
        }
        // Cells that are no heading are escaped and moved by the row's current shift.
        write(out, index + *shift, HtmlEscape(text));
    };
    return rule;
}

// Header is the first six-cell row, Bold the listed subtotal rows, Plain the rest.
enum class Look { Header, Plain, Bold };

Look LookOf(int counter)
{
    if (counter == 0)
        return Look::Header;
    switch (counter) {
    case 3: case 5: case 8: case 13: case 15: case 16: case 19: case 20: case 21: case 23: case 24:
        return Look::Bold;
    default:
        // Rows past the listed ones keep the plain look rather than losing their cells.
        return Look::Plain;
    }
}
} // namespace

QString PageABS(const QString &source, const QString &title, const QDateTime &now)
{
    // Tabs become blanks and the cell and row tags get one lowercase spelling before the table is
    // cut out.
    const QString page = ReplaceEach(source, {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"},
                                              {"TH", "th"}, {"</font></font>", "</font>"}, {"ii", ""}});
    // The table is taken from the normalised page, after the "Annual Balance Sheet" text, as
    // CutBetween picks it.
    const QString cut = CutBetween(page, QStringLiteral("Annual Balance Sheet"), QStringLiteral("<table"),
                                   QStringLiteral("</table>"));
    // Index 0 is the 50% label cell and 1 to 5 the right-aligned year columns; any index past 5,
    // which a heading shift can produce, is not written.
    const RowRule rule = HeadingRule(kBalanceHeadings, [](QString &out, int index, const QString &html) {
        if (index == 0)
            out += QStringLiteral("<TD WIDTH=\"50%\"><FONT color=#484848 size=-1>") + html
                   + QStringLiteral("</FONT></td>") + kCrLf;
        else if (index >= 1 && index <= 5)
            out += QStringLiteral("<TD ALIGN=\"RIGHT\" WIDTH=\"10%\"><FONT color=#484848 size=-1>") + html
                   + QStringLiteral("</FONT></td>") + kCrLf;
    });
    return PageHead(QStringLiteral("#FFFEEA"), title, QStringLiteral("Annual Balance Sheet"))
           + TableHead(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("100%"), {})
           + WalkRows(cut, rule) + PageFoot(now);
}

QString PageAIS(const QString &source, const QString &title, const QDateTime &now)
{
    // Here the table is cut first and normalised afterwards. The " colspan=5>" rewrite turns one
    // spanning cell into five, four empty and the last holding its text, so such a row still
    // reaches index 5 and counts as a row; the "<th colspan=5>" entry comes before it and turns
    // that header cell into a plain one.
    QString cut = CutBetween(source, QStringLiteral("Annual Income Statement"), QStringLiteral("<table"),
                             QStringLiteral("</table>"));
    cut = ReplaceEach(cut, {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"TH", "th"}, {"ii", ""},
                            {"<th colspan=5>", "<th>"},
                            {" colspan=5>", "></td><td></td><td></td><td></td><td>"}});
    // Captured by reference, so the writer's increments carry over from row to row.
    int counter = 0;   // six-cell rows written so far on the page
    const RowRule rule = HeadingRule(kIncomeHeadings, [&counter](QString &out, int index, const QString &html) {
        // Cells shifted past the sixth column are dropped and never advance the counter.
        if (index < 0 || index > 5)
            return;
        // The look goes by the number of rows completed so far, so one row that never reaches
        // index 5 puts every later bold row one row late.
        switch (LookOf(counter)) {
        case Look::Header:
            if (index == 0)
                out += QStringLiteral("<TH WIDTH=\"50%\" height=\"30\">") + html + QStringLiteral("&nbsp;</TH>");
            else if (index < 5)
                out += QStringLiteral("<TH ALIGN=\"RIGHT\" WIDTH=\"10%\">") + html + QStringLiteral("<HR></TH>");
            else
                out += QStringLiteral("<TH ALIGN=\"RIGHT\" WIDTH=\"10%\" HEIGHT=\"26\">") + html
                       + QStringLiteral("<HR></TH>");
            break;
        case Look::Plain:
            out += (index == 0 ? QStringLiteral("<TD WIDTH=\"40%\"><FONT color=#484848 size=-1>")
                               : QStringLiteral("<TD ALIGN=\"RIGHT\"><FONT color=#484848 size=-1>"))
                   + html + QStringLiteral("</FONT></td>");
            break;
        case Look::Bold:
            out += index == 0 ? QStringLiteral("<TD ALIGN=\"LEFT\" nowrap><B><FONT size=-1 color=#000099>") + html
                                    + QStringLiteral("</FONT></B></td>")
                              : QStringLiteral("<TD ALIGN=\"RIGHT\"><B><FONT size=-1 color=#484848>") + html
                                    + QStringLiteral("</B></FONT></td>");
            break;
        }
        out += kCrLf;
        // A row counts once its sixth cell is written. Example: a heading at index 0 followed by
        // one more cell reaches 5 through the shift and counts; a heading alone does not.
        if (index == 5)
            ++counter;
    });
    // The section title passed here ends in a blank, unlike the balance sheet's.
    return PageHead(QStringLiteral("#FFFEEA"), title, QStringLiteral("Annual Income Statement "))
           + TableHead(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("100%"), {})
           + WalkRows(cut, rule) + PageFoot(now);
}
