// The recommendation task: fetch each stock's analyst page, store the average
// recommendation, and move the stock's marker on the strip.
#include "UpdateTasks.h"

#include <QLocale>

#include "core/MainHost.h"
#include "core/SharedState.h"
#include "DownloadPage.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "platform/runtime/TextScan.h"
#include "platform/SymbolPath.h"
#include "stocks/Stock.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "TaskText.h"

// Maps the strip's picture width and a recommendation value to the marker's x position; while it
// is unset, MoveMarkers draws nothing and the value is still stored.
std::function<int(int w, double r)> MarkerXHook;

namespace {

QString RecPagePath()
{
    return CachePath(QString::fromLatin1(CacheName::Rec));
}

void MoveMarkers(const QString& symbol, int w, double r)
{
    MainHost* host = Host();
    if (!host || !MarkerXHook)
        return;
    const int x = MarkerXHook(w, r);
    // Each of the 7 strip lines is checked, and every line showing this symbol gets its marker
    // redrawn at the same x, so a symbol shown on two lines moves on both.
    for (int line = 0; line < 7; ++line) {
        if (host->StripSymbol(line) == symbol)
            host->DrawStripMarker(line, x);
    }
}

// One stock. False ends the task (set changed under the fetch). A save the disk refuses
// does not stop the run: it is logged, and the run's end names the file
// (FilesNotSavedGathering, core/FileNotSaved.h).
bool UpdateRecRow(int row, int w)
{
    // Symbol and set are taken before the fetch, which yields, so the check after it can tell
    // whether the row still belongs to this stock and set.
    const QString symbol = Stocks[row].Symbol;
    const int set = CurrentSet;
    try {
        EmptyCachePage(RecPagePath());
        // A short or unsafe symbol is never put in a URL; the row still counts as done (true), so
        // the loop moves on.
        if (symbol.size() < 2 || !IsSafeSymbol(symbol)) {
            SaveStocks();
            return true;
        }
        DownloadPage(RecPagePath(),
                     HostUrlText(Host::RecommendationSite, QStringLiteral("/cgi-bin/ShowFreeCompRep?") + UrlSymbol(symbol)),
                     WithBaseCaption(QStringLiteral("    Getting ") + symbol + QStringLiteral(" Recommendations. ")));
        if (CurrentSet != set || Stocks[row].Symbol != symbol)
            return false;
        // No page file at all: the row keeps its earlier recommendation and the run goes on.
        if (FileLength(RecPagePath()) < 0)
            return true;
        const std::optional<QString> text = RecommendationText(ReadJoinedLines(RecPagePath()));
        if (!text)
            return true;
        const std::optional<double> value = RecommendationNumber(*text);
        if (!value)
            return true;
        // The record is saved before the markers move, so a failure while drawing, caught below,
        // still leaves the new value on disk.
        Stocks[row].Recommendation = static_cast<float>(*value);
        SaveStocks();
        MoveMarkers(symbol, w, *value);
        SaveStocks();
    } catch (...) {
    }
    return true;
}

} // namespace

// Finds the label, then the first "#0000ee" after it, and takes the text from 8 characters past
// the colour's start up to the next '<'; for "...#0000ee>2.5</b>" that is "2.5". With no '<' after
// it, the rest of the page is taken.
std::optional<QString> RecommendationText(const QString& page)
{
    const qsizetype label = TextScan::Find(page, u"Current Average Recommendation");
    if (label < 0)
        return std::nullopt;
    const qsizetype colour = TextScan::Find(page, u"#0000ee", label);
    if (colour < 0)
        return std::nullopt;
    const qsizetype from = colour + 8;
    // A page that ends within those 8 characters yields no text rather than reading past the end.
    if (from > page.size())
        return std::nullopt;
    const qsizetype to = TextScan::FindChar(page, u'<', from);
    return to < 0 ? page.mid(from) : page.mid(from, to - from);
}

std::optional<double> RecommendationNumber(const QString& text)
{
    // The site writes a point whatever the user's locale.
    bool ok = false;
    // The C locale reads "2.5" as 2.5 for every user, while "2,5" or any extra characters fail and
    // give no value; surrounding spaces are trimmed first.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void UpdateRec()
{
    MainHost* host = Host();
    if (!host)
        return;
    // The width is read once and handed to every row, so all markers of a run use the same scale.
    const int w = host->StripPictureWidth();
    if (SingleStockMode()) {
        const int row = FindStock(CurrentSymbol);
        if (row >= 0 && row < StockRows && !CurrentSymbol.isEmpty())
            UpdateRecRow(row, w);
        return;
    }
    const int set = CurrentSet;
    for (int row = 0; row < StockCount && row < StockRows; ++row) {
        if (StopRequested() || CurrentSet != set)
            break;
        if (!UpdateRecRow(row, w))
            break;
        DoEvents();
    }
    // The cache page is emptied after the loop ends, whether it ran through or was stopped; the
    // single-stock path returns before this.
    EmptyCachePage(RecPagePath());
}
