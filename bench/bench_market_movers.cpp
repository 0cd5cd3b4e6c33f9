// Builds a market-movers list (FG_BR) from a 1 MB cached page, beside a memchr pass that
// counts the tags of the same page in the same run; prints the time ratio.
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

namespace {

double g_sheetSeconds = 0;
double g_scanSeconds = 0;
int g_sheetRuns = 0;
int g_scanRuns = 0;
QByteArray g_page;

QByteArray MegabytePage()
{
    QByteArray page = "<HTML><BODY><TABLE><TR><TH>Rank</TH><TH>Company</TH><TH>P/E<BR>Ratio</TH></TR>\r\n";
    for (int r = 1; page.size() < 1024 * 1024; ++r) {
        const QByteArray n = QByteArray::number(r);
        page += "<TR><TD>" + n + "</TD><TD><a href=\"/c?s=S" + n + "\">Company " + n + "</a></TD><TD>S" + n
            + "</TD><TD>1,234," + n + "</TD><TD>987,000</TD><TD>12.50</TD><TD>+0.50</TD><TD>14.2</TD></TR>\r\n";
    }
    return page + "</TABLE><p>Show more</p></BODY></HTML>\r\n";
}

void BM_FG_BR_1MB(benchmark::State& state)
{
    FakeSheetHost host;
    host.grid.show();
    SetHost(&host);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FG_BR(QStringLiteral("brMAS_Q.Sh"));
        QApplication::processEvents();
        g_sheetSeconds += clock.nsecsElapsed() / 1e9;
        ++g_sheetRuns;
    }
    state.counters["rows"] = host.grid.Rows();
    SetHost(nullptr);
}
BENCHMARK(BM_FG_BR_1MB)->Unit(benchmark::kMillisecond);

void BM_MemchrTags_1MB(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const char* p = g_page.constData();
        const char* end = p + g_page.size();
        long tags = 0;
        while ((p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)))) != nullptr) {
            ++tags;
            ++p;
        }
        benchmark::DoNotOptimize(tags);
        g_scanSeconds += clock.nsecsElapsed() / 1e9;
        ++g_scanRuns;
    }
}
BENCHMARK(BM_MemchrTags_1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    g_page = MegabytePage();
    WriteFileAtomic(app.CacheFolder() + QStringLiteral("/BrMAS_Q.Sh"), g_page);

    Bench::App::Run(argc, argv);
    if (g_sheetRuns && g_scanRuns) {
        const double sheet = g_sheetSeconds / g_sheetRuns, scan = g_scanSeconds / g_scanRuns;
        std::printf("1 MB market-movers page: FG_BR %.1f ms, memchr tag scan %.3f ms, ratio %.0f\n", sheet * 1e3,
                    scan * 1e3, sheet / scan);
    }
    return 0;
}
