// The seven tables of the tree's link nodes.
#include "core/WebTreeLinks.h"

#include "core/WebLinkText.h"

#include <array>

using namespace WebLink;

namespace {

// How the stock enters an entry's address.
enum class Sym { None, AsIs, Up };

// One row of a link table. Build joins its parts in this order: before, an optional initial-letter
// folder, the stock as sym says, then after. At then places the result on the entry's host.
struct Entry
{
    Host host;
    const char *before;    // path and query up to the stock
    Sym sym;
    const char *after;     // the rest of the address after the stock
    // When true, the stock's first character, lower-cased, forms a folder ahead of the stock. With
    // the row {"/c/1y/", AsIs, ".gif", true} and stock "Ibm", the path is "/c/1y/" + Encode("i") +
    // "/" + Encode("Ibm") + ".gif".
    bool initialDir = false; // before + initial + "/" + stock
};

// The tree's chart nodes index this table directly. Entries 1 to 7 use the initial-letter folder;
// entries 0 and 8 put the stock straight after the query text.
constexpr std::array<Entry, 9> kCharts = {{
    {Host::PortalIntraday, "/b?s=", Sym::AsIs, ""},
    {Host::PortalCharts, "/c/3m/", Sym::AsIs, ".gif", true},
    {Host::PortalCharts, "/c/1y/", Sym::AsIs, ".gif", true},
    {Host::PortalCharts, "/c/2y/", Sym::AsIs, ".gif", true},
    {Host::PortalCharts, "/c/5y/", Sym::AsIs, ".gif", true},
    {Host::PortalCharts, "/c/my/", Sym::AsIs, ".gif", true},
    {Host::PortalCharts, "/c/mym/", Sym::AsIs, ".gif", true},
    {Host::PortalCharts, "/c/mys/", Sym::AsIs, ".gif", true},
    {Host::StockPoint, "/quote.asp?Mode=JAVACHART&Symbol=", Sym::AsIs, ""},
}};

// Holds 14 entries, indexes 0 to 13. TreeLinkCount reports one more for News, and index 14 falls
// past this table, so FromTable returns an empty address for it. Rows with Sym::Up send the stock
// upper-cased; the rest keep its case.
constexpr std::array<Entry, 14> kNews = {{
    {Host::PortalNews, "/n/", Sym::AsIs, ".html", true},
    {Host::InvestorNews, "/news/pressrel.asp?Symbol=", Sym::AsIs, ""},
    {Host::FilingsNews, "/bin/headlines?SearchOption=ticker&Query=", Sym::AsIs, ""},
    {Host::MoneyMagazine,
     "/search/news?Action=FILTERSEARCH&Filter=EquitySnapshotFilter.hts&ResultTemplate=EquitySnapshotResults3.hts"
     "&SortField=Date&SortOrder=Desc&ResultCount=10&type=ticker&TickerSymbols=",
     Sym::AsIs, ""},
    {Host::TechNews, "/industry_list_new.asp?mode=news&ticker=", Sym::AsIs, ""},
    {Host::QuoteServiceNews, "/fq/quotecom/headlines?mode?symbols=", Sym::AsIs, "&mode=NewsHeadlines"},
    {Host::InvestorNews, "/news/pressrel.asp?Symbol=", Sym::AsIs, ""},
    {Host::MarketWatchNews, "/bin/headlines?Query=", Sym::AsIs, "&SearchOption=ticker"},
    {Host::FinanceNews, "/investments/news/?symbol=", Sym::Up, ""},
    {Host::FundRatingsNews, "/StockQT/NV_News/_", Sym::Up, ".msshtml"},
    {Host::StockPoint, "/quote.asp?Symbol=", Sym::AsIs, "&Mode=NEWS"},
    {Host::MontlayNews, "/news/news.asp?symbols=", Sym::Up, ""},
    {Host::NewsAlertDigest, "/free/digest?Symbol=", Sym::AsIs, "#news"},
    {Host::WireQuotes, "/analytics/bquote.cgi?view=news&ticker=", Sym::AsIs, ""},
}};

// Entry i of the fundamental family sends kFields[i] as the field parameter, passed through Encode
// like the stock. The count of this array is the family's count.
constexpr std::array<const char *, 21> kFields = {
    "bookvalue", "commonequity", "currassets", "currliabilities", "deratio", "depreciation", "dividends",
    "payout", "ebit", "eps", "longtermdebt", "icoverage", "netincome", "peratio", "pricebook",
    "pricesales", "profitmargin", "roe", "roa", "Revenues Selected", "sharesout"};

// The last entry has Sym::None, so it gives the same address whatever the stock is.
constexpr std::array<Entry, 3> kBoards = {{
    {Host::StockTalkBoards, "/~wsapi/investor/search?s=", Sym::Up, "&domain=Titles"},
    {Host::PortalBoards, "/?action=q&board=", Sym::Up, ""},
    {Host::PortalBoards, "/bbs?action=topics&board=yahoo.a2.0b.8516425&type=r", Sym::None, ""},
}};

// Entry i of the industry-group family sends kButtons[i] as the Button parameter. It is appended
// without Encode, unlike the stock.
constexpr std::array<const char *, 8> kButtons = {"GRAPH", "STOCKS", "STBRK", "ITBRK", "LTBRK", "FUND", "INSIDERS", "RANKINGS"};

// These fixed stream addresses are all Sym::None without initialDir, so the stock never enters
// them.
constexpr std::array<Entry, 11> kTv = {{
    {Host::WireStreams, "/streams/video/financial56.ram", Sym::None, ""},
    {Host::WireStreams, "/streams/video/business56.ram", Sym::None, ""},
    {Host::WireStreams, "/streams/video/stock_picker56.ram", Sym::None, ""},
    {Host::WireStreams, "/videos/top/LiveBTV56.ram", Sym::None, ""},
    {Host::WireStreams, "/streams/video/tech56.ram", Sym::None, ""},
    {Host::FinancialTimesTv, "/rmrams/v_regs/news.ram", Sym::None, ""},
    {Host::FinancialTimesTv, "/rmrams/v_regs/opening.ram", Sym::None, ""},
    {Host::FinancialTimesTv, "/rmrams/v_regs/bonds.ram", Sym::None, ""},
    {Host::FinancialTimesTv, "/rmrams/v_regs/preview.ram", Sym::None, ""},
    {Host::InvestorOnlineVideo, "/denvideo.ram", Sym::None, ""},
    {Host::BroadcastNews, "/olmedia/video/news169.ram", Sym::None, ""},
}};

// The stock never enters these addresses either: every row is Sym::None, and the query texts are
// sent as written.
constexpr std::array<Entry, 17> kRadio = {{
    {Host::WireStreams, "/wbbr/blp_finmkt.ram", Sym::None, ""},
    {Host::WireStreams, "/wbbr/blp_topbus.ram", Sym::None, ""},
    {Host::WireStreams, "/wbbr/blp_morninghr.ram", Sym::None, ""},
    {Host::WireStreams, "/wbbr/blp_world.ram", Sym::None, ""},
    {Host::WireStreams, "/wbbr/live/live1.ram", Sym::None, ""},
    {Host::MarketBroadcasts, "/abslive.ram", Sym::None, ""},
    {Host::MarketBroadcasts, "/afund.ram", Sym::None, ""},
    {Host::MarketBroadcasts, "/vantry.ram", Sym::None, ""},
    {Host::MarketBroadcasts, "/quilby.ram", Sym::None, ""},
    {Host::MarketBroadcasts, "/macro.ram", Sym::None, ""},
    {Host::MarketBroadcasts, "/tarrick.ram", Sym::None, ""},
    {Host::MarketBroadcasts, "/libertyw.ram", Sym::None, ""},
    {Host::MarketBroadcasts, "/axd.ram", Sym::None, ""},
    {Host::TalkRadio, "/radio/ram/talkamerica.ram?adurl=0000000c0000000300000000", Sym::None, ""},
    {Host::DailyRocket, "/radio/summary.ram", Sym::None, ""},
    {Host::AvDailyNews, "/subcategories/video.cfm?todayRM=19990423&scope=bus.rm", Sym::None, ""},
    {Host::BroadcastNews, "/olmedia/audio/world_summary.ram", Sym::None, ""},
}};

// With an empty stock and initialDir set, left(1) is empty, so the path keeps a bare "/". For
// example "/c/1y/" + "" + "/" + "" + ".gif" gives "/c/1y//.gif".
QString Build(const Entry &e, const QString &symbol)
{
    QString path = QLatin1String(e.before);
    if (e.initialDir)
        path += Encode(symbol.left(1).toLower()) + QLatin1Char('/');
    if (e.sym != Sym::None)
        path += Encode(e.sym == Sym::Up ? symbol.toUpper() : symbol);
    return At(e.host, path + QLatin1String(e.after));
}

// Checks the index against both ends: a negative index, or one of N and above, gives an empty
// QString instead of reading outside the array.
template <size_t N>
QString FromTable(const std::array<Entry, N> &table, int index, const QString &symbol)
{
    return index >= 0 && size_t(index) < N ? Build(table[size_t(index)], symbol) : QString();
}

} // namespace

