// The sections cut from the analyst-data site's replies: split history, upgrades and
// downgrades, momentum rating and broker reports. The replies are whole HTTP answers; only
// the text between the site's own markers is read.
#include "reports/Summery.h"

#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "reports/HtmlText.h"
#include "reports/SummeryRows.h"
#include "sheets/stock/SheetText.h"
#include "sheets/stock/SheetWalk.h"

namespace {

using Sheet::Find;
using Sheet::Require;
using Sheet::ReplaceChain;
using Sheet::Take;
using Summary::Cell;
using Summary::RowStyle;
using Summary::WriteRows;

// Ends every heading cell, row tag and data row written here, so the page keeps CR LF line breaks.
const QString CrLf = QStringLiteral("\r\n");

// All five analyst sections read their own cache suffix, give the small no-data text when a marker
// is missing, and yield to pending events once the reply is read.
const Summary::SectionSource Split = {"Processing stock split history report, please wait..", CacheSuffix::SP, true, true};
const Summary::SectionSource Upgrades = {"Processing stock Upgrades history report, please wait..", CacheSuffix::UPH, true, true};
const Summary::SectionSource Downgrades = {"Processing stock downgrades report, please wait..", CacheSuffix::DNH, true, true};
const Summary::SectionSource Momentum = {"Processing Momentum report, please wait..", CacheSuffix::MR, true, true};
const Summary::SectionSource Broker = {"Processing Broker report, please wait..", CacheSuffix::BRP, true, true};

// The end marker is searched only from the start marker on, so an end marker standing earlier in
// the reply is passed over.
QString Cut(const QString& page, const char* start, const char* end)
{
    const qsizetype from = Require(page, QLatin1String(start));
    return Take(page, from, Require(page, QLatin1String(end), from));
}

// The time stamp must be there, though it is not shown; returns where it ends.
qsizetype TimeStampEnd(const QString& cut)
{
    // The closing stamp is searched from where the opening one is found, so the two must stand in
    // that order.
    return Require(cut, QStringLiteral("End TimeStamp"), Require(cut, QStringLiteral("TimeStamp")));
}

// The cells are fixed markup and go in unescaped, each on its own line; the row opens with an
// upper-case TR and closes with a lower-case one.
QString HeaderRow(std::initializer_list<const char*> cells)
{
    QString row = QStringLiteral("<TR>");
    for (const char* c : cells)
        row += QLatin1String(c) + CrLf;
    return row + QStringLiteral("</TR>") + CrLf;
}

// Pairs the heading with the lower-case row tags, each followed by CR LF, that WriteRows is given
// for the data rows.
RowStyle DataRows(const QString& heading)
{
    return RowStyle{heading, QStringLiteral("<tr>") + CrLf, QStringLiteral("<tr>") + CrLf, QStringLiteral("</tr>") + CrLf};
}

// The rows of a history table: those after its "Comments" heading. A reply whose heading
// words that column otherwise is read as the history sheet reads it: the table after the
// time stamp, less its first three rows (the site's headings).
QString HistoryTable(const QString& cut, const char* tableEnd)
{
    const qsizetype stampEnd = TimeStampEnd(cut);
    qsizetype from = Find(cut, QStringLiteral("Comments"), stampEnd);
    // Find gives 0 when no "Comments" heading follows the stamp, which sends the search to the
    // fallback below.
    if (from == 0) {
        from = Require(cut, QStringLiteral("<table"), stampEnd);
        // Each pass moves from to the end of the next row. With fewer than three rows a search
        // gives 0, the loop stops and the section is empty: a table of two rows leaves from at 0
        // on the third pass.
        for (int headingRow = 0; headingRow < 3 && from != 0; ++headingRow) {
            const qsizetype row = Find(cut, QStringLiteral("<tr"), from);
            from = row == 0 ? 0 : Find(cut, QStringLiteral("</tr>"), row);
        }
        if (from == 0)
            return {};
    }
    // The rows run to the caller's table end tag, searched from the start found above.
    return Take(cut, from, Require(cut, QLatin1String(tableEnd), from));
}

// Upgrades and downgrades: type (bold), broker, comments, below the "Comments" heading.
QString History(const QString& page, const char* start, const char* end, const char* tableEnd,
                const QString& noData)
{
    // Tag names are lowered in each spelling the reply may use, so the searches for "table", "tr"
    // and "td" match; tabs become blanks and both spellings of "Rozuza" are dropped.
    const QString cut = ReplaceChain(Cut(page, start, end),
                                     {{"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"}, {"\t", " "},
                                      {"TD", "td"}, {"Td", "td"}, {"Rozuza", ""}, {"rozuza", ""}});
    const QString table = HistoryTable(cut, tableEnd);
    // A table holding "About" is taken as the site's no-data reply, and the caller's no-data text
    // replaces the rows.
    if (table.contains(QLatin1String("About")))
        return noData;
    const QString heading = HeaderRow({"<TH ALIGN=\"LEFT\" WIDTH=\"20%\" HEIGHT=\"26\"><Font size=-1 Face=\"Arial\">Type</Font><HR></th>",
                                       "<TH ALIGN=\"LEFT\" WIDTH=\"30%\"><Font size=-1 Face=\"Arial\">Broker</Font><HR></th>",
                                       "<TH ALIGN=\"LEFT\" WIDTH=\"50%\"><Font size=-1 Face=\"Arial\">Comments</Font><HR></th>"});
    // Every row is kept, since the table already starts below the headings; the first column is
    // bold, the next two plain, and any further column is dropped.
    return WriteRows(table, DataRows(heading), [](int, int column, const QString& value) -> QString {
        if (column == 0)
            return Cell("<TD><FONT color=#484848 size=-1 Face=\"Arial\"><B>", value, "</B></FONT></td>");
        if (column <= 2)
            return Cell("<TD><FONT color=#484848 size=-1 Face=\"Arial\">", value, "</FONT></td>");
        return {};
    });
}

} // namespace

