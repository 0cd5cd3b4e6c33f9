// The news task: fetch each stock's quote page and cut its "Recent News"
// table into the stock's headline file, one quoted line per table row.
#include "UpdateTasks.h"


#include "DownloadPage.h"
#include "TaskText.h"
#include "core/MainHost.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "platform/AnsiText.h"
#include "platform/CacheNames.h"
#include "platform/DoEvents.h"
#include "platform/Hosts.h"
#include "platform/SymbolPath.h"
#include "platform/TextScan.h"
#include "stocks/StockRecords.h"

namespace {

// The html part of the page as the extractor reads it: lines joined, tag names of the
// tags it cuts at in one spelling, blanks thinned. Headline words keep their letters.
QString PrepareNewsPage(const QString& page)
{
    const qsizetype from = TextScan::FindNoCase(page, u"<html>");
    if (from < 0)
        return QString();
    const qsizetype to = TextScan::FindNoCase(page, u"</html>", from);
    if (to < 0)
        return QString();
    QString text = page.mid(from, to - from);
    TextScan::RemoveChars(text, u'\t', u'\n');
    static const TextScan::Pair chain[] = {
        {u"  ", u""},
        {u"TABLE", u"table"}, {u"Table", u"table"}, {u"TR", u"tr"}, {u"Tr", u"tr"},
        {u"TD", u"td"}, {u"Td", u"td"}, {u"TH", u"td"}, {u"Th", u"td"},
        {u"&#187;", u""},
        {u" - <i>", u"</td><td>"},
    };
    TextScan::ReplaceChainOnTags(text, chain, std::size(chain));
    return text;
}

// The headline line of one table row ("\"", row text, ";\""); nullopt when a cell is not
// closed.
std::optional<QString> RowLine(QStringView row)
{
    QString out;
    out.reserve(row.size() + 8); // the visible text is never longer than the row
    out += QLatin1Char('"');
    qsizetype pos = 0;
    int cell = 0;
    for (qsizetype steps = 0; steps <= row.size(); ++steps) {
        const qsizetype td = TextScan::Find(row, u"<td", pos);
        if (td < 0)
            break;
        const qsizetype tdEnd = TextScan::Find(row, u"</td>", td);
        if (tdEnd < 0)
            return std::nullopt;
        const QStringView text = row.mid(td, tdEnd - td);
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
    out += QLatin1String(";\"");
    return out;
}

} // namespace

QStringList NewsHeadlineLines(const QString& page)
{
    QStringList lines;
    const QString text = PrepareNewsPage(page);
    const qsizetype recent = TextScan::Find(text, u"Recent News");
    const qsizetype first = TextScan::Find(text, u"<table", recent + 1);
    if (first < 0)
        return lines;
    const qsizetype second = TextScan::Find(text, u"<table", first + 1);
    if (second < 0)
        return lines;
    const qsizetype end = TextScan::Find(text, u"</table>", second);
    if (end < 0)
        return lines;
    const QStringView table = QStringView(text).mid(second, end - second);

    qsizetype pos = 0;
    for (qsizetype steps = 0; steps <= table.size(); ++steps) {
        const qsizetype tr = TextScan::Find(table, u"<tr", pos);
        if (tr < 0)
            break;
        const qsizetype trEnd = TextScan::Find(table, u"</tr>", tr);
        if (trEnd < 0)
            break;
        std::optional<QString> line = RowLine(table.mid(tr, trEnd - tr));
        if (!line)
            break;
        lines.append(std::move(*line));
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
        if (lines.isEmpty()) {
            DeleteFileIfExists(headlinePath);
            return;
        }
        // Written whole and then put in place: the old headlines stay until the new ones are complete.
        WriteAnsiFileAtomic(headlinePath, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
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
                DeleteFileIfExists(page);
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
