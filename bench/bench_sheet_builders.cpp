// Whole builds of the sheets whose tables grow with the page (cache file to grid, drawing
// included), beside libxml2 parsing the same bytes and collecting every td/th text:
//  - the warm build at 1 MB, against libxml2 (goal: 3 times its speed);
//  - the first build into a fresh grid, as a Zoom window makes it, against the warm build
//    at 1, 4 and 10 MB (goal: within 1.3 times), and its growth from 1 to 10 MB (<= 11).
// Each page is a test page with the last row of its table repeated up to the size; before
// a figure is kept, the grid must show that row as many times as libxml2 finds it, and a
// fresh grid must show what the warm one shows. The quote table (FG_Current) is built from
// the records of a full set, beside libxml2 reading the same cells as a page.
#include "BenchApp.h"
#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <map>
#include <memory>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "platform/AnsiText.h"
#include "platform/CacheNames.h"
#include "sheets/market/MarketSheets.h"
#include "sheets/stock/StockSheets.h"
#include "stocks/StockRecords.h"

namespace {

constexpr qsizetype Megabyte = 1024 * 1024;

struct Builder
{
    const char* name;
    const char* fixture; // under tests/fixtures
    QString cacheName;   // in Cache/DataSheet
    void (*build)();
};

void BuildBR()
{
    FG_BR(QStringLiteral("brMAS_Q.Sh"));
}

const QString Stock = QStringLiteral("TST");

const Builder Builders[] = {
    {"FG_ABS", "sheets/abs.html", Stock + CacheSuffix::ABS, FG_ABS},
    {"FG_AIS", "sheets/ais.html", Stock + CacheSuffix::AIS, FG_AIS},
    {"FG_IT", "sheets/it.html", Stock + CacheSuffix::IT, FG_IT},
    {"FG_QR", "sheets/qr.html", Stock + CacheSuffix::QR, FG_QR},
    {"FG_UPH", "sheets/uph.html", Stock + CacheSuffix::UPH, FG_UPH},
    {"FG_DNH", "sheets/dnh.html", Stock + CacheSuffix::DNH, FG_DNH},
    {"FG_BRP", "sheets/brp.html", Stock + CacheSuffix::BRP, FG_BRP},
    {"FG_BR", "market/brMAS_Q.html", QStringLiteral("brMAS_Q.Sh"), BuildBR},
    {"FG_WMarket", "market/Market.html", QString::fromLatin1(CacheName::Market), FG_WMarket},
    {"FG_IPO_Price", "market/IPO_Prc.html", QStringLiteral("IPO_Prc.sh"), FG_IPO_Price},
};

QString g_cacheFolder;

// The fixture with its last table row that starts with a plain text (no entity) repeated
// until the page holds `bytes`; `marker` gets that text.
QByteArray Inflate(const char* fixture, qsizetype bytes, QString& marker)
{
    QFile f(QStringLiteral(BRIX_FIXTURES "/") + QLatin1String(fixture));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray page = f.readAll();
    const QByteArray lower = page.toLower();
    for (qsizetype close = lower.lastIndexOf("</tr>"); close > 0; close = lower.lastIndexOf("</tr>", close - 1)) {
        const qsizetype open = lower.lastIndexOf("<tr", close);
        const qsizetype cellEnd = lower.indexOf("</td>", open);
        if (open < 0 || cellEnd < 0 || cellEnd > close)
            continue;
        marker = VisibleText(DecodeAnsi(page.mid(open, cellEnd - open)), true);
        if (marker.isEmpty() || marker.contains(QLatin1Char('&')))
            continue;
        const QByteArray row = page.mid(open, close + 5 - open) + "\r\n";
        QByteArray rows;
        while (page.size() + rows.size() < bytes)
            rows += row;
        return page.insert(close + 5, "\r\n" + rows);
    }
    return {};
}

qsizetype GridCount(FlexGrid& grid, const QString& marker)
{
    qsizetype n = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            n += grid.TextMatrix(r, c) == marker;
    return n;
}

QStringList GridTexts(FlexGrid& grid)
{
    QStringList texts;
    texts << QString::number(grid.Rows()) << QString::number(grid.Cols());
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            texts << grid.TextMatrix(r, c);
    return texts;
}

// A shown stand-in main window whose grid has drawn once, as a new Zoom window's has.
std::unique_ptr<FakeSheetHost> FreshHost()
{
    auto host = std::make_unique<FakeSheetHost>();
    host->grid.show();
    QApplication::processEvents();
    return host;
}

int BuildInto(FakeSheetHost& host, void (*build)())
{
    SetHost(&host);
    build();
    QApplication::processEvents();
    SetHost(nullptr);
    return host.grid.Rows();
}

std::string SizeName(qsizetype bytes)
{
    return std::to_string(bytes / Megabyte) + " MB";
}

// Fresh-grid medians by builder and size, for the growth from 1 to 10 MB.
std::map<std::string, std::map<qsizetype, double>>& FreshMedians()
{
    static std::map<std::string, std::map<qsizetype, double>> medians;
    return medians;
}

void RecordGrowth(const std::string& name)
{
    const auto& m = FreshMedians()[name];
    const auto one = m.find(Megabyte), ten = m.find(10 * Megabyte);
    if (one != m.end() && ten != m.end() && one->second > 0)
        Bench::Limit(name + " fresh 10 MB / 1 MB", ten->second / one->second, 11.0);
}

// Writes the page, checks the grid against libxml2; false (and the run skipped) otherwise.
bool PreparePage(benchmark::State& state, const Builder& b, qsizetype bytes, QByteArray& page, QString& marker)
{
    page = Inflate(b.fixture, bytes, marker);
    if (page.isEmpty() || marker.isEmpty()) {
        state.SkipWithError("fixture not found");
        return false;
    }
    WriteFileAtomic(g_cacheFolder + QLatin1Char('/') + CanonicalCacheName(b.cacheName), page);
    return true;
}

qsizetype LibxmlCount(const QByteArray& page, const QString& marker)
{
    const std::string wanted = marker.toStdString();
    qsizetype n = 0;
    for (const std::string& cell : Bench::LibxmlCells(page))
        n += cell == wanted;
    return n;
}

void BM_Warm_vs_libxml2(benchmark::State& state, const Builder& b)
{
    QByteArray page;
    QString marker;
    if (!PreparePage(state, b, Megabyte, page, marker))
        return;
    std::unique_ptr<FakeSheetHost> host = FreshHost();
    BuildInto(*host, b.build);
    const qsizetype ours = GridCount(host->grid, marker), base = LibxmlCount(page, marker);
    if (!Bench::SameResult(state, ours == base && ours > 1,
                           std::string(b.name) + ": grid shows the repeated row " + std::to_string(ours)
                               + " times, libxml2 finds it " + std::to_string(base) + " times"))
        return;
    Bench::Alternate(state, std::string(b.name) + " whole build 1 MB", "libxml2", 3.0,
                     [&] { return BuildInto(*host, b.build); }, [&] { return LibxmlCount(page, marker); });
    state.counters["rows"] = host->grid.Rows();
}

// The first build into a new grid against a build into one that has built the sheet before;
// the two alternate, each fresh grid made outside the timed span.
void BM_Fresh_vs_warm(benchmark::State& state, const Builder& b)
{
    const qsizetype bytes = state.range(0) * Megabyte;
    QByteArray page;
    QString marker;
    if (!PreparePage(state, b, bytes, page, marker))
        return;
    std::unique_ptr<FakeSheetHost> warm = FreshHost();
    BuildInto(*warm, b.build);
    {
        std::unique_ptr<FakeSheetHost> fresh = FreshHost();
        BuildInto(*fresh, b.build);
        if (!Bench::SameResult(state, GridTexts(fresh->grid) == GridTexts(warm->grid) && GridCount(warm->grid, marker) > 1,
                               std::string(b.name) + ": a fresh grid shows another sheet than a warm one"))
            return;
    }
    std::vector<double> freshTimes, warmTimes;
    bool freshFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == freshFirst) {
                state.PauseTiming();
                std::unique_ptr<FakeSheetHost> fresh = FreshHost();
                state.ResumeTiming();
                const double t0 = Bench::Seconds(Bench::Timing::ThreadCpu);
                BuildInto(*fresh, b.build);
                freshTimes.push_back(Bench::Seconds(Bench::Timing::ThreadCpu) - t0);
                state.PauseTiming();
                fresh.reset();
                Bench::TidyHeap();
                state.ResumeTiming();
            } else {
                const double t0 = Bench::Seconds(Bench::Timing::ThreadCpu);
                BuildInto(*warm, b.build);
                warmTimes.push_back(Bench::Seconds(Bench::Timing::ThreadCpu) - t0);
                state.PauseTiming();
                Bench::TidyHeap();
                state.ResumeTiming();
            }
        }
        freshFirst = !freshFirst;
    }
    Bench::RatioLine line{std::string(b.name) + " fresh grid " + SizeName(bytes), Bench::Median(freshTimes),
                          Bench::Median(warmTimes), "warm", 0};
    line.within = 1.3;
    Bench::Record(line);
    FreshMedians()[b.name][bytes] = line.ours;
    RecordGrowth(b.name);
    state.counters["fresh_ms"] = line.ours * 1e3;
    state.counters["warm_ms"] = line.baseline * 1e3;
}

