// Market-wide page tasks: surprises, winners and losers, up/downgrades, the
// market-movers lists, indices, IPO pages, options summary, fund lists and the
// split calendars, each one fetch-and-check of a table row.
#include "UpdateTasks.h"

#include "core/FundTable.h"
#include "PageFetch.h"
#include "platform/files/CacheNames.h"
#include "SocketGet.h"
#include "TaskText.h"

namespace {

// One table row for a market page task, filled by brace initialisation in the tasks below and
// turned into a PageFetch by RunMarketPage.
struct MarketPage
{
    FetchVia via;
    enum Host site;
    const char* path;
    const char* file;
    const char* status;   // after BaseCaption and four blanks
    qint64 limit;         // 0: never deleted
};

// A pending Stop returns Missing before anything is fetched. Otherwise the arguments go into a
// PageFetch, and FetchAndCheck's outcome is returned. Any exception also ends as Missing.
FetchOutcome RunMarketPage(FetchVia via, enum Host site, const QString& path, const QString& file,
                           const QString& caption, qint64 limit)
{
    try {
        if (StopRequested())
            return FetchOutcome::Missing;
        PageFetch page;
        page.via = via;
        page.site = site;
        page.pathAndQuery = path;
        page.target = CachePath(file);
        page.caption = caption;
        page.limit = limit;
        return FetchAndCheck(page);
    } catch (...) {
        // A failed task ends quietly; the run goes on with its next box.
    }
    return FetchOutcome::Missing;
}

// Converts the Latin-1 row fields and puts four blanks before the status. For example, "Updating
// Top Winners" becomes WithBaseCaption("    Updating Top Winners").
FetchOutcome RunMarketPage(const MarketPage& p)
{
    return RunMarketPage(p.via, p.site, QString::fromLatin1(p.path), QString::fromLatin1(p.file),
                  WithBaseCaption(QStringLiteral("    ") + QString::fromLatin1(p.status)), p.limit);
}

// Used by tasks that build their status from runtime text, so they can't use the MarketPage form.
const QString FourBlanks = QStringLiteral("    ");

} // namespace

// Empty unless set elsewhere; UpdateUS calls it only when it holds a target.
std::function<void()> ParseUSHook;

namespace {

struct SplitCalendar
{
    const char* status;
    const char* path;
};

// Indexed by UpdateFMS's calendar argument; its 0..4 range check matches these five entries.
const SplitCalendar Calendars[] = {
    {"Updating Today's Splits", "/splits_day.asp"},
    {"Updating This Week Splits", "/splits.asp"},
    {"Updating Next Week's Splits", "/splits_nw.asp"},
    {"Updating Recently Announced Splits", "/splits_announced.asp"},
    {"Updating Top Tech Splits", "/mostsplits.asp"},
};

} // namespace

void UpdateSurp()
{
    RunMarketPage({FetchVia::Http, Host::EarningsSurprises, "/cgi-bin/25_surp", CacheName::Surprises,
                   "Updating Top 25 Daily Earnings Surprises", 0});
}

void UpdateWinners()
{
    RunMarketPage({FetchVia::HttpNoScheme, Host::BrokerSite, "/dljd/mwwinners.htm", CacheName::Winners,
                   "Updating Top Winners", 0});
}

// Calls the six-argument overload directly so the caption skips the four-blank lead; pages are
// checked against a limit of 2500.
void UpdateLosers()
{
    // This caption has its own three blanks and no four-blank lead.
    RunMarketPage(FetchVia::HttpNoScheme, Host::BrokerSite, QStringLiteral("/dljd/mwlosers.htm"),
                  QString::fromLatin1(CacheName::Losers), WithBaseCaption(QStringLiteral("   Updating Lossers")),
                  2500);
}

void UpdateUpDown()
{
    RunMarketPage({FetchVia::HttpNoScheme, Host::PortalNews, "/c/u.html", CacheName::UpDown,
                   "Getting Upgrades/Downgrades", 2500});
}