// Each count follows its table's size, so adding a row to a table changes the count with no other
// edit. News adds one for the headline query entry, which lies beyond its table.
int TreeLinkCount(TreeLinkFamily family)
{
    switch (family) {
    case TreeLinkFamily::Chart: return int(kCharts.size());
    case TreeLinkFamily::News: return int(kNews.size()) + 1;
    case TreeLinkFamily::Fundamental: return int(kFields.size());
    case TreeLinkFamily::MessageBoard: return int(kBoards.size());
    case TreeLinkFamily::IndustryGroup: return int(kButtons.size());
    case TreeLinkFamily::TV: return int(kTv.size());
    case TreeLinkFamily::Radio: return int(kRadio.size());
    }
    // Reached only for a value outside the seven enumerators.
    return 0;
}

// The five table families go through FromTable. Fundamental and IndustryGroup build their address
// here from a fixed path and a name array, with the same bounds check.
QString TreeLinkAddress(TreeLinkFamily family, int index, const QString &symbol)
{
    switch (family) {
    case TreeLinkFamily::Chart: return FromTable(kCharts, index, symbol);
    case TreeLinkFamily::News: return FromTable(kNews, index, symbol);
    case TreeLinkFamily::MessageBoard: return FromTable(kBoards, index, symbol);
    case TreeLinkFamily::TV: return FromTable(kTv, index, symbol);
    case TreeLinkFamily::Radio: return FromTable(kRadio, index, symbol);
    case TreeLinkFamily::Fundamental:
        if (index < 0 || size_t(index) >= kFields.size())
            return {};
        // The stock keeps its case here, and both the stock and the field name are encoded.
        return At(Host::FundamentalCharts, QStringLiteral("/home/wchart/chart.html?id=00019590&symbol=") + Encode(symbol)
                                               + QStringLiteral("&field=") + Encode(QLatin1String(kFields[size_t(index)])));
    case TreeLinkFamily::IndustryGroup:
        if (index < 0 || size_t(index) >= kButtons.size())
            return {};
        // The stock is upper-cased and encoded; the button text follows as it stands.
        return At(Host::TechnicalAnalysis, QStringLiteral("/wsc/Industry_Group_Analysis.html?Symbol=")
                                               + Encode(symbol.toUpper()) + QStringLiteral("&Button=")
                                               + QLatin1String(kButtons[size_t(index)]));
    }
    return {};
}
