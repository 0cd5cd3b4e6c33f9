// What every sheet benchmark's main sets up before the runs: an offscreen QApplication
// (unless a platform is chosen) and a throw-away program folder with an empty page cache;
// and the grids a build can be timed into (fresh and shown, or without a view).
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "core/MainHost.h"
#include "core/SharedState.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/AppPath.h"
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

} // namespace Bench
