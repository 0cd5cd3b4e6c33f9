// Whole builds of the per-stock sheets whose tables grow with the page (grid included),
// beside libxml2 parsing the same bytes and collecting every td/th text, in the same run.
// Each page is a test page with the last row of its table repeated up to 1 MB; before a
// ratio is printed, the grid must show that row as many times as libxml2 finds it.
#include "BenchApp.h"
#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "platform/AnsiText.h"
#include "platform/AppPath.h"
#include "platform/CacheNames.h"
#include "sheets/stock/StockSheets.h"
#include "stocks/StockRecords.h"

namespace {

constexpr qsizetype PageBytes = 1024 * 1024;

struct Builder
{
    const char* name;
    const char* fixture;
    const char* suffix;
    void (*build)();
};

const Builder Builders[] = {
    {"FG_AIS", "ais.html", CacheSuffix::AIS, FG_AIS}, {"FG_IT", "it.html", CacheSuffix::IT, FG_IT},
    {"FG_QR", "qr.html", CacheSuffix::QR, FG_QR},     {"FG_UPH", "uph.html", CacheSuffix::UPH, FG_UPH},
    {"FG_DNH", "dnh.html", CacheSuffix::DNH, FG_DNH}, {"FG_BRP", "brp.html", CacheSuffix::BRP, FG_BRP},
};

QString g_cacheFolder;

// The fixture with the last table row repeated until the page holds `bytes`; `marker` gets
// the visible text of that row's first cell.
QByteArray Inflate(const char* fixture, qsizetype bytes, QString& marker)
{
    QFile f(QStringLiteral(BRIX_FIXTURES "/sheets/") + QLatin1String(fixture));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray page = f.readAll();
    const QByteArray lower = page.toLower();
    const qsizetype close = lower.lastIndexOf("</tr>");
    const qsizetype open = lower.lastIndexOf("<tr", close);
    if (close < 0 || open < 0)
        return {};
    const QByteArray row = page.mid(open, close + 5 - open) + "\r\n";
    const qsizetype cellEnd = lower.indexOf("</td>", open);
    marker = VisibleText(DecodeAnsi(page.mid(open, cellEnd - open)), true);
    QByteArray rows;
    while (page.size() + rows.size() < bytes)
        rows += row;
    return page.insert(close + 5, "\r\n" + rows);
}

qsizetype GridCount(FlexGrid& grid, const QString& marker)
{
    qsizetype n = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            n += grid.TextMatrix(r, c) == marker;
    return n;
}

void BM_Build_vs_libxml2(benchmark::State& state, const Builder& builder)
{
    QString marker;
    const QByteArray page = Inflate(builder.fixture, PageBytes, marker);
    if (page.isEmpty() || marker.isEmpty()) {
        state.SkipWithError("fixture not found");
        return;
    }
    WriteFileAtomic(g_cacheFolder + QStringLiteral("/TST") + QLatin1String(builder.suffix), page);
    FakeSheetHost host;
    host.grid.show();
    SetHost(&host);
    const auto build = [&] {
        builder.build();
        QApplication::processEvents();
        return host.grid.Rows();
    };
    const auto libxml = [&] {
        const std::string wanted = marker.toStdString();
        qsizetype n = 0;
        for (const std::string& cell : Bench::LibxmlCells(page))
            n += cell == wanted;
        return n;
    };
    build();
    const qsizetype ours = GridCount(host.grid, marker), base = libxml();
    if (Bench::SameResult(state, ours == base && ours > 1,
                          std::string(builder.name) + ": grid shows the repeated row " + std::to_string(ours)
                              + " times, libxml2 finds it " + std::to_string(base) + " times"))
        Bench::Alternate(state, std::string(builder.name) + " whole build 1 MB", "libxml2", 3.0, build, libxml);
    state.counters["rows"] = host.grid.Rows();
    SetHost(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    g_cacheFolder = app.CacheFolder();
    Bench::OneTestStock();

    for (const Builder& b : Builders)
        benchmark::RegisterBenchmark(b.name, [&b](benchmark::State& state) { BM_Build_vs_libxml2(state, b); })
            ->Unit(benchmark::kMillisecond);
    Bench::App::Run(argc, argv);
    Bench::PrintRatios();
    return 0;
}
