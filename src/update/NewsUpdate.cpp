// The news task: fetch each stock's quote page and cut its "Recent News"
// table into the stock's headline file, one quoted line per table row.
#include "UpdateTasks.h"


#include "core/FileNotSaved.h"
#include "core/MainHost.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "DownloadPage.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AnsiText.h"
#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "platform/runtime/TextScan.h"
#include "platform/SymbolPath.h"
#include "stocks/StockRecords.h"
#include "TaskText.h"

namespace {

// The html part of the page as the extractor reads it: lines joined, blanks thinned, the
// source after a dash made a cell of its own. Headline words keep their letters.
QString PrepareNewsPage(QString text)
{
    const qsizetype from = TextScan::FindNoCase(text, u"<html>");
    if (from < 0)
        return QString();
    const qsizetype to = TextScan::FindNoCase(text, u"</html>", from);
    if (to < 0)
        return QString();
    // Cut in place: a page handed over is not copied.
    text.truncate(to);
    text.remove(0, from);
    TextScan::RemoveChars(text, u'\t', u'\n');
    static const TextScan::Pair chain[] = {
        {u"  ", u""},
        {u"&#187;", u""},
        {u" - <i>", u"</td><td>"},
    };
    TextScan::ReplaceChain(text, chain, std::size(chain));
    return text;
}

// The spellings of the tags the extractor cuts at, each read as one: "TH" heading cells
// are read as cells. Other spellings ("tD", "th") are no such tag. The page itself is
// searched: no respelled copy of it is made.
const TextScan::NeedleSet TableOpen{u"<table", u"<Table", u"<TABLE"};
const TextScan::NeedleSet TableClose{u"</table>", u"</Table>", u"</TABLE>"};
const TextScan::NeedleSet RowOpen{u"<tr", u"<Tr", u"<TR"};
// A row is read in one pass: each search stops at the row's end as well.
const TextScan::NeedleSet CellOrRowEnd{u"<td", u"<Td", u"<TD", u"<TH", u"<Th", u"</tr>", u"</Tr>", u"</TR>"};
const TextScan::NeedleSet CellEndOrRowEnd{u"</td>", u"</Td>", u"</TD>", u"</TH>", u"</Th>",
                                          u"</tr>", u"</Tr>", u"</TR>"};

qsizetype FindTag(QStringView text, qsizetype from, const TextScan::NeedleSet& spellings)
{
    return spellings.FindIn(text, from);
}

// True when the tag found at `at` by one of the sets above is the row's end.
bool IsRowEnd(QStringView text, qsizetype at)
{
    return text[at + 1] == u'/' && (text[at + 3] == u'r' || text[at + 3] == u'R');
}

// The headline line of the table row that opens at `tr` ("\"", its cells' texts, ";\""),
// written into `out`. Returns where the row ends ("</tr>"), or -1 when the row, or one of
// its cells within it, is not closed.
qsizetype RowLine(QStringView table, qsizetype tr, QString& out)
{
    out.truncate(0);
    out += QLatin1Char('"');
    qsizetype pos = tr;
    int cell = 0;
    for (qsizetype steps = 0; steps <= table.size(); ++steps) {
        const qsizetype td = FindTag(table, pos, CellOrRowEnd);
        if (td < 0)
            return -1;
        if (IsRowEnd(table, td)) {
            out += QLatin1String(";\"");
            return td;
        }
        const qsizetype tdEnd = FindTag(table, td, CellEndOrRowEnd);
        if (tdEnd < 0 || IsRowEnd(table, tdEnd))
            return -1;
        const QStringView text = table.mid(td, tdEnd - td);
        if (cell == 4) {
            const QString link = LinkAddress(text);
            if (!link.isEmpty()) {
                out += QLatin1String(" #");
                out += link;
                out += QLatin1Char('#');
            }
        }
        out += QLatin1Char(' ');
        AppendVisibleText(text, true, out);
        ++cell;
        pos = tdEnd;
    }
    return -1;
}

} // namespace

QStringList NewsHeadlineLines(QString page)
{
    QStringList lines;
    const QString text = PrepareNewsPage(std::move(page));
    const qsizetype recent = TextScan::Find(text, u"Recent News");
    const qsizetype first = FindTag(text, recent + 1, TableOpen);
    if (first < 0)
        return lines;
    const qsizetype second = FindTag(text, first + 1, TableOpen);
    if (second < 0)
        return lines;
    const qsizetype end = FindTag(text, second, TableClose);
    if (end < 0)
        return lines;
    const QStringView table = QStringView(text).mid(second, end - second);

    // Every line is built in the one buffer and kept as a string of its own size.
    QString line;
    qsizetype pos = 0;
    for (qsizetype steps = 0; steps <= table.size(); ++steps) {
        const qsizetype tr = FindTag(table, pos, RowOpen);
        if (tr < 0)
            break;
        const qsizetype trEnd = RowLine(table, tr, line);
        if (trEnd < 0)
            break;
        lines.append(QString(line.constData(), line.size()));
        pos = trEnd;
    }
    return lines;
}

void Parse_News(const QString& /*symbol*/, const QString& pagePath, const QString& headlinePath)
{
    try {
        if (FileLength(pagePath) < 0)
            return;
        const QStringList lines = NewsHeadlineLines(ReadJoinedLines(pagePath));
        // A page without headlines (a "try again later" page) is not news: the
        // previous headlines stay.
        if (lines.isEmpty())
            return;
        // Written whole and then put in place: the old headlines stay until the new ones are complete.
        FileWriteError error = FileWriteError::None;
        if (WriteAnsiFileAtomic(headlinePath, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), &error)) {
            NoteFileSaved(headlinePath);
        } else {
            // The ticker reads the headlines from the file: the new ones are shown nowhere.
            LogFileNotSaved(error, headlinePath, QStringLiteral("Brixantello"), QStringLiteral("Parse_News"));
            GatherFileNotSaved(headlinePath, error, false);
        }
    } catch (...) {
    }
}

void UpdateNews()
{
    try {
        if (!Host())
            return;
        const bool single = SingleStockMode();
        const int set = CurrentSet;
        const QString page = NewsTempPath();
        for (int row = 0; single || (row < StockCount && row < StockRows); ++row) {
            if (!single && (StopRequested() || CurrentSet != set))
                break;
            const QString symbol = single ? CurrentSymbol : Stocks[row].Symbol;
            const std::optional<QString> headlines = NewsHeadlinePath(symbol);
            if (headlines) {
                EmptyCachePage(page);
                // The headlines are replaced only from a page that arrived whole.
                if (DownloadPage(page, HostUrlText(Host::PortalQuote, QStringLiteral("/q?s=") + UrlSymbol(symbol)),
                                 WithBaseCaption(QStringLiteral("    Getting ") + symbol + QStringLiteral(" Latest News..."))))
                    Parse_News(symbol, page, *headlines);
                DoEvents();
            }
            if (single)
                return;
        }
    } catch (...) {
    }
    RestoreBaseCaption();
}
