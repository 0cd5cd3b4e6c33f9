// The balance sheet (FG_ABS) from a cached page, beside libxml2 parsing the same bytes and
// collecting every td/th text, in the same run:
//  - the builder's parse alone: decode, its replacements, the cut, the row/cell walk, no grid;
//  - the whole build from the cache file into the main grid.
// Both sides must find the same text in every cell, row by row, before a ratio is printed.
// Pages of 1, 4 and 10 MB show that the cost grows linearly.
#include "BenchApp.h"
#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "core/SharedState.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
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

// Rows of cell texts, as either side reads them.
using Rows = std::vector<QStringList>;

// The balance-sheet builder's parse steps, through the same helpers, without a grid: every
// cell's visible value by row and cell.
Rows ParseBalanceSheet(const QByteArray& bytes)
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
    Rows rows;
    WalkTable(table, [&](int r, int c, const QString& value) {
        if (size_t(r) >= rows.size())
            rows.resize(size_t(r) + 1);
        QStringList& row = rows[size_t(r)];
        while (row.size() < c)
            row << QString();
        row << value;
    });
    return rows;
}

// libxml2's rows of the page's table (the only one), each cell as a grid shows text.
Rows LibxmlRows(const QByteArray& page)
{
    Rows rows;
    for (const Bench::Table& table : Bench::LibxmlTables(page))
        for (const Bench::Row& cells : table) {
            QStringList row;
            for (const std::string& c : cells)
                row << QString::fromUtf8(c).replace(QChar(0xA0), QLatin1Char(' ')).simplified();
            rows.push_back(std::move(row));
        }
    return rows;
}

// The grid's rows below its two top rows (the years go to the fixed row under the name),
// each cut to the page's six columns after checking that nothing stands beyond them.
Rows GridRows(FlexGrid& grid, std::string& beyond)
{
    Rows rows;
    for (int r = 2; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c) {
            const QString text = grid.TextMatrix(r, c);
            if (c < 6)
                row << text;
            else if (!text.isEmpty() && beyond.empty())
                beyond = "grid row " + std::to_string(r) + " column " + std::to_string(c) + ": '" + text.toStdString() + "'";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The first row where the two sides differ, or an empty text.
std::string RowsDifference(const Rows& ours, const Rows& base, int firstRow)
{
    for (size_t r = 0; r < std::min(ours.size(), base.size()); ++r)
        if (ours[r] != base[r])
            return "row " + std::to_string(r + size_t(firstRow)) + ": " + Bench::FirstDifference(ours[r], base[r], "cell");
    if (ours.size() != base.size())
        return "ours " + std::to_string(ours.size()) + " rows, libxml2 " + std::to_string(base.size());
    return std::string();
}

std::string SizeName(int64_t kb)
{
    return kb >= 1024 ? std::to_string(kb / 1024) + " MB" : std::to_string(kb) + " KB";
}

void BM_ABS_parse_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = BalanceSheetPage(state.range(0) * 1024);
    const Rows ours = ParseBalanceSheet(page);
    const std::string difference = RowsDifference(ours, LibxmlRows(page), 0);
    if (!Bench::SameResult(state, difference.empty() && !ours.empty(),
                           "FG_ABS parse " + SizeName(state.range(0)) + ": " + difference))
        return;
    Bench::Alternate(state, "FG_ABS parse " + SizeName(state.range(0)), "libxml2", 10.0,
                     [&] { return ParseBalanceSheet(page).size(); }, [&] { return LibxmlRows(page).size(); });
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

void BM_ABS_build_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = BalanceSheetPage(state.range(0) * 1024);
    if (!WriteFileAtomic(g_cachePage, page)) {
        state.SkipWithError("the page could not be written");
        return;
    }
    FakeSheetHost host;
    host.grid.show();
    SetHost(&host);
    const auto build = [&] {
        FG_ABS();
        QApplication::processEvents();
        return host.grid.Rows();
    };
    build();
    std::string difference;
    const Rows ours = GridRows(host.grid, difference);
    // The page's first row (the years) goes to the fixed row, under the name; the grid ends
    // with the walk's two empty rows.
    const auto base = [&] {
        Rows rows = LibxmlRows(page);
        if (!rows.empty())
            rows.erase(rows.begin());
        rows.insert(rows.end(), 2, QStringList(6, QString()));
        return rows;
    };
    if (difference.empty())
        difference = RowsDifference(ours, base(), 2);
    if (Bench::SameResult(state, difference.empty() && !ours.empty(),
                          "FG_ABS whole build " + SizeName(state.range(0)) + ": " + difference))
        Bench::Alternate(state, "FG_ABS whole build " + SizeName(state.range(0)), "libxml2", 3.0, build,
                         [&] { return base().size(); });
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
