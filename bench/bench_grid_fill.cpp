// Fills a 5,000 x 20 grid through TextMatrix (painting off, as the sheet builders do) beside
// filling a plain QStandardItemModel shown in a QTableView of the same size in the same run;
// prints the time ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>

#include <cstdio>

#include "platform/controls/FlexGrid.h"

namespace {

constexpr int Rows = 5000;
constexpr int Cols = 20;
double g_gridSeconds = 0;
double g_modelSeconds = 0;
int g_gridRuns = 0;
int g_modelRuns = 0;

QString CellText(int r, int c)
{
    return QString::number(r * 31 + c * 7) + QStringLiteral(".25");
}

void BM_FlexGridTextMatrix(benchmark::State& state)
{
    FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        grid.setRedraw(false);
        grid.Clear();
        grid.setRows(Rows);
        grid.setCols(Cols);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                grid.setTextMatrix(r, c, CellText(r, c));
        grid.setRedraw(true);
        QApplication::processEvents();
        g_gridSeconds += clock.nsecsElapsed() / 1e9;
        ++g_gridRuns;
        grid.setRows(2);
    }
}
BENCHMARK(BM_FlexGridTextMatrix)->Unit(benchmark::kMillisecond);

void BM_StandardItemModel(benchmark::State& state)
{
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        model.clear();
        model.setRowCount(Rows);
        model.setColumnCount(Cols);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                model.setItem(r, c, new QStandardItem(CellText(r, c)));
        QApplication::processEvents();
        g_modelSeconds += clock.nsecsElapsed() / 1e9;
        ++g_modelRuns;
    }
}
BENCHMARK(BM_StandardItemModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_gridRuns && g_modelRuns) {
        const double grid = g_gridSeconds / g_gridRuns, model = g_modelSeconds / g_modelRuns;
        std::printf("5000 x 20 fill: FlexGrid %.1f ms, QStandardItemModel %.1f ms, ratio %.2f\n", grid * 1e3,
                    model * 1e3, grid / model);
    }
    return 0;
}
