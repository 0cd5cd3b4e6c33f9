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
    PortalFilings,        // a company's list of filings (research links)
    PortalBoards,         // message boards of a symbol
    FilingDocuments,      // full filing documents
    CompanyDigest,        // an online broker's company digests
    CoverageSite,         // brokers' coverage of a symbol
    PortalIntraday,       // intraday charts
    PortalCharts,         // chart images
    StockPoint,           // interactive charts and news of a symbol
    InvestorNews,         // press releases (two news nodes share it)
    FilingsNews,          // filing-service headlines
    MoneyMagazine,        // news search of a finance magazine
    TechNews,             // industry news of a technology publisher
    QuoteServiceNews,     // the quote service's headlines
    MarketWatchNews,      // headlines of a market news service
    FinanceNews,          // news of a personal-finance service
    FundRatingsNews,      // news of a fund-ratings service
    MontlayNews,          // a news provider's headlines
    NewsAlertDigest,      // news digests
    WireQuotes,           // a news wire's quote pages
    FundamentalCharts,    // charts of fundamental figures
    StockTalkBoards,      // stock-talk boards
    TechnicalAnalysis,    // industry-group analysis and technical graphs
    WireStreams,          // the news wire's television and radio streams
    FinancialTimesTv,     // business television streams
    InvestorOnlineVideo,  // an investor site's video stream
    BroadcastNews,        // a public broadcaster's news streams
    MarketBroadcasts,     // stock-market broadcasts
    TalkRadio,            // a talk-radio network
    DailyRocket,          // daily radio summary
    AvDailyNews,          // daily video news
    StockScreen,          // the stock-screening service
    InteractiveCharts,    // the interactive-chart service
    HeadlineQuery,        // the news-headline query service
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
