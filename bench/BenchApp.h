// What every sheet benchmark's main sets up before the runs: an offscreen QApplication
// (unless a platform is chosen) and a throw-away program folder with an empty page cache.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "core/SharedState.h"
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

} // namespace Bench
