// The four earnings pages. The source spreads a section over a heading row, a column of
// row labels and cells of figures split by line breaks; the pages regroup them into rows.
#include "core/TextHelpers.h"
#include "reports/HtmlText.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPage.h"

#include <vector>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Everything that differs among the four earnings pages. Build reads only these fields and the
// source text.
struct EarningsLayout
{
    const char *subtitle;
    bool labelTable;          // labels from their own table, else the first cells of the data row
    int rows;                 // R
    int lastCell;             // single-row layout: last data cell taken (0-based)
    const char *headingMarker;
    const char *labelMarker;  // label-table layout only
    const char *corner;
    int lastHeading;          // heading cells 1..lastHeading are written
    const char *headingOpen;
    bool closeHeader;
    bool breakParens;         // "(" starts a new line in the headings
    bool tr2;                 // "Tr" is lower-cased too
    const char *labelOpen, *labelClose;
    const char *figureOpen, *figureClose;
};

// Label-table layouts. kEC and kER differ in row count (5 vs 6), label marker, tr2 and cell
// wrappers. lastCell is 0 for them and is not read on their path.
const EarningsLayout kEC = {"Consensus EPS Trend", true, 5, 0, "Earnings Estimates &amp;", "Consensus EPS Trend",
                            "<TR><th align=\"center\" width=\"40%\" height=\"50\" nowrap>&nbsp;</th>", 4,
                            "<th align=\"center\" width=\"15%\" height=\"50\">", true, true, false,
                            "<td align=\"Left\"><B>", "</b></td>", "<td align=\"center\">", "</td>"};
const EarningsLayout kER = {"Earnings Estimates", true, 6, 0, "Earnings Estimates &amp;", "Earnings Estimates<br>",
                            "<TR><th align=\"center\" width=\"40%\" height=\"50\" nowrap>&nbsp;</th>", 4,
                            "<th align=\"center\" width=\"15%\" height=\"50\">", true, true, true,
                            "<td align=\"Left\"><B><FONT>", "</font></b></td>",
                            "<td align=\"center\"><FONT color=#484848>", "</font></td>"};
// Single-row layouts. For kEH, cells 0–3 are labels and cells 4–23 are 20 figures, 5 per row. For
// kEG, cells 0–2 are labels and cells 3–20 are 18 figures, 6 per row.
const EarningsLayout kEH = {"Earnings History", false, 4, 23, "Earnings History", "",
                            "<TR><th align=\"left\" width=\"28%\" height=\"50\" nowrap>&nbsp;</th>", 6,
                            "<th align=\"center\" width=\"12%\">", false, false, true,
                            "<td align=\"left\"><b><FONT>", "</font></b></td>",
                            "<td align=\"center\"><FONT color=#484848>", "</font></td>"};
const EarningsLayout kEG = {"Earnings Growth", false, 3, 20, "Earnings Growth", "",
                            "<TR><th align=\"left\" width=\"16%\" height=\"50\" nowrap>&nbsp;</th>", 7,
                            "<th align=\"center\" width=\"12%\">", false, true, true,
                            "<td align=\"left\"><b><FONT>", "</font></b></td>",
                            "<td align=\"center\"><FONT color=#484848>", "</font></td>"};

// Strips the tags from a cell; an empty result means the cell is skipped or not written.
QString Text(const QString &html)
{
    return StripTags(html, false, true, false);
}

// Headings are taken by value, so the "(" edit does not reach the caller. Every "<th" element is
// counted, empty ones too, so index is its position among all heading cells. Only non-empty cells
// numbered 1..lastHeading are written, each followed by an HR.
QString HeaderRow(const EarningsLayout &l, QString headings)
{
    if (l.breakParens)
        headings.replace(QLatin1Char('('), QStringLiteral("\r\n("));
    QString out = QLatin1String(l.corner) + kCrLf;
    int index = 0;
    WalkElements(headings, QStringLiteral("<th"), QStringLiteral("</th>"), [&](const QString &cell) {
        ++index;
        const QString text = Text(cell);
        if (!text.isEmpty() && index <= l.lastHeading)
            out += QLatin1String(l.headingOpen) + HtmlEscape(text) + QStringLiteral("<HR></th>") + kCrLf;
    });
    // Only the label-table layouts close the heading row here.
    if (l.closeHeader)
        out += QStringLiteral("</tr>") + kCrLf;
    return out;
}

// Wraps each row string in its own row. The rows vector always has l.rows entries, at least 3.
QString Body(const std::vector<QString> &rows)
{
    QString out = QStringLiteral("<tr>");
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("</tr><tr>");
        out += rows[i];
    }
    return out + QStringLiteral("</tr>") + kCrLf;
}

// End of the first `end` at or after `from`, or -1.
qsizetype EndOf(const QString &text, const QString &end, qsizetype from)
{
    // A start of -1 left by an earlier failed search stays -1, so a chain of searches fails as a
    // whole. Without this, indexOf would read the negative start as counting from the end.
    return from < 0 ? -1 : text.indexOf(end, from);
}

