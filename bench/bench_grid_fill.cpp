// Fills a shown 5,000 x 20 grid as a sheet builder does (drawing off: texts, a taller row in
// ten, column widths and alignments, drawing on, one paint) beside a minimal table model
// doing the same on a table view of the same size: filled, reset once, sized with the
// view's drawing off. Both sides alternate and must show the same texts and sizes.
// The first build into a fresh grid (as a new Zoom window makes) is timed too, without a
// warm-up, against the warm build of the same grid.
#include "BenchApp.h"
#include "MinimalTable.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <vector>

#include "platform/controls/FlexGrid.h"

namespace {

constexpr int Rows = 5000;
constexpr int Cols = 20;
constexpr int TallRowTwips = 480;
constexpr int ColTwips = 1200;

QString CellText(int r, int c)
{
    return QString::number(r * 31 + c * 7) + QStringLiteral(".25");
}

bool TallRow(int r)
{
    return r % 10 == 1;
}

// The builder's way: drawing off, cleared, sized, filled, drawing on, painted.
void FillGrid(FlexGrid& grid)
{
    grid.setRedraw(false);
    grid.Clear();
    grid.setRows(2);
    grid.setCols(Cols);
    grid.setRows(Rows);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c)
            grid.setTextMatrix(r, c, CellText(r, c));
        if (TallRow(r))
            grid.setRowHeight(r, TallRowTwips);
    }
    for (int c = 0; c < Cols; ++c) {
        grid.setColWidth(c, ColTwips);
        grid.setColAlignment(c, 7);
    }
    grid.setRedraw(true);
    QApplication::processEvents();
}

// The baseline: the minimal model on a shown view of the grid's size.
struct Baseline
{
    Bench::MinimalTable table{800, 600};
    Bench::MinimalModel& model = table.model;
    QTableView& view = table.view;
    void Fill()
    {
        table.Fill(
            Rows, Cols, CellText, [](int) { return Qt::AlignRight | Qt::AlignVCenter; },
            [](QTableView& v) {
                for (int c = 0; c < Cols; ++c)
                    v.setColumnWidth(c, ColTwips / 15);
                for (int r = 0; r < Rows; ++r)
                    if (TallRow(r))
                        v.setRowHeight(r, TallRowTwips / 15);
            });
    }
};

// The grid shows what the model view shows: texts, column widths and row heights.
bool SameResult(const FlexGrid& grid, const Baseline& base)
{
    if (grid.Rows() != Rows || grid.Cols() != Cols || base.model.rowCount() != Rows)
        return false;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c)
            if (grid.TextMatrix(r, c) != base.model.Text(r, c))
                return false;
        // Row 0 is the grid's fixed row, drawn in its band.
        if (r > 0 && grid.rowHeight(r) != base.view.rowHeight(r)) {
            std::fprintf(stderr, "row %d: %d against %d\n", r, grid.rowHeight(r), base.view.rowHeight(r));
            return false;
        }
    }
    for (int c = 1; c < Cols; ++c)
        if (grid.columnWidth(c) != base.view.columnWidth(c))
            return false;
    return true;
}

// Each sample a new shown grid, built once (the first build of a Zoom window), beside the
// next build into the same grid.
void BM_FreshGridFill(benchmark::State& state)
{
    std::vector<double> fresh, warm;
    bool same = true;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<FlexGrid> grid = Bench::FreshGrid();
        state.ResumeTiming();
        double t0 = Bench::Seconds(Bench::Timing::ThreadCpu);
        FillGrid(*grid);
        fresh.push_back(Bench::Seconds(Bench::Timing::ThreadCpu) - t0);
        t0 = Bench::Seconds(Bench::Timing::ThreadCpu);
        FillGrid(*grid);
        warm.push_back(Bench::Seconds(Bench::Timing::ThreadCpu) - t0);
        same = same && grid->rowHeight(1) == TallRowTwips / 15 && grid->rowHeight(2) == grid->rowHeight(Rows - 1);
    }
    // The first build of the whole run, before any other, is the first sample.
    std::printf("first build of the run into a fresh grid: %.1f ms\n", fresh.front() * 1e3);
    if (!Bench::SameResult(state, same, "fresh grid sizes"))
        return;
    const double f = Bench::Median(fresh), w = Bench::Median(warm);
    Bench::Ratios().push_back({"first build into a fresh grid", f, w, "warm build", 1.0 / 1.3});
}
BENCHMARK(BM_FreshGridFill)->Unit(benchmark::kMillisecond)->Iterations(7);


void BM_GridFill(benchmark::State& state)
{
    FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    QApplication::processEvents();
    Baseline base;
    // Both sides are checked alike before any ratio is kept.
    FillGrid(grid);
    base.Fill();
    if (!Bench::SameResult(state, SameResult(grid, base), "grid fill 5,000 x 20"))
        return;
    Bench::Alternate(state, "grid fill 5,000 x 20", "minimal table model", 1.0,
                     [&] { FillGrid(grid); return grid.Rows(); },
                     [&] { base.Fill(); return base.model.rowCount(); });
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond)->Iterations(11);

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    Bench::App::Run(argc, argv);
    Bench::PrintRatios();
    return 0;
}
