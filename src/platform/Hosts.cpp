// Host table by role, with the BRIX_SITES override for tests and demos.
#include "platform/Hosts.h"

#include <array>
#include <optional>

namespace {
// The role is stored beside each row only so that RowsInEnumOrder can check at compile time that
// the row's index matches it.
struct HostRow
{
    Host host;
    const char *name;
    quint16 port;
};

// Invented names; one row per role, in the order of the Host enum.
constexpr std::array<HostRow, size_t(Host::Count)> kHosts = {{
    {Host::QuoteServer, "quotes.tickerline.example", 80},
    {Host::RecommendationSite, "consensus.analystnet.example", 80},
    {Host::EarningsSurprises, "reports.earningsdesk.example", 80},
    {Host::PortalNews, "biz.newsportal.example", 80},
    {Host::PortalQuote, "quote.newsportal.example", 80},
    {Host::FilingsSearch, "search.filingsfinder.example", 80},
    {Host::OptionsExchange, "quotes.optionsboard.example", 80},
    {Host::AnalystData, "www.streetfacts.example", 80},
    {Host::AnalystData2, "data.streetfacts.example", 80},
    {Host::CompanyProfile, "profiles.companywire.example", 80},
    {Host::BrokerSite, "markets.brokerhouse.example", 80},
    {Host::MarketMovers, "movers.marketpulse.example", 80},
    {Host::MarketData, "tables.marketdata.example", 80},
    {Host::SymbolLookup, "lookup.tickerline.example", 80},
    {Host::MakerWeb, "www.telvor.example", 80},
    {Host::MakerFtp, "ftp.telvor.example", 21},
    {Host::PortalFilings, "filings.newsportal.example", 80},
    {Host::PortalBoards, "boards.newsportal.example", 80},
    {Host::FilingDocuments, "docs.filingarchive.example", 80},
    {Host::CompanyDigest, "digest.brokerhouse.example", 80},
    {Host::CoverageSite, "coverage.brokerwatch.example", 80},
    {Host::PortalIntraday, "intraday.newsportal.example", 80},
    {Host::PortalCharts, "charts.newsportal.example", 80},
    {Host::StockPoint, "www.chartpoint.example", 80},
    {Host::InvestorNews, "news.investorcentral.example", 80},
    {Host::FilingsNews, "headlines.filingwatch.example", 80},
    {Host::MoneyMagazine, "search.moneymagazine.example", 80},
    {Host::TechNews, "industry.technews.example", 80},
    {Host::QuoteServiceNews, "headlines.quoteservice.example", 80},
    {Host::MarketWatchNews, "headlines.marketdesk.example", 80},
    {Host::FinanceNews, "news.homefinance.example", 80},
    {Host::FundRatingsNews, "news.fundstars.example", 80},
    {Host::MontlayNews, "news.montlay.example", 80},
    {Host::NewsAlertDigest, "digest.newsalarm.example", 80},
    {Host::WireQuotes, "quotes.newswire.example", 80},
    {Host::FundamentalCharts, "charts.fundamentals.example", 80},
    {Host::StockTalkBoards, "boards.stocktalk.example", 80},
    {Host::TechnicalAnalysis, "www.chartsignals.example", 80},
    {Host::WireStreams, "media.newswire.example", 80},
    {Host::FinancialTimesTv, "tv.businesstimes.example", 80},
    {Host::InvestorOnlineVideo, "video.investoronline.example", 80},
    {Host::BroadcastNews, "media.publicnews.example", 80},
    {Host::MarketBroadcasts, "live.marketcasts.example", 80},
    {Host::TalkRadio, "radio.talknetwork.example", 80},
    {Host::DailyRocket, "www.dailyrocket.example", 80},
    {Host::AvDailyNews, "www.avdaily.example", 80},
    {Host::StockScreen, "screen.stockfilter.example", 80},
    {Host::InteractiveCharts, "charts.chartexplorer.example", 80},
    {Host::HeadlineQuery, "headlines.newsquery.example", 80},
}};

// SocketAddress indexes kHosts by the enum's value, so a row out of place would silently give a
// role another host's name; this loop rejects that at build time.
constexpr bool RowsInEnumOrder()
{
    for (size_t i = 0; i < kHosts.size(); ++i)
        if (size_t(kHosts[i].host) != i)
            return false;
    return true;
}
static_assert(RowsInEnumOrder(), "one row per Host, in the order of the enum");

// Filled lazily on first use; ReloadHostOverride only clears the flag, so the next lookup reads
// BRIX_SITES again and may replace the cached value.
std::optional<HostAddress> g_override;
bool g_overrideRead = false;

std::optional<HostAddress> ParseOverride(const QString &value)
{
    const QString v = value.trimmed();
    const qsizetype colon = v.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const uint port = v.mid(colon + 1).toUInt(&ok);
    // toUInt fails on an empty or non-digit port, and 0 or more than 65535 cannot go in a quint16
    // port, so "host:" and "host:70000" give no override.
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    const QString name = v.left(colon);
    // Only ASCII letters, digits, "." and "-" pass, since isLetterOrNumber alone would accept
    // non-ASCII letters.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')) || c.unicode() > 127)
            return std::nullopt;
    return HostAddress{name, quint16(port)};
}

// An unset or invalid BRIX_SITES leaves the cache empty, and the table is used.
const std::optional<HostAddress> &Override()
{
    if (!g_overrideRead) {
        g_override = ParseOverride(qEnvironmentVariable("BRIX_SITES"));
        g_overrideRead = true;
    }
    return g_override;
}

// Port 80 is left out: QuoteServer gives "quotes.tickerline.example", MakerFtp gives
// "ftp.telvor.example:21".
QString Authority(Host host)
{
    const HostAddress a = SocketAddress(host);
    return a.port == 80 ? a.name : a.name + QLatin1Char(':') + QString::number(a.port);
}
} // namespace

HostAddress SocketAddress(Host host)
{
    // The override replaces both name and port for every role alike, the FTP host included.
    if (const auto &o = Override())
        return *o;
    const size_t i = size_t(host);
    // A value outside the table, such as Host::Count, gives an empty name with port 80 and no
    // error.
    if (i >= kHosts.size())
        return {};
    return HostAddress{QString::fromLatin1(kHosts[i].name), kHosts[i].port};
}

QString HostName(Host host)
{
    return SocketAddress(host).name;
}

quint16 HostPort(Host host)
{
    return SocketAddress(host).port;
}

QString HostAndPath(Host host, const QString &pathAndQuery)
{
    return Authority(host) + pathAndQuery;
}

QString HostUrlText(Host host, const QString &pathAndQuery)
{
    return QStringLiteral("http://") + HostAndPath(host, pathAndQuery);
}

QUrl HostUrl(Host host, const QString &pathAndQuery)
{
    return QUrl(HostUrlText(host, pathAndQuery), QUrl::TolerantMode);
}

void ReloadHostOverride()
{
    g_overrideRead = false;
}
