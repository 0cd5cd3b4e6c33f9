// The four sections cut from the earnings-estimates page. Each is one row of the member
// table below; shape A keeps the line-item names in a nested table and stacks every
// column's values in one cell, shape B stacks names and values in the cells of one row.
#include "reports/Summery.h"

#include "core/TextHelpers.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "reports/HtmlText.h"
#include "sheets/stock/SheetText.h"
#include "sheets/stock/SheetWalk.h"

#include <vector>

namespace {

using Sheet::Require;
using Sheet::Take;

enum class Shape { A, B };

struct EarningsMember
{
    Summary::SectionSource source;
    Shape shape;
    bool lowerTr;              // "Tr" to "tr" (the consensus marker needs its "Tr")
    // Text that locates the header: the header row starts at the first "<tr>" after it.
    const char* headerMarker;
    const char* headerEnd;     // "</tr>" or "<table"
    const char* dataMarker;    // shape A: the label table's marker
    const char* dataStart;     // shape B: "<tr" or "<tr>"
    const char* dataEnd;       // shape B: "</tr" or "</tr>"
    // The blank top-left heading cell that opens the header row.
    const char* firstHeaderCell;
    const char* headerCell;
    // Heading cells past this count are dropped; blank ones count too, though they add nothing.
    int headerLimit;
    // Line items and the values each holds; rows times columns is how many values are kept.
    int rows;
    int columns;
    const char* labelStart;
    const char* labelEnd;
    const char* valueStart;
    const char* valueEnd;
    // Read only by shape B, which then yields to pending events after each data cell.
    bool yieldPerCell;
};

// Three line items of six values: the data row gives 3 labels, then 18 values.
const EarningsMember Growth = {
    {"Processing Earnings Growth report, please wait..", CacheSuffix::EE, false, true},
    Shape::B, true, "Earnings Growth", "</tr>", nullptr, "<tr", "</tr",
    "<TR><th align=\"left\" width=\"16%\" height=\"50\" nowrap>&nbsp;</th>",
    "<th align=\"center\" width=\"5%\" nowrap><FONT Size = -1 Face=\"Times New Roman\">", 7, 3, 6,
    "<td align=\"left\"><b><FONT Size = -1 Face=\"Times New Roman\">", "</font></b></td>",
    "<td align=\"center\"><FONT color=#484848 Size = -1>", "</font></td>", true};

// Four line items of five values: 4 labels, then 20 values.
const EarningsMember History = {
    {"Processing Earnings History report, please wait..", CacheSuffix::EE, false, true},
    Shape::B, true, "Earnings History", "</tr>", nullptr, "<tr>", "</tr>",
    "<TR><th align=\"left\" width=\"28%\" height=\"50\" nowrap>&nbsp;</th>",
    "<th align=\"center\" width=\"12%\" nowrap><FONT Size = -1 Face=\"Times New Roman\">", 6, 4, 5,
    "<td align=\"left\"><b><FONT Size = -1 Face=\"Times New Roman\">", "</font></b></td>",
    "<td align=\"center\"><FONT Size = -1 color=#484848>", "</font></td>", true};

// Labels come from the nested table after "Earnings Estimates<br>"; six items of four values, 24
// in all.
const EarningsMember Estimates = {
    {"Processing Earnings Estimates report, please wait..", CacheSuffix::EE, false, true},
    Shape::A, true, "Earnings Estimates &amp;", "<table", "Earnings Estimates<br>", nullptr, nullptr,
    "<TR><th align=\"center\" width=\"40%\" height=\"50\" nowrap>&nbsp;</th>",
    "<th align=\"center\" width=\"15%\" height=\"50\" nowrap><FONT Size = -1 Face=\"Times New Roman\">", 4, 6, 4,
    "<td align=\"Left\"><B><FONT Size = -1 Face=\"Times New Roman\">", "</font></b></td>",
    "<td align=\"center\"><Font color=#484848 Size = -1>", "</font></td>", false};

// Labels follow "Consensus EPS Trend"; five items of four values, 20 in all.
const EarningsMember Consensus = {
    {"Processing Consensus EPS Trend report, please wait..", CacheSuffix::EE, false, true},
    Shape::A, false, "Earnings Estimates &amp;", "<table", "Consensus EPS Trend", nullptr, nullptr,
    "<TR><th align=\"center\" width=\"40%\" height=\"50\" nowrap>&nbsp;</th>",
    "<th align=\"center\" width=\"15%\" height=\"50\" nowrap><FONT Size = -1 Face=\"Times New Roman\">", 4, 5, 4,
    "<td align=\"Left\"><B><FONT Size = -1 Face=\"Times New Roman\">", "</Font></b></td>",
    "<td align=\"center\"><FONT Size = -1>", "</Font></td>", false};

const QString CrLf = QStringLiteral("\r\n");
// Separates stacked values within one reply cell, and breaks a heading before its bracket.
const QString Br = QStringLiteral("<br>");

// These cells keep their blanks: only tags go and "&amp;" becomes "&".
QString Visible(const QString& element)
{
    return StripTags(element, false, true, false);
}

QString Normalise(QString page, bool lowerTr)
{
    // Line feeds and tabs become blanks, so a tag or marker broken across lines still matches.
    page.replace(QChar(10), QChar(u' '));
    page.replace(QChar(9), QChar(u' '));
    // Tag names only: the words of the page keep their letters.
    page = Sheet::ReplaceChain(std::move(page), {{"TR", "tr"}});
    if (lowerTr)
        page = Sheet::ReplaceChain(std::move(page), {{"Tr", "tr"}});
    // Cell and heading tags are lowered after the row tags, in both spellings the reply uses.
    return Sheet::ReplaceChain(std::move(page), {{"TD", "td"}, {"Td", "td"}, {"TH", "th"}, {"Th", "th"}});
}

QString HeaderRow(const EarningsMember& m, const QString& source)
{
    QString row = QLatin1String(m.firstHeaderCell) + CrLf;
    // Counts every heading cell, empty ones included, for the headerLimit test.
    int number = 0;
    Sheet::WalkElements(source, QStringLiteral("<th"), QStringLiteral("</th>"), [&](const QString& cell) {
        ++number;
        // Escaping comes first so the "<br>" added below stays markup; "Growth (%)" becomes
        // "Growth <br>(%)".
        QString text = HtmlEscape(Visible(cell));
        if (text.isEmpty())
            return;
        // What stands in brackets goes to a second line; without brackets it stays empty.
        if (text.contains(u'('))
            text.replace(QChar(u'('), Br + QChar(u'('));
        else
            text += QStringLiteral("<br>&nbsp;");
        if (number <= m.headerLimit)
            row += QLatin1String(m.headerCell) + text + QStringLiteral("</Font><HR></th>") + CrLf;
    });
    return row + QStringLiteral("</tr>") + CrLf;
}

QString Build(const EarningsMember& m, const QString& file)
{
    const QString page = Normalise(file, m.lowerTr);
    // The header runs from the first "<tr>" after the marker to headerEnd, searched from there.
    const qsizetype marker = Require(page, QLatin1String(m.headerMarker));
    const qsizetype headerFrom = Require(page, QStringLiteral("<tr>"), marker);
    const qsizetype headerTo = Require(page, QLatin1String(m.headerEnd), headerFrom);
    const QString header = Take(page, headerFrom, headerTo);

    std::vector<QString> labels(size_t(m.rows));
    std::vector<QString> values(size_t(m.rows));
    const qsizetype capacity = qsizetype(m.rows) * m.columns;
    const auto label = [&](qsizetype row, const QString& text) {
        labels[size_t(row)] = QLatin1String(m.labelStart) + HtmlEscape(text) + QLatin1String(m.labelEnd) + CrLf;
    };
    // Values are appended column by column: value k goes to row k % rows. With six rows, values 0
    // to 5 fill the first column and value 6 starts the second in row 0.
    const auto value = [&](qsizetype k, const QString& text) {
        values[size_t(k % m.rows)] += QLatin1String(m.valueStart) + HtmlEscape(text) + QLatin1String(m.valueEnd) + CrLf;
    };
    // Each "<br>" becomes a cell break with an empty cell between, so stacked values walk as
    // separate cells and the empty one is skipped by the empty-text tests; only the lower-case
    // "<br>" splits.
    const auto stackedCells = [](QString source) {
        return source.replace(Br, QStringLiteral("</td><td></td><td>"));
    };

    if (m.shape == Shape::A) {
        // The labels are the nested table after the data marker; the values run from the first
        // "</td>" after that table to the end of its row.
        const qsizetype labelFrom = Require(page, QStringLiteral("<table"), Require(page, QLatin1String(m.dataMarker)));
        const qsizetype labelTo = Require(page, QStringLiteral("</table>"), labelFrom);
        const qsizetype valueFrom = Require(page, QStringLiteral("</td>"), labelTo);
        const qsizetype valueTo = Require(page, QStringLiteral("</tr>"), valueFrom);
        const QString labelSource = Take(page, labelFrom, labelTo);
        const QString valueSource = stackedCells(Take(page, valueFrom, valueTo));
        int number = 0;
        // Rows are numbered empty ones included, so an empty row leaves its label slot empty and
        // only the first m.rows rows can fill one.
        Sheet::WalkElements(labelSource, QStringLiteral("<tr"), QStringLiteral("</tr>"), [&](const QString& row) {
            ++number;
            const QString text = Visible(row);
            if (!text.isEmpty() && number <= m.rows)
                label(number - 1, text);
        });
        qsizetype k = 0;
        Sheet::WalkElements(valueSource, QStringLiteral("<td"), QStringLiteral("</td>"), [&](const QString& cell) {
            const QString text = Visible(cell);
            if (text.isEmpty())
                return;
            // Values past capacity are counted and dropped.
            if (k < capacity)
                value(k, text);
            ++k;
        });
    } else {
        // The data row is the first dataStart after the header's end.
        const qsizetype dataFrom = Require(page, QLatin1String(m.dataStart), headerTo);
        const qsizetype dataTo = Require(page, QLatin1String(m.dataEnd), dataFrom);
        const QString dataSource = stackedCells(Take(page, dataFrom, dataTo));
        qsizetype k = 0;
        Sheet::WalkElements(dataSource, QStringLiteral("<td"), QStringLiteral("</td>"), [&](const QString& cell) {
            const QString text = Visible(cell);
            // Only non-empty cells advance k: the first rows of them are labels, the next capacity
            // are values, the rest are dropped. For Growth, k 0 to 2 are labels and k 3 to 20 are
            // values 0 to 17.
            if (!text.isEmpty()) {
                if (k < m.rows)
                    label(k, text);
                else if (k < m.rows + capacity)
                    value(k - m.rows, text);
                ++k;
            }
            if (m.yieldPerCell)
                DoEvents();
        });
    }

    QString body = HeaderRow(m, header);
    // Each row is its label then its values; a slot never filled leaves that part empty.
    for (int r = 0; r < m.rows; ++r)
        body += QStringLiteral("<tr>") + labels[size_t(r)] + values[size_t(r)] + QStringLiteral("</tr>");
    return body + CrLf;
}

QString Run(const Summary::Progress& progress, const EarningsMember& m)
{
    // All four members read the same estimates cache page, suffix EE, and give the plain no-data
    // text.
    return Summary::RunSection(progress, m.source, [&](const QString& file) { return Build(m, file); });
}

} // namespace

QString Summery::S_EG() { return Run(ShowProgress, Growth); }
QString Summery::S_EH() { return Run(ShowProgress, History); }
QString Summery::S_EE() { return Run(ShowProgress, Estimates); }
QString Summery::S_EC() { return Run(ShowProgress, Consensus); }
