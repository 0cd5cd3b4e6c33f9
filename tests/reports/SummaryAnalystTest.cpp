// The sections cut from the analyst-data site's replies and the option-chain sections.
#include "SummaryTestHome.h"

#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"

#include <QFile>

namespace {

// Every line of the expected section HTML ends in CR LF, so the expected bodies are built from
// this constant rather than from "\n".
const QString CrLf = QStringLiteral("\r\n");
// This is the body the summary gives for a section whose cached reply is missing or not
// recognised. Many cases below expect exactly this string, font tags included.
const QString Small = QStringLiteral("<FONT Size=-1>No Data Available.</FONT>");
// This is a status line and headers ending in a blank line, so a cache file looks like a stored
// raw reply. Cases that leave it out, such as SplitUpperCaseEnd, show that the cut does not depend
// on it.
const QString Reply = QStringLiteral("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n");
// This is the row the summary writes for each source row it passes over. Three of them stand for
// the three rows of SplitRows, and two stand for the first two groups of broker cells.
const QString EmptyRow = QStringLiteral("<tr>\r\n</tr>\r\n");

// Builds one expected cell: the opening tags, the text, the closing tags and CR LF. The summary
// writes one cell per line.
QString Cell(const char* start, const QString& text, const char* end)
{
    return QLatin1String(start) + text + QLatin1String(end) + CrLf;
}

// Builds the expected heading row: "<TR>", each given heading cell on its own line, then "</TR>".
QString Heading(std::initializer_list<const char*> cells)
{
    QString row = QStringLiteral("<TR>");
    for (const char* c : cells)
        row += QLatin1String(c) + CrLf;
    return row + QStringLiteral("</TR>") + CrLf;
}

// One parameterised case. `section` is the key handed to SummeryProbe::Section and `suffix` picks
// the cache file to write. A null `page` writes no file at all, and `body` is the exact HTML the
// section must equal.
struct Case
{
    const char* name;
    const char* section;
    const char* suffix;
    QString page;
    QString body;
};

// These are the six heading cells of the splits section, all centred with equal widths.
QString SplitHeading()
{
    return Heading({"<TH ALIGN=\"CENTER\" WIDTH=\"16.6%\" HEIGHT=\"26\"><Font Size=-1 Face=\"Arial\">Type</Font><HR></th>",
                    "<TH ALIGN=\"CENTER\" WIDTH=\"16.6%\"><Font Size=-1 Face=\"Arial\">Amount</Font><HR></th>",
                    "<TH ALIGN=\"CENTER\" WIDTH=\"16.6%\"><Font Size=-1 Face=\"Arial\">Ex-Date</Font><HR></th>",
                    "<TH ALIGN=\"CENTER\" WIDTH=\"16.6%\"><Font Size=-1 Face=\"Arial\">Rec-Date</Font><HR></th>",
                    "<TH ALIGN=\"CENTER\" WIDTH=\"16.6%\"><Font Size=-1 Face=\"Arial\">Pay-Date</Font><HR></th>",
                    "<TH ALIGN=\"CENTER\" WIDTH=\"16.6%\"><Font Size=-1 Face=\"Arial\">An-Date</Font><HR></th>"});
}
// Three source rows come before the split row. The summary writes an EmptyRow for each of them, so
// data cells appear only from the fourth row.
const QString SplitRows = QStringLiteral("<table><tr><td>h1</td></tr><tr><td>h2</td></tr><tr><td>h3</td></tr>");
// This is a centred value cell of the splits section. The sixth cell differs: it also carries
// WIDTH 10%, as the first case spells out.
QString SplitCell(const char* text)
{
    return Cell("<TD ALIGN=\"CENTER\"><FONT color=#484848 size=-1 Face=\"Arial\">", QLatin1String(text), "</FONT></td>");
}

// Both the upgrades (UPH) and downgrades (DNH) sections use this three-column heading.
QString HistoryHeading()
{
    return Heading({"<TH ALIGN=\"LEFT\" WIDTH=\"20%\" HEIGHT=\"26\"><Font size=-1 Face=\"Arial\">Type</Font><HR></th>",
                    "<TH ALIGN=\"LEFT\" WIDTH=\"30%\"><Font size=-1 Face=\"Arial\">Broker</Font><HR></th>",
                    "<TH ALIGN=\"LEFT\" WIDTH=\"50%\"><Font size=-1 Face=\"Arial\">Comments</Font><HR></th>"});
}
// One expected history row. The type cell is in bold, the broker and comment cells are plain, and
// each cell sits on its own line.
QString HistoryRow(const char* type, const char* broker, const char* comment)
{
    return QStringLiteral("<tr>") + CrLf
        + Cell("<TD><FONT color=#484848 size=-1 Face=\"Arial\"><B>", QLatin1String(type), "</B></FONT></td>")
        + Cell("<TD><FONT color=#484848 size=-1 Face=\"Arial\">", QLatin1String(broker), "</FONT></td>")
        + Cell("<TD><FONT color=#484848 size=-1 Face=\"Arial\">", QLatin1String(comment), "</FONT></td>") + QStringLiteral("</tr>")
        + CrLf;
}
// Wraps source rows between a start and an end marker, with a TimeStamp block and a heading row
// whose third cell reads "Comments". UpgradesNeedTheTimeStamp shows that the section gives no data
// when the TimeStamp block is absent.
QString HistoryPage(const char* start, const char* end, const QString& rows)
{
    return Reply + QLatin1String(start) + QStringLiteral(" TimeStamp 12/14 End TimeStamp <TABLE><TR><TD>Type</TD><TD>Broker</TD>"
                                                         "<TD>Comments</TD></TR>")
        + rows + QStringLiteral("</TABLE> ") + QLatin1String(end);
}
// The broker cell holds a word, a tab, then "Big Bank", and the expected row keeps only "Big
// Bank". The fourth cell "x" is dropped, and "&amp;" passes through unchanged.
const QString UpgradeRows = QStringLiteral("<Tr><Td>Upgrade</Td><td>Rozuza\tBig Bank</td><td>to Buy &amp; hold</td><td>x</td></Tr>");

// The momentum section writes single-cell rows. The last row expected in each case is bold; the
// others use a smaller font.
QString MomentumRow(const char* text, bool bold)
{
    return bold ? QStringLiteral("<TR><TD ALIGN=\"CENTER\"><FONT><B>") + QLatin1String(text) + QStringLiteral("</B></FONT></TD></tr>") + CrLf
                : QStringLiteral("<TR><TD ALIGN=\"CENTER\"><FONT size=-1>") + QLatin1String(text) + QStringLiteral("</FONT></TD></tr>") + CrLf;
}

// Builds one source row of cells c1..cN. Traced against the cases: 11 cells give two empty rows,
// then c7 c8 c9, and the partial group c10 c11 is dropped. 8 cells give the heading and two empty
// rows only. 2 cells give an empty body with no heading at all.
QString BrokerPage(int cells)
{
    QString page = Reply + QStringLiteral("If Broker TimeStamp x End TimeStamp <TABLE><tr><th>Reports</th></tr><tr>");
    for (int i = 1; i <= cells; ++i)
        page += QStringLiteral("<TD>c%1</TD>").arg(i);
    return page + QStringLiteral("</tr></table> End Broker");
}
// This is the three-column heading of the broker section. Its widths add up to more than 100%, and
// the expected text keeps them as they are.
QString BrokerHeading()
{
    return Heading({"<TH ALIGN=\"LEFT\" WIDTH=\"10%\" HEIGHT=\"26\"><Font size=-1 Face=\"Arial\">Date</Font><HR></th>",
                    "<TH ALIGN=\"LEFT\" WIDTH=\"20%\"><Font size=-1 Face=\"Arial\">Broker</Font><HR></th>",
                    "<TH ALIGN=\"LEFT\" WIDTH=\"75%\"><Font size=-1 Face=\"Arial\">Comment</Font><HR></th>"});
}
// Builds the expected broker cell for the source cell "c<n>".
QString BrokerCell(int n)
{
    return Cell("<TD ALIGN=\"LEFT\"><FONT color=#484848 size=-1 Face=\"Arial\">", QStringLiteral("c%1").arg(n), "</FONT></td>");
}

// A reply as the sheet tests keep it: the analyst sheets show its rows.
QString SheetPage(const char* name)
{
    // A fixture that cannot be opened gives a null string, so that case writes no cache file and
    // the summary sees the file as missing.
    QFile f(QStringLiteral(BRIX_FIXTURES "/sheets/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The list is a function-local static, so INSTANTIATE_TEST_SUITE_P can take both its range and its
// test names from the same list, which is built on first use.
const std::vector<Case>& Cases()
{
    // From the cases: the split row loses its seventh cell. Only an upper-case "</TABLE>" ends the
    // split table, while a lower-case one gives no data. A history comment containing "About"
    // turns the section into no data, even past 40,000 characters. Momentum needs "MORE" before
    // its cells, takes the first four cells, and gives no data when there are three cells or when
    // the words "No data" appear.
    static const std::vector<Case> cases = {
        {"SplitRowsFromTheFourth", "Split", CacheSuffix::SP,
         Reply + QStringLiteral("If Splits") + SplitRows
             + QStringLiteral("<TR><TD>Split</TD><td>2-1</td><td>a</td><td>b</td><td>c</td><td>d</td><td>seventh</td></TR></Table>"),
         SplitHeading() + EmptyRow + EmptyRow + EmptyRow + QStringLiteral("<tr>") + CrLf + SplitCell("Split") + SplitCell("2-1")
             + SplitCell("a") + SplitCell("b") + SplitCell("c")
             + Cell("<TD ALIGN=\"CENTER\" WIDTH=\"10%\"><FONT color=#484848 size=-1 Face=\"Arial\">", QStringLiteral("d"), "</FONT></td>")
             + QStringLiteral("</tr>") + CrLf},
        {"SplitUpperCaseEnd", "Split", CacheSuffix::SP, QStringLiteral("If Splits") + SplitRows + QStringLiteral("</TABLE>"),
         SplitHeading() + EmptyRow + EmptyRow + EmptyRow},
        {"SplitLowerCaseEndIsNoData", "Split", CacheSuffix::SP, QStringLiteral("If Splits") + SplitRows + QStringLiteral("</table>"), Small},
        {"SplitMissingFile", "Split", CacheSuffix::SP, QString(), Small},
        {"UpgradesDropTheSiteName", "UPH", CacheSuffix::UPH, HistoryPage("If Upgrades", "End Upgrades", UpgradeRows),
         HistoryHeading() + HistoryRow("Upgrade", "Big Bank", "to Buy &amp; hold")},
        {"UpgradesWithoutRowsAreEmpty", "UPH", CacheSuffix::UPH, HistoryPage("If Upgrades", "End Upgrades", {}), QString()},
        {"UpgradesAboutIsNoData", "UPH", CacheSuffix::UPH,
         HistoryPage("If Upgrades", "End Upgrades", QStringLiteral("<tr><td>Up</td><td>B</td><td>About time</td></tr>")), Small},
        {"UpgradesNeedTheTimeStamp", "UPH", CacheSuffix::UPH,
         Reply + QStringLiteral("If Upgrades <table><tr><td>Comments</td></tr></table> End Upgrades"), Small},
        {"DowngradesPastLongReply", "DNH", CacheSuffix::DNH,
         QString(40000, u' ') + HistoryPage("If Downgrades", "End Downgrades", UpgradeRows),
         HistoryHeading() + HistoryRow("Upgrade", "Big Bank", "to Buy &amp; hold")},
        {"DowngradesAboutPastLongCut", "DNH", CacheSuffix::DNH,
         HistoryPage("If Downgrades", "End Downgrades",
                     QStringLiteral("<tr><td>Down</td><td>B</td><td>") + QString(40000, u'x') + QStringLiteral(" About</td></tr>")),
         Small},
        // Replies whose heading says "Comment" and that have no "MORE" link: the summary shows
        // the rows the sheets show.
        {"UpgradesTheSheetShows", "UPH", CacheSuffix::UPH, SheetPage("uph.html"),
         HistoryHeading() + HistoryRow("01/08/26", "Alpha Securities", "Upgraded to Buy from Hold")
             + HistoryRow("11/19/25", "Beta Capital", "Upgraded to Outperform")},
        {"DowngradesTheSheetShows", "DNH", CacheSuffix::DNH, SheetPage("dnh.html"),
         HistoryHeading() + HistoryRow("12/02/25", "Gamma Partners", "Downgraded to Neutral")
             + HistoryRow("09/14/25", "Delta Research", "Downgraded to Hold from Buy")},
        {"HistoryWithoutCommentsAndFewHeadingRowsIsEmpty", "UPH", CacheSuffix::UPH,
         Reply + QStringLiteral("If Upgrades TimeStamp x End TimeStamp <table><tr><td>a</td></tr></table> End Upgrades"),
         QString()},
        {"MomentumTheSheetShows", "NMR", CacheSuffix::MR, SheetPage("mr.html"),
         MomentumRow("Momentum rating: 4 of 5", false) + MomentumRow("Analysts covering: 14", false)
             + MomentumRow("Up from 11 ninety days ago", false) + MomentumRow("rank: 212 of 4,800", true)},
        {"MomentumWithoutLinkOrTableIsNoData", "NMR", CacheSuffix::MR,
         QStringLiteral("If Momentum <td>a</td><td>b</td><td>c</td><td>d</td> End Buy"), Small},
        {"MomentumFirstFourCells", "NMR", CacheSuffix::MR,
         Reply + QStringLiteral("MORE early If Momentum x MORE <table><tr><td>Short</td><td>Mid</td></tr>"
                                "<tr><td>Long</td><td>rozuza Buy</td><td>fifth</td></tr></table> End Buy"),
         MomentumRow("Short", false) + MomentumRow("Mid", false) + MomentumRow("Long", false) + MomentumRow("Buy", true)},
        {"MomentumThreeCellsIsNoData", "NMR", CacheSuffix::MR,
         QStringLiteral("If Momentum MORE <td>a</td><td>b</td><td>c</td> End Buy"), Small},
        {"MomentumNoDataWords", "NMR", CacheSuffix::MR,
         QStringLiteral("If Momentum MORE <td>No data</td><td>b</td><td>c</td><td>d</td> End Buy"), Small},
        {"BrokerEightCellsHeadingAlone", "BRP", CacheSuffix::BRP, BrokerPage(8), BrokerHeading() + EmptyRow + EmptyRow},
        {"BrokerGroupsOfThreeFromTheThird", "BRP", CacheSuffix::BRP, BrokerPage(11),
         BrokerHeading() + EmptyRow + EmptyRow + QStringLiteral("<tr>") + CrLf + BrokerCell(7) + BrokerCell(8) + BrokerCell(9)
             + QStringLiteral("</tr>") + CrLf},
        {"BrokerTwoCellsNothing", "BRP", CacheSuffix::BRP, BrokerPage(2), QString()},
        {"BrokerMissingFile", "BRP", CacheSuffix::BRP, QString(), Small},
    };
    return cases;
}

// Adds the case index as a parameter on top of the SummaryHome fixture.
class SummaryAnalyst : public SummaryHome, public ::testing::WithParamInterface<int>
{
};

TEST_P(SummaryAnalyst, Body)
{
    const Case& c = Cases()[size_t(GetParam())];
    // A null page writes nothing, which is what the missing-file cases need. An empty but non-null
    // page would still write a file.
    if (!c.page.isNull())
        WriteCache(c.suffix, c.page);
    // The Summery is built after the cache is written, so the section reads this case's file.
    Summery s;
    // Section looks up one section's generated body by the same key the case names, such as "UPH"
    // or "BRP".
    EXPECT_TRUE(SameText(SummeryProbe::Section(s, QLatin1String(c.section)), c.body));
}

// Generates one test per entry in Cases(), named after the case rather than its index, so a
// failure names the case.
INSTANTIATE_TEST_SUITE_P(Cases, SummaryAnalyst, ::testing::Range(0, int(Cases().size())),
                         [](const auto& info) { return std::string(Cases()[size_t(info.param)].name); });

// ---- option chains ----
const QString ChainHead = Reply + QStringLiteral("Calls,Last Sale,Net,Bid,Ask,Vol,Open Int,Puts,Last Sale,Net,Bid,Ask,Vol,Open Int");

// The heading ends with an open "<TR>" that the first data row continues. That is why CallCells
// begins with a cell, and each later row is preceded by "<tr>\r\n" in the test.
QString CallsHeading()
{
    QString h = QStringLiteral("<TR><TH ALIGN=\"CENTER\" WIDTH=\"25%\" HEIGHT=\"26\"><Font Face=\"Arial\" Size=-1>Calls</Font><hr></th>") + CrLf;
    for (const char* n : {"Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int"})
        h += QStringLiteral("<TH ALIGN=\"CENTER\" WIDTH=\"12%\" HEIGHT=\"26\"><Font Face=\"Arial\" Size=-1>") + QLatin1String(n)
            + QStringLiteral("</Font><hr></th>") + CrLf;
    return h + QStringLiteral("</TR>") + CrLf + QStringLiteral("<TR>");
}
// This differs from the calls heading in the "<HR>" spelling and in the missing HEIGHT on the six
// value headings.
QString PutsHeading()
{
    QString h = QStringLiteral("<TR><TH ALIGN=\"CENTER\" WIDTH=\"25%\" HEIGHT=\"26\"><Font Face=\"Arial\" Size=-1>Puts</Font><HR></th>") + CrLf;
    for (const char* n : {"Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int"})
        h += QStringLiteral("<TH ALIGN=\"CENTER\" WIDTH=\"12%\"><Font Face=\"Arial\" Size=-1>") + QLatin1String(n)
            + QStringLiteral("</Font><HR></th>") + CrLf;
    return h + QStringLiteral("</TR>") + CrLf + QStringLiteral("<TR>");
}
// Builds the expected link to the options exchange. The ticker is passed in already
// percent-encoded, the form the summary must write.
QString OptionUrl(const char* encodedTicker)
{
    return HostUrlText(Host::OptionsExchange, QStringLiteral("/cgi-bin/cboeget.exe?TICKER=") + QLatin1String(encodedTicker));
}
// Builds the label cell, whose link goes to the ticker, then one right-aligned value cell per
// value, then "</tr>".
QString CallCells(const QString& text, const char* ticker, std::initializer_list<const char*> values)
{
    QString row = QStringLiteral("<Td Align=\"Left\" Width=\"25%\"><Font color=#484848 size=-1 Face=\"Arial\"><a href=\"")
        + OptionUrl(ticker) + QStringLiteral("\">") + text + QStringLiteral("</a></FONT></td>") + CrLf;
    for (const char* v : values)
        row += Cell("<Td Align=\"Right\" Width=\"12%\"><Font color=#484848 size=-1 Face=\"Arial\">", QLatin1String(v), "</Font></td>");
    return row + QStringLiteral("</tr>") + CrLf;
}
// The puts label cell is narrower than the calls one and has no font face, and the same holds for
// the puts value cells.
QString PutCells(const QString& text, const char* ticker, std::initializer_list<const char*> values)
{
    QString row = QStringLiteral("<Td Align=\"Left\" Width=\"12%\"><Font color=#484848 size=-1><a href=\"") + OptionUrl(ticker)
        + QStringLiteral("\">") + text + QStringLiteral("</a></Font></td>") + CrLf;
    for (const char* v : values)
        row += Cell("<Td Align=\"Right\" Width=\"12%\"><Font color=#484848 size=-1>", QLatin1String(v), "</Font></td>");
    return row + QStringLiteral("</tr>") + CrLf;
}

// Traced from the expectation: the ticker is the text in the parentheses, trimmed, so "Y1 "
// becomes "Y1" and "(R))" gives "R". Call labels keep the CR LF that starts their line; put labels
// do not. The "Seven" line has no puts half, so the puts side gets an empty row. The last line,
// which lacks its CR LF, appears nowhere. The injected label is escaped as text and
// percent-encoded in the link.
TEST_F(SummaryHome, OptionChainsCallsAndPuts)
{
    WriteCache(CacheSuffix::OP, ChainHead + QStringLiteral("\r\nXYZ Jan 10 (X1),1,2,3,4,5,6,XYZ Jan 10 (Y1 ),7,8,9,10,11,12,\r\n"
                                                           "Seven (Z1),1,2,3,4,5,6,\r\n"
                                                           "A (Q\"><script>),1,2,3,4,5,6,P (R)),7,8,9,10,11,12\r\n"
                                                           "Last line without its end,1,2,3,4,5,6,"));
    Summery s;
    EXPECT_TRUE(SameText(s.S_Calls(),
                         CallsHeading() + CallCells(QStringLiteral("\r\nXYZ Jan 10 (X1)"), "X1", {"1", "2", "3", "4", "5", "6"})
                             + QStringLiteral("<tr>\r\n") + CallCells(QStringLiteral("\r\nSeven (Z1)"), "Z1", {"1", "2", "3", "4", "5", "6"})
                             + QStringLiteral("<tr>\r\n")
                             + CallCells(QStringLiteral("\r\nA (Q&quot;&gt;&lt;script&gt;)"), "Q%22%3E%3Cscript%3E",
                                         {"1", "2", "3", "4", "5", "6"})));
    // "P (R))" keeps only five values, because "12" is followed by CR LF rather than a comma.
    EXPECT_TRUE(SameText(s.S_Puts(),
                         PutsHeading() + PutCells(QStringLiteral("XYZ Jan 10 (Y1 )"), "Y1", {"7", "8", "9", "10", "11", "12"})
                             + QStringLiteral("<tr>\r\n</tr>\r\n<tr>\r\n") + PutCells(QStringLiteral("P (R))"), "R", {"7", "8", "9", "10", "11"})));
}

TEST_F(SummaryHome, OptionChainsEdges)
{
    Summery s;
    // With no file, the calls section is an empty string, not the "No Data Available." text.
    EXPECT_EQ(s.S_Calls(), QString()) << "no file: an empty table";
    // An opening parenthesis with no closing one makes the whole section the bare text, without
    // font tags.
    WriteCache(CacheSuffix::OP, QStringLiteral("Open Int\r\nBad (X1,1,2,\r\n"));
    EXPECT_EQ(s.S_Calls(), QStringLiteral("No Data Available.")) << "bracket without its end";
    // Without "Puts" in the heading, the rows start after the first "Int". With no "(", the ticker
    // is the label from its start up to ")": "\r\nNo bracket" becomes "%0D%0ANo%20bracket".
    WriteCache(CacheSuffix::OP, QStringLiteral("Open Int\r\nNo bracket) here,1,\r\n"));
    EXPECT_TRUE(SameText(s.S_Calls(), CallsHeading()
                                          + QStringLiteral("<Td Align=\"Left\" Width=\"25%\"><Font color=#484848 size=-1 Face=\"Arial\"><a href=\"")
                                          + OptionUrl("%0D%0ANo%20bracket") + QStringLiteral("\">\r\nNo bracket) here</a></FONT></td>\r\n")
                                          + Cell("<Td Align=\"Right\" Width=\"12%\"><Font color=#484848 size=-1 Face=\"Arial\">",
                                                 QStringLiteral("1"), "</Font></td>")
                                          + QStringLiteral("</tr>\r\n")))
        << "without Puts the rows follow the first Int";
}

TEST_F(SummaryHome, OptionChainsAskBeforeLongData)
{
    // "Int" ends the heading; the data part is what follows its "I".
    const auto chain = [](qsizetype dataLength) {
        // The data part starts at the "nt" that follows the heading's "I", so the padding below
        // makes the data exactly `dataLength` characters.
        QString data = QStringLiteral("nt\r\nA (X1),1,2,3,4,5,6,\r\n");
        return QStringLiteral("Puts Open I") + data + QString(dataLength - data.size(), u' ');
    };
    // MsgBoxScript records every message box shown and answers from the queue of answers.
    MsgBoxScript script;
    WriteCache(CacheSuffix::OP, chain(30000));
    Summery s;
    EXPECT_FALSE(s.S_Calls().isEmpty());
    // At 30,000 data characters the section is built without asking anything.
    EXPECT_TRUE(script.Calls().isEmpty()) << "30,000 characters: no question";

    // The same Summery `s` reacts to this rewrite, so each section reads the cache file when it is
    // asked for, not when `s` is constructed.
    WriteCache(CacheSuffix::OP, chain(30001));
    // The answer has to be queued before the call that shows the box.
    script.QueueAnswer(vbCancel);
    EXPECT_EQ(s.S_Puts(), QString()) << "Cancel skips the section";
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral("To many records"));
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("There is to many records, and it might take time.\r\n(Up to 5 minuets)\r\n"
                                                       "Click Cancel to skip on Puts section, or OK to continue"));
    EXPECT_EQ(script.Calls()[0].buttons, vbOKCancel | vbInformation);
    script.QueueAnswer(vbOK);
    // After OK, the section is built as usual, starting with the calls heading.
    EXPECT_TRUE(s.S_Calls().startsWith(CallsHeading())) << "OK goes on";
}

} // namespace
