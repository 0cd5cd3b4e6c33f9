// The four sections cut from the earnings-estimates page.
#include "SummaryTestHome.h"

#include "platform/files/CacheNames.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Builds the expected heading row: the first cell tag alone on its line, then each heading text
// inside the member's cell tag closed with "</Font><HR></th>", then "</tr>".
QString Head(const char* first, const char* cell, std::initializer_list<const char*> texts)
{
    QString row = QLatin1String(first) + CrLf;
    for (const char* t : texts)
        row += QLatin1String(cell) + QLatin1String(t) + QStringLiteral("</Font><HR></th>") + CrLf;
    return row + QStringLiteral("</tr>") + CrLf;
}

// Holds one section's markup: the first heading cell, the opening of a heading cell, and the open
// and close tags of label cells and value cells. The four sections differ only in widths,
// attribute order and letter case.
struct Member
{
    const char* first;
    const char* head;
    const char* label;
    const char* labelEnd;
    const char* value;
    const char* valueEnd;
};

const Member EG = {"<TR><th align=\"left\" width=\"16%\" height=\"50\" nowrap>&nbsp;</th>",
                   "<th align=\"center\" width=\"5%\" nowrap><FONT Size = -1 Face=\"Times New Roman\">",
                   "<td align=\"left\"><b><FONT Size = -1 Face=\"Times New Roman\">", "</font></b></td>",
                   "<td align=\"center\"><FONT color=#484848 Size = -1>", "</font></td>"};
const Member EH = {"<TR><th align=\"left\" width=\"28%\" height=\"50\" nowrap>&nbsp;</th>",
                   "<th align=\"center\" width=\"12%\" nowrap><FONT Size = -1 Face=\"Times New Roman\">",
                   "<td align=\"left\"><b><FONT Size = -1 Face=\"Times New Roman\">", "</font></b></td>",
                   "<td align=\"center\"><FONT Size = -1 color=#484848>", "</font></td>"};
const Member EE = {"<TR><th align=\"center\" width=\"40%\" height=\"50\" nowrap>&nbsp;</th>",
                   "<th align=\"center\" width=\"15%\" height=\"50\" nowrap><FONT Size = -1 Face=\"Times New Roman\">",
                   "<td align=\"Left\"><B><FONT Size = -1 Face=\"Times New Roman\">", "</font></b></td>",
                   "<td align=\"center\"><Font color=#484848 Size = -1>", "</font></td>"};
// Unlike EE, the consensus value cells carry no colour, and the cells close with "</Font>".
const Member EC = {"<TR><th align=\"center\" width=\"40%\" height=\"50\" nowrap>&nbsp;</th>",
                   "<th align=\"center\" width=\"15%\" height=\"50\" nowrap><FONT Size = -1 Face=\"Times New Roman\">",
                   "<td align=\"Left\"><B><FONT Size = -1 Face=\"Times New Roman\">", "</Font></b></td>",
                   "<td align=\"center\"><FONT Size = -1>", "</Font></td>"};

// One result row: "<tr>", the label cell (none for nullptr), the value cells, "</tr>".
QString Row(const Member& m, const char* label, std::initializer_list<const char*> values)
{
    QString row = QStringLiteral("<tr>");
    // A null label writes a row with no label cell. Estimates and consensus produce such rows for
    // values that have no label.
    if (label)
        row += QLatin1String(m.label) + QLatin1String(label) + QLatin1String(m.labelEnd) + CrLf;
    for (const char* v : values)
        row += QLatin1String(m.value) + QLatin1String(v) + QLatin1String(m.valueEnd) + CrLf;
    return row + QStringLiteral("</tr>");
}

// Shape B source: headings in one row, names and values stacked in the cells of the next.
const QString GrowthPage = QStringLiteral(
    "<html>Earnings Growth<table>\n<TR><TH>Growth Est</TH><Th>XYZ</Th><th></th><th>Industry (avg)</th></TR>\n"
    "<tr><TD>Current Qtr.<br>Next Qtr.<br>This Year</TD><td>10%<br>20%<br>30%</td><td>1% <br>2%</td></tr></table></html>");

// The heading has seven cells, but the expected section keeps six headings, dropping Jun-27, and
// five value columns. The sixth column, holding 21 and 22, is dropped.
const QString HistoryPage = QStringLiteral(
    "Earnings History<table><tr><th>Qtr</th><th>Mar-26</th><th>Jun-26</th><th>Sep-26</th><th>Dec-26</th>"
    "<th>Mar-27</th><th>Jun-27</th></tr>"
    "<tr><td>EPS Est<br>EPS Actual<br>Difference<br>Surprise</td><td>1<br>2<br>3<br>4</td><td>5<br>6<br>7<br>8</td>"
    "<td>9<br>10<br>11<br>12</td><td>13<br>14<br>15<br>16</td><td>17<br>18<br>19<br>20</td><td>21<br>22</td></tr></table>");

