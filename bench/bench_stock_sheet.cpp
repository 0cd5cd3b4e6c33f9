// The balance sheet (FG_ABS) from a cached page, beside libxml2 parsing the same bytes and
// collecting every td/th text, in the same run:
//  - the builder's parse alone: decode, its replacements, the cut, the row/cell walk, no grid;
//  - the whole build from the cache file into the main grid.
// Both sides must find the same cells and characters before a ratio is printed.
// Pages of 1, 4 and 10 MB show that the cost grows linearly.
#include "BenchApp.h"
#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "core/SharedState.h"
#include "platform/AnsiText.h"
#include "platform/AppPath.h"
#include "sheets/stock/SheetText.h"
#include "sheets/stock/SheetWalk.h"
#include "sheets/stock/StockSheets.h"
#include "stocks/StockRecords.h"

namespace {

QString g_cachePage;

QByteArray BalanceSheetPage(qsizetype bytes)
{
    QByteArray page = "<HTML><body><b>Annual Balance Sheet</b><table>\r\n";
    for (int r = 0; page.size() < bytes; ++r) {
        page += "<TR><TD>Line item " + QByteArray::number(r) + "</TD>";
        for (int c = 0; c < 5; ++c)
            page += "<TD align=right><font size=-1>" + QByteArray::number(r * 17 + c * 1003)
                    + ",250</font></TD>";
        page += "</TR>\r\n";
    }
    return page + "</table></body></HTML>\r\n";
}

// The balance-sheet builder's parse steps, through the same helpers, without a grid.
Bench::Tally ParseBalanceSheet(const QByteArray& bytes)
{
    using namespace Sheet;
    QString page = DecodeAnsi(bytes);
    page = ReplaceChain(std::move(page), {{"HTML", "html"}, {"Html", "html"}});
    const qsizetype at = Find(page, QStringLiteral("Annual Balance Sheet"));
    const qsizetype start = Find(page, QStringLiteral("<table"), at);
    QString table = Take(page, start, Find(page, QStringLiteral("</table>"), start));
    table = ReplaceChain(std::move(table), {{"\t", " "},
                                 {"TD", "td"},
                                 {"Td", "td"},
                                 {"TR", "tr"},
                                 {"TH", "th"},
                                 {"</font></font>", "</font>"},
                                 {"ii", ""}});
    Bench::Tally tally;
    WalkTable(table, [&](int, int, const QString& value) {
        ++tally.cells;
        tally.chars += value.size();
    });
    return tally;
}

// What the grid shows of the page: every cell below the title row.
Bench::Tally GridTally(FlexGrid& grid)
{
    Bench::Tally tally;
    for (int r = 2; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            const QString text = grid.TextMatrix(r, c);
            if (!text.isEmpty()) {
                ++tally.cells;
                tally.chars += text.size();
            }
        }
    return tally;
}

std::string SizeName(int64_t kb)
{
    return kb >= 1024 ? std::to_string(kb / 1024) + " MB" : std::to_string(kb) + " KB";
}

void BM_ABS_parse_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = BalanceSheetPage(state.range(0) * 1024);
    const Bench::Tally ours = ParseBalanceSheet(page);
    const Bench::Tally base = Bench::TallyOf(Bench::LibxmlCells(page));
    if (!Bench::SameResult(state, ours == base && ours.cells > 0, Bench::Describe(ours, base)))
        return;
    Bench::Alternate(state, "FG_ABS parse " + SizeName(state.range(0)), "libxml2", 10.0,
                     [&] { return ParseBalanceSheet(page).chars; },
                     [&] { return Bench::TallyOf(Bench::LibxmlCells(page)).chars; });
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

void BM_ABS_build_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = BalanceSheetPage(state.range(0) * 1024);
    WriteFileAtomic(g_cachePage, page);
    FakeSheetHost host;
    host.grid.show();
    SetHost(&host);
    const auto build = [&] {
        FG_ABS();
        QApplication::processEvents();
        return host.grid.Rows();
    };
    build();
    const Bench::Tally ours = GridTally(host.grid);
    // The page's first row of six cells (the years) goes to the fixed row, under the name.
    std::vector<std::string> cells = Bench::LibxmlCells(page);
    cells.erase(cells.begin(), cells.begin() + std::min<size_t>(6, cells.size()));
    const Bench::Tally base = Bench::TallyOf(cells);
    if (Bench::SameResult(state, ours == base && ours.cells > 0, Bench::Describe(ours, base)))
        Bench::Alternate(state, "FG_ABS whole build " + SizeName(state.range(0)), "libxml2", 3.0, build,
                         [&] { return Bench::TallyOf(Bench::LibxmlCells(page)).chars; });
    state.counters["rows"] = host.grid.Rows();
    SetHost(nullptr);
}

BENCHMARK(BM_ABS_parse_vs_libxml2)->Arg(1024)->Arg(4096)->Arg(10240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ABS_build_vs_libxml2)->Arg(1024)->Arg(4096)->Arg(10240)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    Bench::OneTestStock();
    g_cachePage = app.CacheFolder() + QStringLiteral("/TST_ABS.Sh");

    Bench::App::Run(argc, argv);
    Bench::PrintRatios();
    return 0;
}
