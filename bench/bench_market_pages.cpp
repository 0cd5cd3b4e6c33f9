// The U.S. market page parser (Parse_US: cache file to US.dat) on pages of 1, 4 and 10 MB,
// beside libxml2 parsing the same bytes and collecting every td/th text, in the same run:
// the two alternate, must read the same last trade of every index, and their thread-CPU
// medians are printed with the ratio (goal: 3 times libxml2's speed, as the sheets).
#include "BenchApp.h"
#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include "platform/files/AnsiText.h"
#include "sheets/market/USIndexList.h"
#include "sheets/market/USMarketParser.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"

namespace {

QString g_usPath;

// Filler rows first, then every index label with its cells: the parser walks it all.
QByteArray USPage(qsizetype bytes)
{
    QByteArray tail;
    for (const USIndexEntry& e : USIndexList())
        if (e.symbol)
            tail += QByteArray("<TR><TD>") + e.text + "</TD><TD></TD><TD>4:00PM</TD><TD>1," + QByteArray::number(e.tableRow)
                + ".56</TD><TD>+1.25</TD><TD>+0.10%</TD><TD>x</TD></TR>\r\n";
    QByteArray page = "<html><TABLE>\r\n";
    for (int r = 0; page.size() + tail.size() < bytes; ++r)
        page += "<TR><TD>Other " + QByteArray::number(r) + "</TD><TD>1</TD><TD>2</TD></TR>\r\n";
    return page + tail + "</TABLE></html>\r\n";
}

// The last trades libxml2 finds: for each label in table order, the third cell after the
// first cell holding it past the previous label's row.
QStringList LibxmlTrades(const QByteArray& page)
{
    const std::vector<std::string> cells = Bench::LibxmlCells(page);
    QStringList trades;
    size_t from = 0;
    for (const USIndexEntry& e : USIndexList()) {
        if (!e.symbol)
            continue;
        for (size_t k = from; k + 3 < cells.size(); ++k)
            if (cells[k].find(e.text) != std::string::npos) {
                trades << QString::fromStdString(cells[k + 3]);
                from = k + 6;
                break;
            }
    }
    return trades;
}

QStringList OurTrades()
{
    ReadUSMarket();
    QStringList trades;
    for (const USIndexEntry& e : USIndexList())
        if (e.symbol)
            trades << USMarket[size_t(e.tableRow)].LastTrade;
    return trades;
}

std::string SizeName(int64_t mb)
{
    return std::to_string(mb) + " MB";
}

void BM_ParseUS_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = USPage(state.range(0) * 1024 * 1024);
    if (!WriteFileAtomic(g_usPath, page)) {
        state.SkipWithError("the page could not be written");
        return;
    }
    Parse_US();
    const QStringList ours = OurTrades(), base = LibxmlTrades(page);
    if (!Bench::SameResult(state, ours == base && !ours.isEmpty(),
                           "Parse_US and libxml2 read other last trades"))
        return;
    Bench::Alternate(state, "Parse_US " + SizeName(state.range(0)), "libxml2", 3.0,
                     [&] {
                         Parse_US();
                         return USMarket[0].LastTrade.size();
                     },
                     [&] { return LibxmlTrades(page).size(); });
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

BENCHMARK(BM_ParseUS_vs_libxml2)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    g_usPath = app.CacheFolder() + QStringLiteral("/US.Sh");
    Bench::App::Run(argc, argv);
    Bench::PrintRatios();
    return 0;
}
