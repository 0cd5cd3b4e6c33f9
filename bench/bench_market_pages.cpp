// Parses a 1 MB U.S. market page (Parse_US) and builds the world markets sheet
// (FG_WMarket) from a 1 MB page, beside a memchr pass over the same bytes in the same
// run; prints the time ratios.
#include "BenchApp.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "platform/AnsiText.h"
#include "platform/AppPath.h"
#include "sheets/market/MarketSheets.h"
#include "sheets/market/USMarketParser.h"

namespace {

struct Timing
{
    double seconds = 0;
    int runs = 0;
    double Mean() const { return runs ? seconds / runs : 0; }
};

Timing g_parse, g_world, g_scanUS, g_scanWorld;
QByteArray g_usPage, g_worldPage;

// Filler rows first, then the 37 labels with their cells: the parser walks it all.
QByteArray USPage()
{
    static const char* labels[] = {"30 Industrials", "20 Transportation", "15 Utilities", "65 Composite", "Volume in 000's",
                                   "Composite", "Tick", "ARMS", "Composite", "Volume in 000's", "National Market Composite",
                                   "Nasdaq 100", "500 Index", "100 Index", "400 MidCap", "600 SmallCap", "AMEX Composite",
                                   "AMEX Internet", "AMEX Networking", "Indi 500", "Major Market",
                                   "Pacific Exchange Technology", "Philadelphia Semiconductor", "Russell 1000",
                                   "Russell 2000", "Russell 3000", "TSC Internet", "Value Line", "Wilshire 5000",
                                   "30-Year Bond", "10-Year Note", "5-Year Note", "13-Week Bill", "Dow Jones Spot",
                                   "Dow Jones Futures", "Goldman Sachs Commodity", "Philadelphia Gold & Silver"};
    QByteArray page = "<html><TABLE>\r\n";
    for (int r = 0; page.size() < 1000 * 1024; ++r)
        page += "<TR><TD>Other " + QByteArray::number(r) + "</TD><TD>1</TD><TD>2</TD></TR>\r\n";
    for (const char* label : labels)
        page += QByteArray("<TR><TD>") + label
            + "</TD><TD></TD><TD>4:00PM</TD><TD>1,234.56</TD><TD>+1.25</TD><TD>+0.10%</TD><TD>x</TD></TR>\r\n";
    return page + "</TABLE></html>\r\n";
}

QByteArray WorldPage()
{
    QByteArray page = "<html><TABLE>\r\n";
    const char* regions[] = {"Americas", "Asia", "Europe", "Africa"};
    for (const char* region : regions) {
        page += QByteArray("<TR><TD>") + region + "</TD></TR>\r\n";
        for (int r = 0; r < 1300; ++r)
            page += "<TR><TD>Land " + QByteArray::number(r)
                + "</TD><TD>Index</TD><TD>^IX</TD><TD>Dec 12</TD><TD>1234.5</TD><TD>+1.5</TD><TD>+0.1%</TD>"
                  "<TD><a href=\"/c\">Chart</a>,<a href=\"/n\">News</a></TD></TR>\r\n";
    }
    return page + "</TABLE></html>\r\n";
}

long CountTags(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    long tags = 0;
    while ((p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)))) != nullptr) {
        ++tags;
        ++p;
    }
    return tags;
}

template <typename F> void Timed(benchmark::State& state, Timing& t, F&& f)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        f();
        t.seconds += clock.nsecsElapsed() / 1e9;
        ++t.runs;
    }
}

void BM_Parse_US_1MB(benchmark::State& state)
{
    Timed(state, g_parse, [] { Parse_US(); });
}
BENCHMARK(BM_Parse_US_1MB)->Unit(benchmark::kMillisecond);

void BM_MemchrTags_US_1MB(benchmark::State& state)
{
    Timed(state, g_scanUS, [] { benchmark::DoNotOptimize(CountTags(g_usPage)); });
}
BENCHMARK(BM_MemchrTags_US_1MB)->Unit(benchmark::kMillisecond);

void BM_FG_WMarket_1MB(benchmark::State& state)
{
    FakeSheetHost host;
    host.grid.show();
    SetHost(&host);
    Timed(state, g_world, [] {
        FG_WMarket();
        QApplication::processEvents();
    });
    state.counters["rows"] = host.grid.Rows();
    SetHost(nullptr);
}
BENCHMARK(BM_FG_WMarket_1MB)->Unit(benchmark::kMillisecond);

void BM_MemchrTags_World_1MB(benchmark::State& state)
{
    Timed(state, g_scanWorld, [] { benchmark::DoNotOptimize(CountTags(g_worldPage)); });
}
BENCHMARK(BM_MemchrTags_World_1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    g_usPage = USPage();
    g_worldPage = WorldPage();
    WriteFileAtomic(app.CacheFolder() + QStringLiteral("/US.Sh"), g_usPage);
    WriteFileAtomic(app.CacheFolder() + QStringLiteral("/Market.Sh"), g_worldPage);

    Bench::App::Run(argc, argv);
    if (g_parse.runs && g_scanUS.runs)
        std::printf("1 MB U.S. market page: Parse_US %.1f ms, memchr tag scan %.3f ms, ratio %.0f\n", g_parse.Mean() * 1e3,
                    g_scanUS.Mean() * 1e3, g_parse.Mean() / g_scanUS.Mean());
    if (g_world.runs && g_scanWorld.runs)
        std::printf("1 MB world markets page: FG_WMarket %.1f ms, memchr tag scan %.3f ms, ratio %.0f\n",
                    g_world.Mean() * 1e3, g_scanWorld.Mean() * 1e3, g_world.Mean() / g_scanWorld.Mean());
    return 0;
}
