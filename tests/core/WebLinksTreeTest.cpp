// The tree's seven link tables: every entry for one stock, indexes outside each table.
#include "WebLinksSites.h"
#include "core/WebTreeLinks.h"

#include <vector>

namespace {

// One table under test: its expected addresses in index order, so the vector's size is also the
// count TreeLinkCount must report.
struct Family
{
    // Also streamed as an int in failure messages to tell the tables apart.
    TreeLinkFamily family;
    // Only string literals are held, so the pointers stay valid for the whole test.
    std::vector<const char *> addresses; // by index; "" opens no page
};

// The fixture unsets BRIX_SITES and reloads the host override before each test, so every expected
// address here is written against the built-in hosts.
TEST_F(WebLinksTest, EveryTreeEntryOpensItsAddress)
{
    // Seven tables with 9, 15, 21, 3, 8, 11 and 17 entries. The symbol's case is set per entry,
    // not by the caller: the lower-case input appears upper-cased in the message-board and
    // industry-group entries and in some news entries, and the TV and radio entries do not use it
    // at all. News entries 1 and 6 are the same address, and news entry 14 is an empty one that
    // still counts.
    const std::vector<Family> families = {
        {TreeLinkFamily::Chart, {
             "http://intraday.newsportal.example/b?s=ibm",
             "http://charts.newsportal.example/c/3m/i/ibm.gif",
             "http://charts.newsportal.example/c/1y/i/ibm.gif",
             "http://charts.newsportal.example/c/2y/i/ibm.gif",
             "http://charts.newsportal.example/c/5y/i/ibm.gif",
             "http://charts.newsportal.example/c/my/i/ibm.gif",
             "http://charts.newsportal.example/c/mym/i/ibm.gif",
             "http://charts.newsportal.example/c/mys/i/ibm.gif",
             "http://www.chartpoint.example/quote.asp?Mode=JAVACHART&Symbol=ibm",
         }},
        {TreeLinkFamily::News, {
             "http://biz.newsportal.example/n/i/ibm.html",
             "http://news.investorcentral.example/news/pressrel.asp?Symbol=ibm",
             "http://headlines.filingwatch.example/bin/headlines?SearchOption=ticker&Query=ibm",
             "http://search.moneymagazine.example/search/news?Action=FILTERSEARCH&Filter=EquitySnapshotFilter.hts&ResultTemplate=EquitySnapshotResults3.hts&SortField=Date&SortOrder=Desc&ResultCount=10&type=ticker&TickerSymbols=ibm",
             "http://industry.technews.example/industry_list_new.asp?mode=news&ticker=ibm",
             "http://headlines.quoteservice.example/fq/quotecom/headlines?mode?symbols=ibm&mode=NewsHeadlines",
             "http://news.investorcentral.example/news/pressrel.asp?Symbol=ibm",
             "http://headlines.marketdesk.example/bin/headlines?Query=ibm&SearchOption=ticker",
             "http://news.homefinance.example/investments/news/?symbol=IBM",
             "http://news.fundstars.example/StockQT/NV_News/_IBM.msshtml",
             "http://www.chartpoint.example/quote.asp?Symbol=ibm&Mode=NEWS",
             "http://news.montlay.example/news/news.asp?symbols=IBM",
             "http://digest.newsalarm.example/free/digest?Symbol=ibm#news",
             "http://quotes.newswire.example/analytics/bquote.cgi?view=news&ticker=ibm",
             "",
         }},
        {TreeLinkFamily::Fundamental, {
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=bookvalue",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=commonequity",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=currassets",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=currliabilities",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=deratio",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=depreciation",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=dividends",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=payout",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=ebit",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=eps",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=longtermdebt",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=icoverage",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=netincome",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=peratio",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=pricebook",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=pricesales",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=profitmargin",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=roe",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=roa",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=Revenues%20Selected",
             "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=ibm&field=sharesout",
         }},
        {TreeLinkFamily::MessageBoard, {
             "http://boards.stocktalk.example/~wsapi/investor/search?s=IBM&domain=Titles",
             "http://boards.newsportal.example/?action=q&board=IBM",
             "http://boards.newsportal.example/bbs?action=topics&board=yahoo.a2.0b.8516425&type=r",
         }},
        {TreeLinkFamily::IndustryGroup, {
             "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=GRAPH",
             "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=STOCKS",
             "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=STBRK",
             "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=ITBRK",
             "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=LTBRK",
             "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=FUND",
             "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=INSIDERS",
             "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=IBM&Button=RANKINGS",
         }},
        {TreeLinkFamily::TV, {
             "http://media.newswire.example/streams/video/financial56.ram",
             "http://media.newswire.example/streams/video/business56.ram",
             "http://media.newswire.example/streams/video/stock_picker56.ram",
             "http://media.newswire.example/videos/top/LiveBTV56.ram",
             "http://media.newswire.example/streams/video/tech56.ram",
             "http://tv.businesstimes.example/rmrams/v_regs/news.ram",
             "http://tv.businesstimes.example/rmrams/v_regs/opening.ram",
             "http://tv.businesstimes.example/rmrams/v_regs/bonds.ram",
             "http://tv.businesstimes.example/rmrams/v_regs/preview.ram",
             "http://video.investoronline.example/denvideo.ram",
             "http://media.publicnews.example/olmedia/video/news169.ram",
         }},
        {TreeLinkFamily::Radio, {
             "http://media.newswire.example/wbbr/blp_finmkt.ram",
             "http://media.newswire.example/wbbr/blp_topbus.ram",
             "http://media.newswire.example/wbbr/blp_morninghr.ram",
             "http://media.newswire.example/wbbr/blp_world.ram",
             "http://media.newswire.example/wbbr/live/live1.ram",
             "http://live.marketcasts.example/abslive.ram",
             "http://live.marketcasts.example/afund.ram",
             "http://live.marketcasts.example/vantry.ram",
             "http://live.marketcasts.example/quilby.ram",
             "http://live.marketcasts.example/macro.ram",
             "http://live.marketcasts.example/tarrick.ram",
             "http://live.marketcasts.example/libertyw.ram",
             "http://live.marketcasts.example/axd.ram",
             "http://radio.talknetwork.example/radio/ram/talkamerica.ram?adurl=0000000c0000000300000000",
             "http://www.dailyrocket.example/radio/summary.ram",
             "http://www.avdaily.example/subcategories/video.cfm?todayRM=19990423&scope=bus.rm",
             "http://media.publicnews.example/olmedia/audio/world_summary.ram",
         }},
    };
    // Each table is checked in full, then at the indexes just outside its range.
    for (const Family &f : families) {
        // ASSERT ends the whole test at the first table whose size differs, so the indexed checks
        // below never compare a list of the wrong length against the table.
        ASSERT_EQ(TreeLinkCount(f.family), int(f.addresses.size()));
        // Each entry is compared exactly; at news index 14 the QLatin1String of an empty literal
        // must match an empty result.
        for (size_t i = 0; i < f.addresses.size(); ++i)
            EXPECT_EQ(TreeLinkAddress(f.family, int(i), QStringLiteral("ibm")), QLatin1String(f.addresses[i]))
                << int(f.family) << " entry " << i;
        // An index just below the table gives an empty address rather than a fault.
        EXPECT_TRUE(TreeLinkAddress(f.family, -1, QStringLiteral("ibm")).isEmpty());
        // So does the index one past the end, for example 9 for the chart table.
        EXPECT_TRUE(TreeLinkAddress(f.family, int(f.addresses.size()), QStringLiteral("ibm")).isEmpty());
    }
}

// Checks how the symbol is put into an address: characters that would change the address's meaning
// are percent-encoded, the entry's case rule still applies, and an empty symbol still yields an
// address.
TEST_F(WebLinksTest, TreeEntriesEncodeTheSymbolAndKeepAnEmptyOne)
{
    struct Case
    {
        TreeLinkFamily family;
        int index;
        // The raw symbol given to TreeLinkAddress and the full address expected from it.
        const char *symbol, *address;
    };
    // Worked cases: chart 1 with an empty symbol leaves both of its slots empty, giving
    // "c/3m//.gif". Chart 2 with "/../x" puts the first character as "%2F" in the one-letter slot
    // and the whole symbol as "%2F..%2Fx" in the name, with the dots left as they are. Chart 0
    // encodes & = # as %26 %3D %23. News 8 upper-cases "brk b" before encoding the space as %20.
    // The carriage return and line feed become %0D%0A. The table's own "%20" in fundamental 19 is
    // not encoded again.
    const std::vector<Case> cases = {
        {TreeLinkFamily::IndustryGroup, 0, "", "http://www.chartsignals.example/wsc/Industry_Group_Analysis.html?Symbol=&Button=GRAPH"},
        {TreeLinkFamily::Chart, 1, "", "http://charts.newsportal.example/c/3m//.gif"},
        {TreeLinkFamily::Chart, 0, "a&b=1#x", "http://intraday.newsportal.example/b?s=a%26b%3D1%23x"},
        {TreeLinkFamily::Chart, 2, "/../x", "http://charts.newsportal.example/c/1y/%2F/%2F..%2Fx.gif"},
        {TreeLinkFamily::News, 8, "brk b", "http://news.homefinance.example/investments/news/?symbol=BRK%20B"},
        {TreeLinkFamily::MessageBoard, 1, "x\r\ny", "http://boards.newsportal.example/?action=q&board=X%0D%0AY"},
        {TreeLinkFamily::Fundamental, 19, "T", "http://charts.fundamentals.example/home/wchart/chart.html?id=00019590&symbol=T&field=Revenues%20Selected"},
    };
    // The symbol is streamed on failure; QLatin1String reads each literal as Latin-1 text.
    for (const Case &c : cases)
        EXPECT_EQ(TreeLinkAddress(c.family, c.index, QLatin1String(c.symbol)), QLatin1String(c.address)) << c.symbol;
}

} // namespace