QString Summery::S_Split()
{
    return Summary::RunSection(ShowProgress, Split, [](const QString& page) {
        const qsizetype from = Require(page, QStringLiteral("If Splits"));
        // The closing tag is tried as "</Table>" first; Find's 0 is what sends the search to
        // "</TABLE>".
        qsizetype to = Find(page, QStringLiteral("</Table>"), from);
        if (to == 0)
            to = Require(page, QStringLiteral("</TABLE>"), from);
        const QString cut = ReplaceChain(Take(page, from, to),
                                         {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"Tr", "tr"}});
        QStringList cells;
        // Type plus these five names gives six heading columns of 16.6% each, about 100% in all.
        for (const char* name : {"Amount", "Ex-Date", "Rec-Date", "Pay-Date", "An-Date"})
            cells << QStringLiteral("<TH ALIGN=\"CENTER\" WIDTH=\"16.6%\"><Font Size=-1 Face=\"Arial\">") + QLatin1String(name)
                    + QStringLiteral("</Font><HR></th>");
        QString heading = QStringLiteral("<TR><TH ALIGN=\"CENTER\" WIDTH=\"16.6%\" HEIGHT=\"26\"><Font Size=-1 Face=\"Arial\">Type</Font><HR></th>")
            + CrLf;
        for (const QString& c : cells)
            heading += c + CrLf;
        heading += QStringLiteral("</TR>") + CrLf;
        // The first three rows of the cut are the site's own headings.
        return WriteRows(cut, DataRows(heading), [](int row, int column, const QString& value) -> QString {
            if (row < 3 || column > 5)
                return {};
            // Column 5, under An-Date, alone carries a 10% width; columns 0 to 4 only centre their
            // text.
            if (column == 5)
                return Cell("<TD ALIGN=\"CENTER\" WIDTH=\"10%\"><FONT color=#484848 size=-1 Face=\"Arial\">", value, "</FONT></td>");
            return Cell("<TD ALIGN=\"CENTER\"><FONT color=#484848 size=-1 Face=\"Arial\">", value, "</FONT></td>");
        });
    });
}

QString Summery::S_UPH()
{
    return Summary::RunSection(ShowProgress, Upgrades, [](const QString& page) {
        // Upgrades end their table at "</table", without the closing bracket, and show the small
        // no-data text for an "About" reply.
        return History(page, "If Upgrades", "End Upgrades", "</table", Summary::NoDataSmall());
    });
}

QString Summery::S_DNH()
{
    return Summary::RunSection(ShowProgress, Downgrades, [](const QString& page) {
        return History(page, "If Downgrades", "End Downgrades", "</table>", Summary::NoDataSmall());
    });
}

