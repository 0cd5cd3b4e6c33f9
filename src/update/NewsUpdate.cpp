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
#include "stocks/StockRecords.h"

namespace {

// The page as the extractor reads it: lines joined, the html part kept,
// letter cases of the tags it cuts at made one, blanks thinned.
QString PrepareNewsPage(QString text)
{
    text.replace(QStringLiteral("HTML"), QStringLiteral("html"));
    text.replace(QStringLiteral("Html"), QStringLiteral("html"));
    const qsizetype from = text.indexOf(QStringLiteral("<html>"));
    if (from < 0)
        return QString();
    const qsizetype to = text.indexOf(QStringLiteral("</html>"), from);
    if (to < 0)
        return QString();
    text = text.mid(from, to - from);
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\n'));
    text.replace(QStringLiteral("  "), QString());
    static const char* const pairs[][2] = {
        {"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"},
        {"TD", "td"}, {"Td", "td"}, {"TH", "td"}, {"Th", "td"},
    };
    for (const auto& p : pairs)
        text.replace(QLatin1String(p[0]), QLatin1String(p[1]));
    text.remove(QStringLiteral("&#187;"));
    text.replace(QStringLiteral(" - <i>"), QStringLiteral("</td><td>"));
    return text;
}

// The row text of one table row; nullopt when a cell is not closed.
std::optional<QString> RowText(const QString& row)
{
    QString out;
    qsizetype pos = 0;
    int cell = 0;
    for (qsizetype steps = 0; steps <= row.size(); ++steps) {
        const qsizetype td = row.indexOf(QStringLiteral("<td"), pos);
        if (td < 0)
            return out;
        const qsizetype tdEnd = row.indexOf(QStringLiteral("</td>"), td);
        if (tdEnd < 0)
            return std::nullopt;
        const QString text = row.mid(td, tdEnd - td);
        if (cell == 4) {
            const QString link = StripTags(text, false, true, true);
            if (!link.isEmpty())
                out += QStringLiteral(" #") + link + QLatin1Char('#');
        }
        out += QLatin1Char(' ') + TrimBlanks(StripTags(text, false, true, false));
        ++cell;
        pos = tdEnd;
    }
    return out;
}

} // namespace

QStringList NewsHeadlineLines(const QString& page)
{
    QStringList lines;
    const QString text = PrepareNewsPage(page);
    const qsizetype recent = text.indexOf(QStringLiteral("Recent News"));
    const qsizetype first = text.indexOf(QStringLiteral("<table"), recent + 1);
    if (first < 0)
        return lines;
    const qsizetype second = text.indexOf(QStringLiteral("<table"), first + 1);
    if (second < 0)
        return lines;
    const qsizetype end = text.indexOf(QStringLiteral("</table>"), second);
    if (end < 0)
        return lines;
    const QString table = text.mid(second, end - second);

    qsizetype pos = 0;
    for (qsizetype steps = 0; steps <= table.size(); ++steps) {
        const qsizetype tr = table.indexOf(QStringLiteral("<tr"), pos);
        if (tr < 0)
            break;
        const qsizetype trEnd = table.indexOf(QStringLiteral("</tr>"), tr);
        if (trEnd < 0)
            break;
        const std::optional<QString> row = RowText(table.mid(tr, trEnd - tr));
        if (!row)
            break;
        lines.append(QLatin1Char('"') + *row + QStringLiteral(";\""));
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
