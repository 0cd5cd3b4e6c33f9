// The per-stock page tasks: one loop over the set, a URL built from each
// symbol, one fetch and a size test, driven by a table.
#include "UpdateTasks.h"

#include "core/MainHost.h"
#include "core/SharedState.h"
#include "PageFetch.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "platform/SymbolPath.h"
#include "SocketGet.h"
#include "stocks/StockRecords.h"
#include "TaskText.h"

namespace {

// What a task does when its page is missing at the size test.
enum class OnMissing { NextRow, EndTask };

// One row of the task table: its fields become the PageFetch that FetchForSymbol builds, plus the
// few loop decisions below.
struct StockPageTask
{
    FetchVia via;
    HostRole site;
    const char* pathTemplate;   // see SymbolPath()
    const char* suffix;         // cache file: symbol + suffix
    const char* captionLead;    // caption: BaseCaption + lead + symbol + tail
    const char* captionTail;
    // Smallest page kept, in bytes; a smaller page is not stored and the old file stays.
    qint64 limit;
    // Consulted only when FetchAndCheck reports Missing; TooSmall and Kept always go on to the
    // next row.
    OnMissing onMissing;
    bool needsTwoChars;         // shorter symbols are skipped
    // Only QR yields to events after each fetch.
    bool yieldAfterFetch;
    // Set only by the tasks UpdateStatement builds: each symbol's caption is shown and a stop is
    // checked before its fetch, and the base caption is restored when the task ends.
    bool statement;             // the statement tasks' own caption handling
};

// In this table the HTTP tasks end the whole task when a stock has neither a new page nor an
// earlier file, while the socket tasks just go on to the next stock.
const StockPageTask EE = {FetchVia::Http, Host::PortalNews, "/z/a/{f}/{s}.html", CacheSuffix::EE,
                          "     Getting ", " Earnings Estimates & Recommendations", 1000,
                          OnMissing::EndTask, false, false, false};
const StockPageTask QR = {FetchVia::Http, Host::FilingsSearch, "/brand/yahoo/search/?sym={s}", CacheSuffix::QR,
                          "    Getting ", " Quarterly Report. ", 1000,
                          OnMissing::EndTask, false, true, false};
const StockPageTask IT = {FetchVia::Http, Host::PortalNews, "/t/{f}/{s}.html", CacheSuffix::IT,
                          "    Getting ", " Insider Trades", 1000,
                          OnMissing::EndTask, false, false, false};
const StockPageTask Options = {FetchVia::Socket, Host::OptionsExchange, "/QuoteTable.dat?TICKER={U}",
                               CacheSuffix::OP, "    Getting ", " Call/Put Options", 1000,
                               OnMissing::NextRow, false, false, false};
const StockPageTask Split = {FetchVia::Socket, Host::AnalystData, "/quote.asp?Symbol={L}&Whattoget=splits",
                             CacheSuffix::SP, "    Updating ", " Splits History", 2500,
                             OnMissing::NextRow, false, false, false};
const StockPageTask UPH = {FetchVia::Socket, Host::AnalystData2, "/quote.asp?Symbol={s}&Whattoget=upgrades",
                           CacheSuffix::UPH, "    Updating ", " Upgrades History", 2500,
                           OnMissing::NextRow, false, false, false};
const StockPageTask DNH = {FetchVia::Socket, Host::AnalystData2, "/quote.asp?Symbol={s}&Whattoget=downgrades",
                           CacheSuffix::DNH, "    Updating ", " Downgrades History", 2500,
                           OnMissing::NextRow, false, false, false};
const StockPageTask NMR = {FetchVia::Socket, Host::AnalystData2, "/quote.asp?Symbol={s}&Whattoget=momentum",
                           CacheSuffix::MR, "    Updating ", " Momentum Rating", 2500,
                           OnMissing::NextRow, false, false, false};
const StockPageTask BRP = {FetchVia::Socket, Host::AnalystData2, "/quote.asp?Symbol={s}&Whattoget=reports",
                           CacheSuffix::BRP, "    Updating ", " Broker Reports", 2500,
                           OnMissing::NextRow, false, false, false};
// The only table task that skips one-character symbols: "F" gets an EE page but no profile.
const StockPageTask Profile = {FetchVia::Http, Host::CompanyProfile,
                               "/cgi-bin/brand_newsalert_mlist.cgi?symbol={U}", CacheSuffix::P,
                               "    Updating ", " Profile", 2500,
                               OnMissing::EndTask, true, false, false};

// Handles one symbol; false ends the task.
bool FetchForSymbol(const StockPageTask& task, const QString& symbol)
{
    // Empty and unsafe symbols get no page: they would reach a path or a URL.
    if (!IsSafeSymbol(symbol))
        return true;
    if (task.needsTwoChars && symbol.size() < 2)
        return true;
    // A symbol with no cache path is skipped, and the task goes on.
    const std::optional<QString> target = StockCachePath(symbol, QString::fromLatin1(task.suffix));
    if (!target)
        return true;
    PageFetch page;
    page.via = task.via;
    page.site = task.site;
    page.pathAndQuery = SymbolPath(QString::fromLatin1(task.pathTemplate), symbol);
    page.target = *target;
    // The tail is read as UTF-8 because a statement task's tail is the caller's status text
    // encoded that way; the leads are plain Latin-1.
    page.caption = WithBaseCaption(QString::fromLatin1(task.captionLead) + symbol
                                   + QString::fromUtf8(task.captionTail));
    page.limit = task.limit;
    if (task.statement) {
        ShowCaption(page.caption);
        // A stop seen here ends the task before the fetch starts, not after it.
        if (StopRequested())
            return false;
    }
    const FetchOutcome outcome = FetchAndCheck(page);
    if (task.yieldAfterFetch)
        DoEvents();
    // False only for a missing page on an EndTask task; for example, an IT page that never arrived
    // with no older file ends IT, while Options in the same case goes on.
    return !(outcome == FetchOutcome::Missing && task.onMissing == OnMissing::EndTask);
}

void RunStockPageTask(const StockPageTask& task)
{
    try {
        // Socket tasks first close the socket, dropping any transfer still open on it, so the
        // first fetch does not wait on it.
        if (task.via == FetchVia::Socket)
            CloseSocket();
        if (!Host())
            return;
        if (SingleStockMode()) {
            // The result is ignored: with one symbol there is no loop left to end.
            FetchForSymbol(task, CurrentSymbol);
            return;
        }
        // A set change in the middle of the loop ends it: the rows would
        // belong to another set.
        const int set = CurrentSet;
        // Bounded by both the set's stock count and the array's rows.
        for (int row = 0; row < StockCount && row < StockRows; ++row) {
            if (StopRequested() || CurrentSet != set)
                break;
            if (!FetchForSymbol(task, Stocks[row].Symbol))
                break;
        }
        if (task.statement)
            RestoreBaseCaption();
    } catch (...) {
        // The caption is restored on the exception path too, so a throw does not leave a stock's
        // caption showing.
        if (task.statement)
            RestoreBaseCaption();
    }
}

} // namespace