// A full set of quotes: 200 stocks with every field.
void FullSet()
{
    for (int i = 0; i < StockRows - 1; ++i) {
        StockRecord& s = Stocks[size_t(i)];
        const QString n = QString::number(i);
        s.Symbol = QStringLiteral("S") + n;
        s.Name = QStringLiteral("Company ") + n;
        s.LastSale = QStringLiteral("12.") + n.right(2).rightJustified(2, QLatin1Char('0'));
        s.DChange = i % 2 ? QStringLiteral("-0.25") : QStringLiteral("+0.50");
        s.PChange = i % 2 ? QStringLiteral("-2.0%") : QStringLiteral("+4.1%");
        s.Volume = QStringLiteral("1234500");
        s.TodayHigh = s.TodayLow = s.Bid = s.Ask = s.Opens = s.PreClose = QStringLiteral("12.25");
        s.LTS = QStringLiteral("100");
        s.High52 = QStringLiteral("20.50");
        s.Low52 = QStringLiteral("8.75");
        s.EPS = QStringLiteral("1.10");
        s.PE = QStringLiteral("11.1");
        s.DPS = QStringLiteral("0.20");
        s.Exchange = QStringLiteral("NYSE");
        s.Industry = QStringLiteral("Industry ") + n;
        s.LastUpdate = QStringLiteral("4:00PM");
    }
    StockCount = StockRows - 1;
}

