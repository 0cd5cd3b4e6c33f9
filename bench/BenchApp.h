// What every sheet benchmark's main sets up before the runs: an offscreen QApplication
// (unless a platform is chosen) and a throw-away program folder with an empty page cache;
// and the grids a build can be timed into (fresh and shown, or without a view).
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "core/MainHost.h"
#include "core/SharedState.h"
#include "platform/controls/FlexGrid.h"
#include "platform/AppPath.h"
#include "stocks/StockRecords.h"

namespace Bench {

class App
{
public:
    App(int& argc, char** argv) : app_(argc, argv)
    {
        SetAppPath(dir_.path());
        QDir().mkpath(CacheFolder());
    }

    QString CacheFolder() const { return dir_.path() + QStringLiteral("/Cache/DataSheet"); }

    // Runs the benchmarks chosen on the command line.
    static void Run(int& argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

private:
    // Set before the application is made: it picks its platform once.
    struct Offscreen
    {
        Offscreen()
        {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    } offscreen_;
    QApplication app_;
    QTemporaryDir dir_;
};

// One stock in the set, TST, and current: the stock sheets are built for it.
inline void OneTestStock()
{
    Stocks[0].Symbol = QStringLiteral("TST");
    Stocks[0].Name = QStringLiteral("Test Corp");
    StockCount = 1;
    CurrentSymbol = QStringLiteral("TST");
}

// A new grid, shown at a Zoom window's size and painted once, as a Zoom window gives its
// first build: nothing of a sheet has ever been sized in it.
inline std::unique_ptr<FlexGrid> FreshGrid()
{
    auto grid = std::make_unique<FlexGrid>();
    grid->resize(600, 400);
    grid->show();
    QApplication::processEvents();
    return grid;
}

// A grid without a view: a build into it is the builder's work and the store's alone.
inline std::unique_ptr<FlexGrid> ModelOnlyGrid()
{
    return std::make_unique<FlexGrid>(nullptr, FlexGrid::ModelOnly);
}

// The main window the builders draw into (it becomes the program's host while it lives),
// with its grid swappable: Into(grid) sends the following builds to that grid, Into(nullptr)
// back to the host's own grid.
class GridHost : public FakeSheetHost
{
public:
    GridHost() { SetHost(this); }
    ~GridHost() override
    {
        if (::Host() == this)
            SetHost(nullptr);
    }
    void Into(FlexGrid* target) { m_target = target; }
    FlexGrid* FG() override { return m_target ? m_target : &grid; }

private:
    FlexGrid* m_target = nullptr;
};

} // namespace Bench
