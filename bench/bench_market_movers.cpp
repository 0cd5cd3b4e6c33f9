// A market-movers list (FG_BR) built from cached pages of 1, 4 and 10 MB into the grid,
// beside libxml2 parsing the same bytes and laying its table out as the grid shows it, in
// the same run: every cell of the grid must be libxml2's before the two alternate; their
// thread-CPU medians are printed with the ratio (goal: 3 times libxml2's speed).
#include "BenchApp.h"
#include "GridCells.h"
#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "platform/files/AnsiText.h"
#include "platform/files/CacheNames.h"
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

using Bench::Cells;
using Bench::GridCells;
using Bench::GridDifference;

QStringList Padded(QStringList row, int cols)
{
    while (row.size() < cols)
        row << QString();
    return row;
}

// libxml2's side: the page's table as the movers sheet shows it. Its own heads and title on
// rows 0 and 1; then each page row below the heads as one line of its texts that are not
// empty, the company's link made whole in column 9.
Cells LibxmlGrid(const QByteArray& page)
{
    std::vector<Bench::Table> links;
    const std::vector<Bench::Table> tables = Bench::LibxmlTables(page, &links);
    Cells rows{Padded({"Rank", "Company Name", "Symbol", "Volume", "50-Day Avg. Vol.", "Closing Price", "Price Change",
                       "P/E Ratio"},
                      10),
               Padded({"", "Most Active Stocks (NASDAQ)"}, 10)};
    if (tables.empty())
        return rows;
    const Bench::Table& t = tables[0];
    for (size_t r = 1; r < t.size(); ++r) {
        QStringList row;
        for (const std::string& cell : t[r])
            if (QString text = QString::fromUtf8(cell).trimmed(); !text.isEmpty())
                row << text;
        row = Padded(row, 9);
        const std::string& href = t[r].size() > 1 ? links[0][r][1] : std::string();
        if (!href.empty() && href[0] == '/')
            row << QStringLiteral("http://movers.marketpulse.example") + QString::fromStdString(href);
        rows.push_back(Padded(row, 10));
    }
    return rows;
}

void BM_FG_BR_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = MoversPage(state.range(0) * 1024 * 1024);
    if (!WriteFileAtomic(g_pagePath, page)) {
        state.SkipWithError("the page could not be written");
        return;
    }
    FakeSheetHost host;
    host.grid.show();
    SetHost(&host);
    const auto build = [&] {
        FG_BR(QStringLiteral("brMAS_Q.Sh"));
        QApplication::processEvents();
        return host.grid.Rows();
    };
    build();
    const Cells ours = GridCells(host.grid);
    const std::string difference = GridDifference(ours, LibxmlGrid(page));
    if (Bench::SameResult(state, difference.empty() && ours.size() > 3,
                          "FG_BR " + std::to_string(state.range(0)) + " MB: " + difference))
        Bench::Alternate(state, "FG_BR " + std::to_string(state.range(0)) + " MB", "libxml2", 3.0, build,
                         [&] { return LibxmlGrid(page).size(); });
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
