// A market-movers list (FG_BR) built from cached pages of 1, 4 and 10 MB into the grid,
// beside libxml2 parsing the same bytes and collecting every td/th text, in the same run:
// the two alternate, must find the same symbols, and their thread-CPU medians are printed
// with the ratio (goal: 3 times libxml2's speed).
#include "BenchApp.h"
#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "platform/AnsiText.h"
#include "platform/CacheNames.h"
#include "sheets/market/MarketSheets.h"

namespace {

QString g_pagePath;

QByteArray MoversPage(qsizetype bytes)
{
    QByteArray page = "<HTML><BODY><TABLE><TR><TH>Rank</TH><TH>Company</TH><TH>P/E<BR>Ratio</TH></TR>\r\n";
    for (int r = 1; page.size() < bytes; ++r) {
        const QByteArray n = QByteArray::number(r);
        page += "<TR><TD>" + n + "</TD><TD><a href=\"/c?s=S" + n + "\">Company " + n + "</a></TD><TD>S" + n
            + "</TD><TD>1,234," + n + "</TD><TD>987,000</TD><TD>12.50</TD><TD>+0.50</TD><TD>14.2</TD></TR>\r\n";
    }
    return page + "</TABLE><p>Show more</p></BODY></HTML>\r\n";
}

bool IsSymbol(const QString& text)
{
    return text.size() > 1 && text[0] == QLatin1Char('S') && text[1].isDigit();
}

qsizetype GridSymbols(FlexGrid& grid)
{
    qsizetype n = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        n += IsSymbol(grid.TextMatrix(r, 2));
    return n;
}

qsizetype LibxmlSymbols(const QByteArray& page)
{
    qsizetype n = 0;
    for (const std::string& cell : Bench::LibxmlCells(page))
        n += IsSymbol(QString::fromStdString(cell));
    return n;
}

void BM_FG_BR_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = MoversPage(state.range(0) * 1024 * 1024);
    WriteFileAtomic(g_pagePath, page);
    FakeSheetHost host;
    host.grid.show();
    SetHost(&host);
    const auto build = [&] {
        FG_BR(QStringLiteral("brMAS_Q.Sh"));
        QApplication::processEvents();
        return host.grid.Rows();
    };
    build();
    const qsizetype ours = GridSymbols(host.grid), base = LibxmlSymbols(page);
    if (Bench::SameResult(state, ours == base && ours > 0,
                          "grid " + std::to_string(ours) + " symbols, libxml2 " + std::to_string(base)))
        Bench::Alternate(state, "FG_BR " + std::to_string(state.range(0)) + " MB", "libxml2", 3.0, build,
                         [&] { return LibxmlSymbols(page); });
    state.counters["rows"] = host.grid.Rows();
    SetHost(nullptr);
}

BENCHMARK(BM_FG_BR_vs_libxml2)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    g_pagePath = app.CacheFolder() + QLatin1Char('/') + CanonicalCacheName(QStringLiteral("brMAS_Q.Sh"));
    Bench::App::Run(argc, argv);
    Bench::PrintRatios();
    return 0;
}
