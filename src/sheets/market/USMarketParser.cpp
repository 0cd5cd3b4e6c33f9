// The U.S. market page parser: label, then six cells, the 2nd to 5th of which are the
// index's time, last trade, change and percent change.
#include "sheets/market/USMarketParser.h"

#include "core/TextHelpers.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AnsiText.h"
#include "platform/files/CacheNames.h"
#include "sheets/market/USIndexList.h"
#include "stocks/StockFiles.h"

#include <optional>

namespace {

struct Cell
{
    qsizetype end = 0; // index of its "</TD>"
    QString text;
};

// The cell whose "<TD" is the first at or after `from` (0-based); nullopt when there is
// no such "<TD" or it has no "</TD>".
std::optional<Cell> NextCell(const QString& page, qsizetype from)
{
    const qsizetype open = page.indexOf(QLatin1String("<TD"), from, Qt::CaseSensitive);
    if (open < 0)
        return std::nullopt;
    const qsizetype close = page.indexOf(QLatin1String("</TD>"), open, Qt::CaseSensitive);
    if (close < 0)
        return std::nullopt;
    // "&amp;" is read as "&", as every other sheet reads its cells.
    return Cell{close, StripTags(page.mid(open, close - open), false, true, false)};
}

} // namespace

USMarketTable ParseUSPage(const QString& page, USMarketTable table)
{
    qsizetype running = 0;
    for (const USIndexEntry& e : USIndexList()) {
        if (!e.symbol)
            continue;
        const qsizetype label = page.indexOf(QLatin1String(e.text), running, Qt::CaseSensitive);
        if (label < 0)
            continue;
        // All six cells or nothing: a row the page does not complete stays as it was.
        Cell cells[6];
        qsizetype from = label;
        bool complete = true;
        for (Cell& cell : cells) {
            const std::optional<Cell> next = NextCell(page, from);
            if (!next) {
                complete = false;
                break;
            }
            cell = *next;
            from = next->end;
        }
        if (!complete)
            continue;
        MarketRowRecord& row = table[size_t(e.tableRow)];
        row.Time = cells[1].text;
        row.LastTrade = cells[2].text;
        row.Change = cells[3].text;
        row.PctChange = cells[4].text;
        running = cells[5].end;
    }
    return table;
}

QString JoinTextLines(const QString& text)
{
    // A line ends with CR or CR LF; a line feed on its own belongs to the line.
    QString joined = text;
    joined.remove(QStringLiteral("\r\n"));
    joined.remove(QLatin1Char('\r'));
    return joined;
}

void Parse_US()
{
    const QString path = CachePath(QString::fromLatin1(CacheName::US));
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes)
        return; // no page (or no file in its place): US.dat stays as it is
    const QString page = JoinTextLines(DecodeAnsi(*bytes));
    DoEvents();

    // The table is parsed whole on a copy of the stored one and put back at the end,
    // so nothing that ran during the yield is mixed into it.
    ReadUSMarket();
    USMarket = ParseUSPage(page, USMarket);
    SaveUSMarket();
}