// Shape A: the headings above, the names in a nested table, every column's values in one cell.
QString EstimatesPage(const QString& padding)
{
    return padding + QStringLiteral(
        "<table><tr><td>Earnings Estimates &amp; Trends</td></tr><tr><th>Qtr (Mar)</th><th>Year</th></tr>"
        "<table><tr><td>Earnings Estimates<br><table><tr><td>Avg Estimate</td></tr><tr><td></td></tr>"
        "<tr><td>Low</td></tr></table></td><td>1.1<br>1.2<br>1.3</td><td>2.1<br>2.2</td></tr></table>"
        "<table><tr><td>Consensus EPS Trend<table><tr><td>Current</td></tr><tr><td>This Week</td></tr></table></td>"
        "<td>3.1<br>3.2</td><td>4.1<br>4.2</td><td>5.1</td></tr></table>");
}

struct Case
{
    const char* name;
    const char* section;
    QString page;
    QString body;
};

class SummaryEarnings : public SummaryHome, public ::testing::WithParamInterface<int>
{
};

const std::vector<Case>& Cases()
{
    // Traced from the expectations: a heading of one word gets "<br>&nbsp;" appended, while
    // "Industry (avg)" breaks at its space. The empty heading cell is skipped, and "1% " keeps its
    // trailing space. Row n takes the n-th value of each column, so "This Year" has one value. In
    // the estimates case, the empty label cell gives an unlabelled row. The second column's values
    // follow as rows of their own, and the last row is empty. The consensus case uses the second
    // nested table's labels.
    static const std::vector<Case> cases = {
        {"GrowthColumnByColumn", "EG", GrowthPage,
         Head(EG.first, EG.head, {"Growth Est<br>&nbsp;", "XYZ<br>&nbsp;", "Industry <br>(avg)"})
             + Row(EG, "Current Qtr.", {"10%", "1% "}) + Row(EG, "Next Qtr.", {"20%", "2%"})
             + Row(EG, "This Year", {"30%"}) + CrLf},
        {"HistoryHeaderLimitAndCapacity", "EH", HistoryPage,
         Head(EH.first, EH.head, {"Qtr<br>&nbsp;", "Mar-26<br>&nbsp;", "Jun-26<br>&nbsp;", "Sep-26<br>&nbsp;",
                                  "Dec-26<br>&nbsp;", "Mar-27<br>&nbsp;"})
             + Row(EH, "EPS Est", {"1", "5", "9", "13", "17"}) + Row(EH, "EPS Actual", {"2", "6", "10", "14", "18"})
             + Row(EH, "Difference", {"3", "7", "11", "15", "19"}) + Row(EH, "Surprise", {"4", "8", "12", "16", "20"})
             + CrLf},
        {"EstimatesKeepsLabelNumbers", "EE", EstimatesPage({}),
         Head(EE.first, EE.head, {"Qtr <br>(Mar)", "Year<br>&nbsp;"}) + Row(EE, "Avg Estimate", {"1.1"})
             + Row(EE, nullptr, {"1.2"}) + Row(EE, "Low", {"1.3"}) + Row(EE, nullptr, {"2.1"}) + Row(EE, nullptr, {"2.2"})
             + Row(EE, nullptr, {}) + CrLf},
        {"ConsensusKeepsItsTr", "EC", EstimatesPage({}),
         Head(EC.first, EC.head, {"Qtr <br>(Mar)", "Year<br>&nbsp;"}) + Row(EC, "Current", {"3.1"})
             + Row(EC, "This Week", {"3.2"}) + Row(EC, nullptr, {"4.1"}) + Row(EC, nullptr, {"4.2"}) + Row(EC, nullptr, {"5.1"})
             + CrLf},
        {"ConsensusPastLongPrefix", "EC", EstimatesPage(QString(40000, u'x')),
         Head(EC.first, EC.head, {"Qtr <br>(Mar)", "Year<br>&nbsp;"}) + Row(EC, "Current", {"3.1"})
             + Row(EC, "This Week", {"3.2"}) + Row(EC, nullptr, {"4.1"}) + Row(EC, nullptr, {"4.2"}) + Row(EC, nullptr, {"5.1"})
             + CrLf},
        {"MissingFile", "EE", QString(), QStringLiteral("No Data Available.")},
        {"MissingMarker", "EG", QStringLiteral("<table><tr><th>x</th></tr></table>"), QStringLiteral("No Data Available.")},
        {"UnclosedHeaderCell", "EH", QStringLiteral("Earnings History<tr><th>Qtr</tr><tr><td>a</td></tr>"),
         QStringLiteral("No Data Available.")},
    };
    return cases;
}

TEST_P(SummaryEarnings, Body)
{
    const Case& c = Cases()[size_t(GetParam())];
    // A null page writes no file, which gives the MissingFile case.
    if (!c.page.isNull())
        WriteCache(CacheSuffix::EE, c.page);
    Summery s;
    EXPECT_TRUE(SameText(SummeryProbe::Section(s, QLatin1String(c.section)), c.body));
}

// Generates one test per case, named after the case.
INSTANTIATE_TEST_SUITE_P(Cases, SummaryEarnings, ::testing::Range(0, int(Cases().size())),
                         [](const auto& info) { return std::string(Cases()[size_t(info.param)].name); });

} // namespace