QString Summery::S_NMR()
{
    return Summary::RunSection(ShowProgress, Momentum, [](const QString& page) {
        // A reply without "If Momentum" gives 0 here, so the next search starts at position 1, the
        // whole reply.
        const qsizetype momentum = Find(page, QStringLiteral("If Momentum"));
        qsizetype from = Find(page, QStringLiteral("MORE"), momentum + 1);
        // A reply without the "MORE" link: the rating table itself, where the momentum
        // sheet finds it.
        if (from == 0)
            from = Require(page, QStringLiteral("bgcolor=\"#cccc99\""), momentum + 1);
        // The cut runs from the link or table start to "End Buy"; only cell tags are lowered, as
        // the walk below looks for "<td" and "</td>".
        const QString cut = ReplaceChain(Take(page, from, Require(page, QStringLiteral("End Buy"), from)),
                                         {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"Rozuza", ""}, {"rozuza", ""}});
        // Either phrase means the site has no rating for the stock.
        if (cut.contains(QLatin1String("About")) || cut.contains(QLatin1String("No data")))
            return Summary::NoDataSmall();
        // The first four cells, rows aside: three ratings and the overall one in bold.
        QString body;
        // Each pass searches from the previous cell's end tag, so the four cells are taken in
        // order; if fewer than four follow, the missing tag ends the section as the frame's
        // no-data case.
        qsizetype at = 1;
        for (int i = 0; i < 4; ++i) {
            const qsizetype cell = Require(cut, QStringLiteral("<td"), at);
            at = Require(cut, QStringLiteral("</td>"), cell);
            // The value is escaped so the reply's text cannot add markup to the page.
            const QString text = HtmlEscape(Sheet::CellValue(Take(cut, cell, at)));
            if (i < 3)
                body += QStringLiteral("<TR><TD ALIGN=\"CENTER\"><FONT size=-1>") + text + QStringLiteral("</FONT></TD></tr>") + CrLf;
            else
                body += QStringLiteral("<TR><TD ALIGN=\"CENTER\"><FONT><B>") + text + QStringLiteral("</B></FONT></TD></tr>") + CrLf;
        }
        return body;
    });
}

QString Summery::S_BRP()
{
    return Summary::RunSection(ShowProgress, Broker, [](const QString& page) {
        const QString cut = ReplaceChain(Cut(page, "If Broker", "End Broker"),
                                         {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TABLE", "table"}, {"Table", "table"},
                                          {"Rozuza", ""}, {"rozuza", ""}});
        const qsizetype stamp = TimeStampEnd(cut);
        // The broker table is the first "<table" after the time stamp; without one the row search
        // starts at position 1, and the cut begins at the closing tag of the first row found.
        const qsizetype table = Find(cut, QStringLiteral("<table"), stamp);
        const qsizetype from = Require(cut, QStringLiteral("</tr"), table == 0 ? 1 : table + 1);
        // The cut ends at "</table>", searched from that row end.
        const QString tableCut = Take(cut, from, Require(cut, QStringLiteral("</table>"), from));
        if (tableCut.contains(QLatin1String("About")))
            return Summary::NoDataSmall();
        const QString heading = HeaderRow({"<TH ALIGN=\"LEFT\" WIDTH=\"10%\" HEIGHT=\"26\"><Font size=-1 Face=\"Arial\">Date</Font><HR></th>",
                                           "<TH ALIGN=\"LEFT\" WIDTH=\"20%\"><Font size=-1 Face=\"Arial\">Broker</Font><HR></th>",
                                           "<TH ALIGN=\"LEFT\" WIDTH=\"75%\"><Font size=-1 Face=\"Arial\">Comment</Font><HR></th>"});
        // Cells in groups of three, rows aside; the first two groups are the site's headings.
        QString body;
        QString group;
        int inGroup = 0;
        int groups = 0;
        // Cells are counted, not matched to rows, so a group may span two rows of the site's
        // table; cells left after the last full group of three are dropped, and a table of fewer
        // than three cells gets no heading.
        Sheet::WalkElements(tableCut, QStringLiteral("<td"), QStringLiteral("</td>"), [&](const QString& cell) {
            // The first two groups add no cells, yet each still closes an empty row.
            if (groups >= 2)
                group += Cell("<TD ALIGN=\"LEFT\"><FONT color=#484848 size=-1 Face=\"Arial\">", Sheet::CellValue(cell), "</FONT></td>");
            if (++inGroup == 3) {
                body += (groups == 0 ? heading : QString()) + QStringLiteral("<tr>") + CrLf + group + QStringLiteral("</tr>") + CrLf;
                group.clear();
                inGroup = 0;
                ++groups;
            }
            // Yields to pending events after every cell, whether it completes a group or not.
            DoEvents();
        });
        return body;
    });
}