// Nothing is fetched unless report is 1..8, exchange is 1..3 and listCode is non-empty. For
// exchange 2 and report 5, the query ends "&data=2&start=1&report=5". The cache file is named from
// listCode.
void UpdateBR(int report, const QString& listCode, int exchange, const QString& listTitle)
{
    if (report < 1 || report > 8 || exchange < 1 || exchange > 3 || listCode.isEmpty())
        return;
    // The report date is a fixed text of the site's address, not today's date.
    const QString path = QStringLiteral("/reports/bigmovers.asp?date=19990721&data=") + QString::number(exchange)
                         + QStringLiteral("&start=1&report=") + QString::number(report);
    RunMarketPage(FetchVia::Http, Host::MarketMovers, path, MarketMoversName(listCode),
                  WithBaseCaption(FourBlanks + QStringLiteral("Updating ") + listTitle), 0);
}

void UpdateUS()
{
    // The parse hook runs only when the fetch reports Kept; a Missing outcome, including a stopped
    // run, skips it.
    if (RunMarketPage({FetchVia::Http, Host::PortalQuote, "/m1?u", CacheName::US, "Updating U.S. Market Data", 1000})
            == FetchOutcome::Kept
        && ParseUSHook)
        ParseUSHook();
}

void UpdateWMarket()
{
    RunMarketPage({FetchVia::Http, Host::PortalQuote, "/m2?u", CacheName::Market,
                   "Updating International Market Data", 1000});
}

void Update_IPO_Last()
{
    RunMarketPage({FetchVia::Http, Host::PortalNews, "/ipo/index.html", CacheName::IPO_Last,
                   "Updating Latest IPO Events", 2500});
}

void Update_IPO_News()
{
    RunMarketPage({FetchVia::Http, Host::PortalNews, "/reports/ipo.html", CacheName::IPO_News,
                   "Updating IPO News", 2500});
}

void Update_IPO_Gain()
{
    RunMarketPage({FetchVia::Http, Host::PortalNews, "/ipo/perf_g3.html", CacheName::IPO_Gain,
                   "Updating IPO Gainers", 2500});
}

void Update_IPO_Loss()
{
    RunMarketPage({FetchVia::Http, Host::PortalNews, "/ipo/perf_l3.html", CacheName::IPO_Loss,
                   "Updating IPO Lossers", 2500});
}

void Update_IPO_Reg()
{
    RunMarketPage({FetchVia::Http, Host::PortalNews, "/ipo/reg_cal.html", CacheName::IPO_Reg,
                   "Updating IPO Registrations", 2500});
}

void Update_IPO_Price()
{
    RunMarketPage({FetchVia::Http, Host::PortalNews, "/ipo/prc_cal.html", CacheName::IPO_Price,
                   "Updating IPO Pricings", 2500});
}

void Update_IPO_With()
{
    RunMarketPage({FetchVia::Http, Host::PortalNews, "/ipo/wp.html", CacheName::IPO_With,
                   "Updating IPO Withdrawals", 2500});
}

void Update_OptSum()
{
    RunMarketPage({FetchVia::Http, Host::MarketData, "/cgi-bin/htx.exe/dbcfiles/optiont.html?SOURCE=blq/ASK",
                   CacheName::OptSum, "Updating Options Market Summary", 0});
}

// An unknown fundKey finds no list, and nothing is fetched.
void UpdateFunds(const QString& fundKey)
{
    if (const FundList* fund = FindFundList(fundKey)) {
        RunMarketPage(FetchVia::Http, Host::MarketData,
                      QStringLiteral("/cgi-bin/htx.exe/dbcfiles/") + QLatin1String(fund->page)
                          + QStringLiteral("?SOURCE=blq/ASK"),
                      FundListName(fundKey),
                      WithBaseCaption(FourBlanks + QStringLiteral("Updating ") + QLatin1String(fund->title)), 0);
    }
}

// Goes through the raw socket, so any open socket is closed first. The stop and range checks come
// after that, so even a rejected calendar index leaves the socket closed. FetchAndCheck's outcome
// is discarded and exceptions end the task quietly.
void UpdateFMS(int calendar)
{
    try {
        CloseSocket();
        if (StopRequested())
            return;
        if (calendar < 0 || calendar > 4)
            return;
        const SplitCalendar& c = Calendars[calendar];
        PageFetch page;
        page.via = FetchVia::Socket;
        page.site = Host::AnalystData;
        page.pathAndQuery = QString::fromLatin1(c.path);
        page.target = CachePath(SplitCalendarName(calendar));
        page.caption = WithBaseCaption(FourBlanks + QString::fromLatin1(c.status));
        page.limit = 2500;
        FetchAndCheck(page);
    } catch (...) {
    }
}
