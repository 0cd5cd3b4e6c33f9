// The one table of remote hosts the program talks to, by role. BRIX_SITES ("host:port")
// sends every one of them to that server instead (tests and demos use 127.0.0.1).
#pragma once

#include <QString>
#include <QUrl>

enum class Host {
    QuoteServer,          // single-stock quote pages
    RecommendationSite,   // average analyst recommendation
    EarningsSurprises,    // annual statements, top earnings surprises
    PortalNews,           // business news: estimates, insiders, up/downgrades, IPO pages
    PortalQuote,          // index pages, world markets, news headlines
    FilingsSearch,        // quarterly reports
    OptionsExchange,      // option chains
    AnalystData,          // split histories and split calendars
    AnalystData2,         // up/downgrade histories, momentum, broker reports
    CompanyProfile,       // company profiles
    BrokerSite,           // top winners and losers
    MarketMovers,         // market-movers reports
    MarketData,           // options summary, fund lists
    SymbolLookup,         // the outside quote site's symbol lookup
    MakerWeb,             // version file, adviser tip, upgrade pages
    MakerFtp,             // upgrade archive
    Count
};

struct HostAddress
{
    QString name;
    quint16 port = 80;
};

// Host name and port of a role, after the BRIX_SITES override.
HostAddress SocketAddress(Host host);
QString HostName(Host host);
quint16 HostPort(Host host);

// "http://name[:port]" + pathAndQuery (":port" only when not 80). pathAndQuery must begin
// with "/" and be encoded already (symbols through the checked helpers).
QString HostUrlText(Host host, const QString &pathAndQuery);
QUrl HostUrl(Host host, const QString &pathAndQuery);
// "name[:port]" + pathAndQuery, without a scheme.
QString HostAndPath(Host host, const QString &pathAndQuery);

// Reads BRIX_SITES again (tests set it after start-up); an invalid value is ignored.
void ReloadHostOverride();