// Any kind other than "ABS" or "AIS" returns without fetching anything.
void UpdateStatement(const QString& kind, const QString& statusText)
{
    // The kind picks the report (balance sheet 2, income statement 1) and the file.
    const char* suffix = nullptr;
    const char* path = nullptr;
    if (kind == QLatin1String("ABS")) {
        suffix = CacheSuffix::ABS;
        path = "/cgi-bin/JMFR/FreeReport?ref=DEF&ticker={s}&hist=2";
    } else if (kind == QLatin1String("AIS")) {
        suffix = CacheSuffix::AIS;
        path = "/cgi-bin/JMFR/FreeReport?ref=DEF&ticker={s}&hist=1";
    } else {
        return;
    }
    // The task holds only a pointer into these bytes, so they must live until RunStockPageTask
    // returns, which this local does.
    const QByteArray tail = statusText.toUtf8();
    // Statement pages skip a missing stock instead of ending, and are kept from 1000 bytes up.
    const StockPageTask task = {FetchVia::Http, Host::EarningsSurprises, path, suffix, "    Getting ",
                                tail.constData(), 1000, OnMissing::NextRow,
                                false, false, true};
    RunStockPageTask(task);
}

// Each public task runs one table row through the shared loop.
void UpdateEE() { RunStockPageTask(EE); }
void UpdateQR() { RunStockPageTask(QR); }
void UpdateIT() { RunStockPageTask(IT); }
void UpdateOptions() { RunStockPageTask(Options); }
void UpdateSplit() { RunStockPageTask(Split); }
void UpdateUPH() { RunStockPageTask(UPH); }
void UpdateDNH() { RunStockPageTask(DNH); }
void UpdateNMR() { RunStockPageTask(NMR); }
void UpdateBRP() { RunStockPageTask(BRP); }
void UpdateProfile() { RunStockPageTask(Profile); }