// The same quotes as a page: one row of td cells per stock, as the grid shows them.
QByteArray QuotePageOf(FlexGrid& grid)
{
    QByteArray page = "<html><body><table>\r\n";
    for (int r = 2; r < grid.Rows(); ++r) {
        page += "<tr>";
        for (int c = 1; c < grid.Cols(); ++c)
            page += "<td>" + EncodeAnsi(grid.TextMatrix(r, c)) + "</td>";
        page += "</tr>\r\n";
    }
    return page + "</table></body></html>\r\n";
}

void BM_Current_vs_libxml2(benchmark::State& state)
{
    FullSet();
    std::unique_ptr<FakeSheetHost> host = FreshHost();
    BuildInto(*host, FG_Current);
    const QByteArray page = QuotePageOf(host->grid);
    qsizetype ours = 0;
    for (int r = 2; r < host->grid.Rows(); ++r)
        for (int c = 1; c < host->grid.Cols(); ++c)
            ours += host->grid.TextMatrix(r, c).size();
    qsizetype base = 0;
    for (const std::string& cell : Bench::LibxmlCells(page))
        base += qsizetype(cell.size());
    if (!Bench::SameResult(state, ours == base && ours > 0,
                           "FG_Current: grid " + std::to_string(ours) + " characters, libxml2 " + std::to_string(base)))
        return;
    Bench::Alternate(state, "FG_Current whole build (" + std::to_string(page.size() / 1024) + " KB set)", "libxml2",
                     3.0, [&] { return BuildInto(*host, FG_Current); },
                     [&] { return Bench::LibxmlCells(page).size(); });
    {
        std::vector<double> freshTimes, warmTimes;
        for (int k = 0; k < 5; ++k) {
            std::unique_ptr<FakeSheetHost> fresh = FreshHost();
            double t0 = Bench::Seconds(Bench::Timing::ThreadCpu);
            BuildInto(*fresh, FG_Current);
            freshTimes.push_back(Bench::Seconds(Bench::Timing::ThreadCpu) - t0);
            t0 = Bench::Seconds(Bench::Timing::ThreadCpu);
            BuildInto(*host, FG_Current);
            warmTimes.push_back(Bench::Seconds(Bench::Timing::ThreadCpu) - t0);
        }
        Bench::RatioLine line{"FG_Current fresh grid", Bench::Median(freshTimes), Bench::Median(warmTimes), "warm", 0};
        line.within = 1.3;
        Bench::Record(line);
    }
    StockCount = 0;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::App app(argc, argv);
    g_cacheFolder = app.CacheFolder();
    Bench::OneTestStock();

    for (const Builder& b : Builders)
        benchmark::RegisterBenchmark((std::string(b.name) + "/warm_vs_libxml2").c_str(),
                                     [&b](benchmark::State& state) { BM_Warm_vs_libxml2(state, b); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    for (const Builder& b : Builders)
        benchmark::RegisterBenchmark((std::string(b.name) + "/fresh_vs_warm").c_str(),
                                     [&b](benchmark::State& state) { BM_Fresh_vs_warm(state, b); })
            ->Unit(benchmark::kMillisecond)
            ->Arg(1)
            ->Arg(4)
            ->Arg(10)
            ->Iterations(5);
    benchmark::RegisterBenchmark("FG_Current/vs_libxml2", BM_Current_vs_libxml2)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    Bench::App::Run(argc, argv);
    Bench::PrintRatios();
    return 0;
}