QString Build(const EarningsLayout &l, const QString &source, const QString &title, const QDateTime &now)
{
    // Line ends and tabs become spaces, and the tag spellings are lowered. The later searches for
    // "<tr>", "<td" and "<th" are case-sensitive and rely on this.
    QString page = ReplaceEach(source, {{"\n", " "}, {"\t", " "}, {"TR", "tr"}});
    if (l.tr2)
        page = ReplaceEach(page, {{"Tr", "tr"}});
    page = ReplaceEach(page, {{"TD", "td"}, {"Td", "td"}, {"TH", "th"}, {"Th", "th"}});

    auto labelCell = [&](const QString &text) {
        return QLatin1String(l.labelOpen) + HtmlEscape(text) + QLatin1String(l.labelClose) + kCrLf;
    };
    auto figureCell = [&](const QString &text) {
        return QLatin1String(l.figureOpen) + HtmlEscape(text) + QLatin1String(l.figureClose) + kCrLf;
    };
    // One string per output row. Every label and figure is appended to the string of its row.
    std::vector<QString> rows(size_t(l.rows));
    QString header;

    const QString marker = QLatin1String(l.headingMarker);
    if (l.labelTable) {
        header = HeaderRow(l, CutBetween(page, marker, QStringLiteral("<tr>"), QStringLiteral("<table")));
        // If any of these searches fails, the -1 is carried through EndOf. tableEnd is then below
        // 0, and both labels and figures are skipped, leaving every row empty.
        const qsizetype labelAt = page.indexOf(QLatin1String(l.labelMarker));
        const qsizetype tableAt = EndOf(page, QStringLiteral("<table"), labelAt);
        const qsizetype tableEnd = EndOf(page, QStringLiteral("</table>"), tableAt);
        if (tableEnd >= 0) {
            int index = 0;
            // Every "<tr" in the label table is counted. A non-empty row among the first l.rows
            // becomes the label of the row with the same position.
            WalkElements(page.mid(tableAt, tableEnd - tableAt), QStringLiteral("<tr"), QStringLiteral("</tr>"),
                         [&](const QString &row) {
                             ++index;
                             const QString text = Text(row);
                             if (!text.isEmpty() && index <= l.rows)
                                 rows[size_t(index - 1)] += labelCell(text);
                         });
            // The figures come from the content that follows the label table.
            QString figures = CutBetween(page, {}, QStringLiteral("</td>"), QStringLiteral("</tr>"), tableEnd);
            // Each "<br>" closes the cell, inserts an empty cell and opens another. A figure cell
            // split by line breaks becomes separate cells, and the empty ones are dropped by the
            // text check.
            figures.replace(QLatin1String("<br>"), QLatin1String("</td><td></td><td>"));
            int n = 0;
            WalkElements(figures, QStringLiteral("<td"), QStringLiteral("</td>"), [&](const QString &cell) {
                const QString text = Text(cell);
                if (text.isEmpty())
                    return;
                // Figures are dealt round-robin over the rows, and the cap of 4 * rows allows four
                // figure columns. Example for kEC (5 rows): figures 0–4 fill the first column, and
                // figure 7 goes to rows[2] in the second column.
                if (n < 4 * l.rows)
                    rows[size_t(n % l.rows)] += figureCell(text);
                ++n;
            });
        }
    } else {
        // The heading cells come from the first "<tr>" after the marker up to its "</tr>". A
        // failed search leaves the header with only the corner cell.
        const qsizetype markerAt = page.indexOf(marker);
        const qsizetype rowAt = EndOf(page, QStringLiteral("<tr>"), markerAt);
        const qsizetype rowEnd = EndOf(page, QStringLiteral("</tr>"), rowAt);
        header = HeaderRow(l, rowEnd >= 0 ? page.mid(rowAt, rowEnd - rowAt) : QString());
        // The data row is looked for after the heading row. When no heading row was found, the cut
        // starts at the page end and is cleared anyway, so no cells are read.
        QString data = CutBetween(page, {}, QStringLiteral("<tr>"), QStringLiteral("</tr>"), rowEnd < 0 ? page.size() : rowEnd);
        if (rowEnd < 0)
            data.clear();
        data.replace(QLatin1String("<br>"), QLatin1String("</td><td></td><td>"));
        int n = 0;
        WalkElements(data, QStringLiteral("<td"), QStringLiteral("</td>"), [&](const QString &cell) {
            const QString text = Text(cell);
            if (text.isEmpty())
                return;
            // The first l.rows non-empty cells are labels. Later cells up to lastCell are figures,
            // dealt round-robin from row 0: for kEH, cell 9 goes to rows[(9 - 4) % 4], which is
            // rows[1].
            if (n < l.rows)
                rows[size_t(n)] += labelCell(text);
            else if (n <= l.lastCell)
                rows[size_t((n - l.rows) % l.rows)] += figureCell(text);
            ++n;
        });
    }
    // The page is assembled in this order: page head, table head, heading row, body rows, foot.
    return PageHead(QStringLiteral("#FFFEEA"), title, QLatin1String(l.subtitle))
           + TableHead(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("100%"), {})
           + header + Body(rows) + kCrLf + PageFoot(now);
}
} // namespace

// The four pages share Build and differ only in their layout.
QString PageEC(const QString &source, const QString &title, const QDateTime &now) { return Build(kEC, source, title, now); }
QString PageER(const QString &source, const QString &title, const QDateTime &now) { return Build(kER, source, title, now); }
QString PageEH(const QString &source, const QString &title, const QDateTime &now) { return Build(kEH, source, title, now); }
QString PageEG(const QString &source, const QString &title, const QDateTime &now) { return Build(kEG, source, title, now); }
