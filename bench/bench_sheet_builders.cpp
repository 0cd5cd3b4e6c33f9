// Whole builds of the sheets whose tables grow with the page (cache file to grid, drawing
// included):
//  - the warm build at 1 MB, against libxml2 parsing the same bytes and laying its cells
//    out as the grid shows them (goal: 3 times its speed);
//  - the first build into a fresh grid, as a Zoom window makes it, against the warm build
//    at 1, 4 and 10 MB (goal: within 1.3 times), and its growth from 1 to 10 MB (<= 11),
//    the three sizes taken in turn in one loop so that all three medians see the same
//    machine.
// Each page is a test page with the last row of its table repeated up to the size. Before
// any figure is kept, every cell of the grid must be what libxml2 finds in the page's table,
// and a fresh grid must show what the warm one shows. The quote table (FG_Current) reads
// no page: it is built from the records of a full set, beside a minimal table model showing
// the same records on a shown table view.
#include "BenchApp.h"
#include "GridCells.h"
#include "LibxmlCells.h"
#include "MinimalTable.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include <iterator>
#include <memory>

#include "../tests/sheets/stock/FakeSheetHost.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "platform/files/AnsiText.h"
#include "platform/files/CacheNames.h"
#include "sheets/market/MarketSheets.h"
#include "sheets/stock/StockSheets.h"
#include "stocks/StockRecords.h"

namespace {

constexpr qsizetype Megabyte = 1024 * 1024;

// Every cell's text of a grid, row by row.
using Bench::Cells;
using Bench::GridCells;

// The page as libxml2 reads it: every table's cell texts and each cell's first link.
struct LibxmlPage
{
    std::vector<Bench::Table> tables, links;
    // Links are read only for the builders that show them.
    LibxmlPage(const QByteArray& page, bool withLinks) { tables = Bench::LibxmlTables(page, withLinks ? &links : nullptr); }
    // The table the repeated row grows: the page's largest.
    size_t Largest() const
    {
        size_t best = 0;
        for (size_t t = 1; t < tables.size(); ++t)
            if (tables[t].size() > tables[best].size())
                best = t;
        return best;
    }
};

// A cell's text as the builders' walk leaves it: only "&amp;" is read as "&", so a no-break
// space stays the entity it was written as; no blanks at either end.
QString Shown(const std::string& cell)
{
    return QString::fromUtf8(cell).replace(QChar(0xA0), QStringLiteral("&nbsp;")).trimmed();
}

QStringList Padded(QStringList row, int cols)
{
    while (row.size() < cols)
        row << QString();
    return row;
}

QStringList Texts(const Bench::Row& cells)
{
    QStringList row;
    for (const std::string& c : cells)
        row << Shown(c);
    return row;
}

// The page's cells from `from` on (the "More Info" lists) split at their commas, as the
// market builders split them; a comma in an earlier cell (a company name, a figure) stays.
QStringList CommaCells(const Bench::Row& cells, size_t from)
{
    QStringList row;
    for (size_t i = 0; i < cells.size(); ++i) {
        const QString text = QString::fromUtf8(cells[i]);
        const QStringList parts = i >= from ? text.split(QLatin1Char(',')) : QStringList{text};
        for (const QString& part : parts)
            row << QString(part).replace(QChar(0xA0), QStringLiteral("&nbsp;")).trimmed();
    }
    return row;
}

QString Name()
{
    return Stocks[0].Name;
}

// The statements: the name and the page's periods on row 0, the title on row 1, then every
// page row; the walk's empty rows last.
Cells Statement(const LibxmlPage& p, const QString& title, int trailing)
{
    const Bench::Table& t = p.tables[p.Largest()];
    Cells rows;
    QStringList head{Name()};
    for (size_t c = 1; !t.empty() && c < t[0].size(); ++c)
        head << Shown(t[0][c]);
    rows.push_back(Padded(head, 6));
    rows.push_back(Padded({title}, 6));
    for (size_t r = 1; r < t.size(); ++r)
        rows.push_back(Padded(Texts(t[r]), 6));
    for (int k = 0; k < trailing; ++k)
        rows.push_back(Padded({}, 6));
    return rows;
}

Cells ExpectABS(const LibxmlPage& p)
{
    return Statement(p, QStringLiteral("Annual Balance Sheet"), 2);
}

Cells ExpectAIS(const LibxmlPage& p)
{
    return Statement(p, QStringLiteral("Annual Income Statement"), 1);
}

// Insider trades: the insider's link in column 1 before the name.
Cells ExpectIT(const LibxmlPage& p)
{
    const size_t at = p.Largest();
    const Bench::Table& t = p.tables[at];
    Cells rows{{"Date", "", "Name", "Action", "Shares", "Type", "Price", "Value"},
               Padded({"", "", Name() + QStringLiteral("\r\nInsider Trades")}, 8)};
    for (size_t r = 1; r < t.size(); ++r) {
        QStringList row = Texts(t[r]);
        row.insert(1, t[r].size() > 1 ? QString::fromStdString(p.links[at][r][1]) : QString());
        rows.push_back(Padded(row, 8));
    }
    rows.push_back(Padded({}, 8));
    rows.push_back(Padded({}, 8));
    return rows;
}

// Quarterly reports: the form after a blank, the filing's link in column 4.
Cells ExpectQR(const LibxmlPage& p)
{
    const size_t at = p.Largest();
    const Bench::Table& t = p.tables[at];
    Cells rows{Padded({"Date", "Fillings"}, 7), Padded({"", "", Name() + QStringLiteral(" Quarterly Reports")}, 7)};
    for (size_t r = 1; r < t.size(); ++r) {
        const QStringList cells = Padded(Texts(t[r]), 3);
        const QString link = t[r].size() > 1 ? QString::fromStdString(p.links[at][r][1]) : QString();
        rows.push_back(Padded({cells[0], QLatin1Char(' ') + cells[1], cells[2], QString(), link}, 7));
    }
    rows.push_back(Padded({}, 7));
    return rows;
}

// The broker histories: the page's rows below its three heading rows.
Cells History(const LibxmlPage& p, const QString& title)
{
    const Bench::Table& t = p.tables[p.Largest()];
    Cells rows{{"Date", "Broker", QStringLiteral("Comments on ") + Name()},
               Padded({Stocks[0].Symbol + QStringLiteral("\r\n") + title}, 3)};
    for (size_t r = 3; r < t.size(); ++r)
        rows.push_back(Padded(Texts(t[r]), 3));
    return rows;
}

Cells ExpectUPH(const LibxmlPage& p)
{
    return History(p, QStringLiteral("Upgrades"));
}

Cells ExpectDNH(const LibxmlPage& p)
{
    return History(p, QStringLiteral("Downgrades"));
}

// Broker reports: the page's rows from its column heads on.
Cells ExpectBRP(const LibxmlPage& p)
{
    const Bench::Table& t = p.tables[p.Largest()];
    Cells rows;
    for (size_t r = 1; r < t.size(); ++r)
        rows.push_back(Padded(Texts(t[r]), 3));
    rows.push_back(Padded({}, 3));
    rows.push_back(Padded({}, 3));
    return rows;
}

// A movers list: each page row below the heads as one line of its texts that are not empty
// ("&nbsp;" taken out), the company's link made whole in column 9.
Cells ExpectBR(const LibxmlPage& p)
{
    const size_t at = p.Largest();
    const Bench::Table& t = p.tables[at];
    Cells rows{Padded({"Rank", "Company Name", "Symbol", "Volume", "50-Day Avg. Vol.", "Closing Price", "Price Change",
                       "P/E Ratio"},
                      10),
               Padded({"", "Most Active Stocks (NASDAQ)"}, 10)};
    for (size_t r = 2; r < t.size(); ++r) {
        QStringList row;
        for (const QString& text : Texts(t[r]))
            if (QString kept = QString(text).remove(QStringLiteral("&nbsp;")); !kept.isEmpty())
                row << kept;
        row = Padded(row, 9);
        const QString href = t[r].size() > 1 ? QString::fromStdString(p.links[at][r][1]) : QString();
        if (href.startsWith(QLatin1String("http://")) || href.startsWith(QLatin1String("https://")))
            row << href;
        else if (href.startsWith(QLatin1Char('/')))
            row << QStringLiteral("http://movers.marketpulse.example") + href;
        rows.push_back(Padded(row, 10));
    }
    return rows;
}

// World markets: each region's title row on the last row of the region before it, every
// other page row one grid row from column 1, its "More Info" list split at its commas.
Cells ExpectWMarket(const LibxmlPage& p)
{
    static const QStringList regions{"Americas", "Asia/Pacific", "Europe", "Africa/Middle East"};
    const Bench::Table& t = p.tables[p.Largest()];
    Cells rows{Padded({"", "Name", "", "Symbol", "Date", "Last Trade", "Change", "% Change", "More Info"}, 12)};
    for (const Bench::Row& cells : t) {
        const QStringList texts = CommaCells(cells, 7);
        if (texts.size() == 1 && regions.contains(texts[0])) {
            if (rows.size() == 1)
                rows.push_back(Padded({}, 12));
            rows.back()[1] = texts[0];
            continue;
        }
        rows.push_back(Padded(QStringList{QString()} + texts, 12));
    }
    rows.push_back(Padded({}, 12));
    return rows;
}

// IPO pricings: the page's rows below its heads, the "More Info" list split at its commas.
Cells ExpectIPOPrice(const LibxmlPage& p)
{
    const Bench::Table& t = p.tables[p.Largest()];
    Cells rows{Padded({"Offer Date", "Company", "Symbol", "Proposed Price", "Initial Price", "More Info"}, 14),
               Padded({"", "IPO Pricings"}, 14)};
    for (size_t r = 1; r < t.size(); ++r)
        rows.push_back(Padded(CommaCells(t[r], 5), 14));
    rows.push_back(Padded({}, 14));
    return rows;
}

struct Builder
{
    const char* name;
    const char* fixture; // under tests/fixtures
    QString cacheName;   // in Cache/DataSheet
    void (*build)();
    // libxml2's side: the whole grid the builder should show, made from the page's tables.
    Cells (*expect)(const struct LibxmlPage&);
    bool links = false; // the grid shows link addresses
};

void BuildBR()
{
    FG_BR(QStringLiteral("brMAS_Q.Sh"));
}

const QString Stock = QStringLiteral("TST");

const Builder Builders[] = {
    {"FG_ABS", "sheets/abs.html", Stock + CacheSuffix::ABS, FG_ABS, ExpectABS},
    {"FG_AIS", "sheets/ais.html", Stock + CacheSuffix::AIS, FG_AIS, ExpectAIS},
    {"FG_IT", "sheets/it.html", Stock + CacheSuffix::IT, FG_IT, ExpectIT, true},
    {"FG_QR", "sheets/qr.html", Stock + CacheSuffix::QR, FG_QR, ExpectQR, true},
    {"FG_UPH", "sheets/uph.html", Stock + CacheSuffix::UPH, FG_UPH, ExpectUPH},
    {"FG_DNH", "sheets/dnh.html", Stock + CacheSuffix::DNH, FG_DNH, ExpectDNH},
    {"FG_BRP", "sheets/brp.html", Stock + CacheSuffix::BRP, FG_BRP, ExpectBRP},
    {"FG_BR", "market/brMAS_Q.html", QStringLiteral("brMAS_Q.Sh"), BuildBR, ExpectBR, true},
    {"FG_WMarket", "market/Market.html", QString::fromLatin1(CacheName::Market), FG_WMarket, ExpectWMarket},
    {"FG_IPO_Price", "market/IPO_Prc.html", QStringLiteral("IPO_Prc.sh"), FG_IPO_Price, ExpectIPOPrice},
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

QStringList GridTexts(FlexGrid& grid)
{
    QStringList texts;
    texts << QString::number(grid.Rows()) << QString::number(grid.Cols());
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            texts << grid.TextMatrix(r, c);
    return texts;
}

// libxml2's side of a build: the page parsed and laid out as the builder's grid.
Cells LibxmlGrid(const QByteArray& page, const Builder& b)
{
    return b.expect(LibxmlPage(page, b.links));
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

void WritePage(benchmark::State& state, const Builder& b, const QByteArray& page)
{
    if (!WriteFileAtomic(g_cacheFolder + QLatin1Char('/') + CanonicalCacheName(b.cacheName), page))
        state.SkipWithError("the cache page could not be written");
}

// The page of `bytes` for the builder; empty (and the run skipped) when the fixture is missing.
QByteArray PreparePage(benchmark::State& state, const Builder& b, qsizetype bytes)
{
    QString marker;
    QByteArray page = Inflate(b.fixture, bytes, marker);
    if (page.isEmpty() || marker.isEmpty())
        state.SkipWithError("fixture not found");
    return page;
}

// Every cell of the grid against libxml2's.
bool SameAsLibxml(benchmark::State& state, const Builder& b, FlexGrid& grid, const QByteArray& page,
                  qsizetype bytes)
{
    const Cells ours = GridCells(grid);
    const Cells base = LibxmlGrid(page, b);
    const std::string difference = Bench::GridDifference(ours, base);
    return Bench::SameResult(state, difference.empty() && ours.size() > 2,
                             std::string(b.name) + " " + SizeName(bytes) + ": "
                                 + (difference.empty() ? std::string("no rows") : difference));
}

void BM_Warm_vs_libxml2(benchmark::State& state, const Builder& b)
{
    const QByteArray page = PreparePage(state, b, Megabyte);
    if (page.isEmpty())
        return;
    WritePage(state, b, page);
    std::unique_ptr<FakeSheetHost> host = FreshHost();
    BuildInto(*host, b.build);
    if (!SameAsLibxml(state, b, host->grid, page, Megabyte))
        return;
    Bench::Alternate(state, std::string(b.name) + " whole build 1 MB", "libxml2", 3.0,
                     [&] { return BuildInto(*host, b.build); }, [&] { return LibxmlGrid(page, b).size(); });
    state.counters["rows"] = host->grid.Rows();
}

// One page size of the fresh-against-warm loop: its page, a grid that has built it before,
// and the samples of both builds.
struct SizeRun
{
    qsizetype bytes = 0;
    QByteArray page;
    std::unique_ptr<FakeSheetHost> warm;
    std::vector<double> fresh, warmTimes;
};

constexpr int Rounds = 7;

// The first build into a new grid against a build into one that has built the sheet
// before, at 1, 4 and 10 MB: each round takes every size once, in turns (1, 4, 10, then
// 10, 4, 1), fresh and warm alternating which goes first; each fresh grid is made, and the
// heap tidied, outside the timed span.
void BM_Fresh_vs_warm(benchmark::State& state, const Builder& b)
{
    std::vector<SizeRun> runs(3);
    const qsizetype sizes[] = {Megabyte, 4 * Megabyte, 10 * Megabyte};
    for (size_t k = 0; k < runs.size(); ++k) {
        SizeRun& run = runs[k];
        run.bytes = sizes[k];
        run.page = PreparePage(state, b, run.bytes);
        if (run.page.isEmpty())
            return;
        WritePage(state, b, run.page);
        run.warm = FreshHost();
        BuildInto(*run.warm, b.build);
        if (!SameAsLibxml(state, b, run.warm->grid, run.page, run.bytes))
            return;
        std::unique_ptr<FakeSheetHost> fresh = FreshHost();
        BuildInto(*fresh, b.build);
        if (!Bench::SameResult(state, GridTexts(fresh->grid) == GridTexts(run.warm->grid),
                               std::string(b.name) + " " + SizeName(run.bytes)
                                   + ": a fresh grid shows another sheet than a warm one"))
            return;
    }
    const auto timed = [](FakeSheetHost& host, void (*build)()) {
        Bench::TidyHeap();
        const double t0 = Bench::Seconds(Bench::Timing::ThreadCpu);
        BuildInto(host, build);
        return Bench::Seconds(Bench::Timing::ThreadCpu) - t0;
    };
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            for (size_t k = 0; k < runs.size(); ++k) {
                SizeRun& run = runs[round % 2 ? runs.size() - 1 - k : k];
                WritePage(state, b, run.page);
                const bool freshFirst = (round + int(k)) % 2 == 0;
                for (int side = 0; side < 2; ++side) {
                    if ((side == 0) == freshFirst) {
                        std::unique_ptr<FakeSheetHost> fresh = FreshHost();
                        run.fresh.push_back(timed(*fresh, b.build));
                    } else {
                        run.warmTimes.push_back(timed(*run.warm, b.build));
                    }
                }
            }
        }
    }
    for (const SizeRun& run : runs) {
        Bench::RatioLine line{std::string(b.name) + " fresh grid " + SizeName(run.bytes), Bench::Median(run.fresh),
                              Bench::Median(run.warmTimes), "warm", 0};
        line.within = 1.3;
        Bench::Record(line);
        state.counters["fresh_ms_" + SizeName(run.bytes)] = line.ours * 1e3;
        state.counters["warm_ms_" + SizeName(run.bytes)] = line.baseline * 1e3;
        // The spread, since a fresh grid's first touch of its memory is the kernel's work too.
        state.counters["fresh_min_ms_" + SizeName(run.bytes)] = *std::min_element(run.fresh.begin(), run.fresh.end()) * 1e3;
        state.counters["fresh_max_ms_" + SizeName(run.bytes)] = *std::max_element(run.fresh.begin(), run.fresh.end()) * 1e3;
    }
    const double one = Bench::Median(runs.front().fresh), ten = Bench::Median(runs.back().fresh);
    if (one > 0)
        Bench::Limit(std::string(b.name) + " fresh 10 MB / 1 MB", ten / one, 11.0);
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

// The quote table's columns as the model shows them: header, record field (none for the
// picture column) and alignment.
struct QuoteColumn
{
    const char* header;
    QString StockRecord::*field;
    Qt::Alignment align;
};

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;

const QuoteColumn QuoteColumns[] = {
    {"", nullptr, Left},
    {"Companey", &StockRecord::Name, Left},
    {"Last Sale", &StockRecord::LastSale, Right},
    {"Change", &StockRecord::DChange, Right},
    {"% Change", &StockRecord::PChange, Right},
    {"Volume", &StockRecord::Volume, Right},
    {"Today's High", &StockRecord::TodayHigh, Right},
    {"Today's Low", &StockRecord::TodayLow, Right},
    {"Bid", &StockRecord::Bid, Right},
    {"Ask", &StockRecord::Ask, Right},
    {"Last Trade Size", &StockRecord::LTS, Right},
    {"Open", &StockRecord::Opens, Right},
    {"Previous Close", &StockRecord::PreClose, Right},
    {"52 Week High", &StockRecord::High52, Right},
    {"52 Week Low", &StockRecord::Low52, Right},
    {"EPS", &StockRecord::EPS, Right},
    {"P/E Ratio", &StockRecord::PE, Right},
    {"Dividend Per Sharev", &StockRecord::DPS, Centre},
    {"Exchange", &StockRecord::Exchange, Left},
    {"Industry", &StockRecord::Industry, Left},
    {"Last Update", &StockRecord::LastUpdate, Centre},
};
constexpr int QuoteCols = int(std::size(QuoteColumns));

// The minimal model's side: the set's records as texts on a shown table view of the main
// grid's size, with the grid's column widths.
struct QuoteTable
{
    Bench::MinimalTable table{600, 400};
    QVector<int> widths; // pixels
    QStringList headers;

    QuoteTable()
    {
        for (const QuoteColumn& c : QuoteColumns)
            headers << QLatin1String(c.header);
    }
    int Fill()
    {
        table.Fill(
            StockCount, QuoteCols,
            [](int r, int c) {
                const QuoteColumn& col = QuoteColumns[c];
                return col.field ? Stocks[size_t(r)].*col.field : QString();
            },
            [](int c) { return QuoteColumns[c].align; },
            [&](QTableView& v) {
                for (int c = 0; c < widths.size(); ++c)
                    v.setColumnWidth(c, widths[c]);
            },
            headers);
        return table.model.rowCount();
    }
};

// The grid's quote rows (below its header and spacer rows) against the model's rows.
std::string QuoteDifference(FlexGrid& grid, const QuoteTable& base)
{
    if (grid.Cols() != QuoteCols)
        return "grid " + std::to_string(grid.Cols()) + " columns, model " + std::to_string(QuoteCols);
    if (grid.Rows() - 2 != base.table.model.rowCount())
        return "grid " + std::to_string(grid.Rows() - 2) + " quote rows, model "
            + std::to_string(base.table.model.rowCount());
    for (int c = 0; c < QuoteCols; ++c)
        if (grid.TextMatrix(0, c) != base.headers[c])
            return "header " + std::to_string(c) + ": grid '" + grid.TextMatrix(0, c).toStdString() + "', model '"
                + base.headers[c].toStdString() + "'";
    for (int r = 0; r < base.table.model.rowCount(); ++r)
        for (int c = 0; c < QuoteCols; ++c)
            if (grid.TextMatrix(r + 2, c) != base.table.model.Text(r, c))
                return "row " + std::to_string(r) + " column " + std::to_string(c) + ": grid '"
                    + grid.TextMatrix(r + 2, c).toStdString() + "', model '" + base.table.model.Text(r, c).toStdString()
                    + "'";
    return std::string();
}

void BM_Current_vs_model(benchmark::State& state)
{
    FullSet();
    std::unique_ptr<FakeSheetHost> host = FreshHost();
    BuildInto(*host, FG_Current);
    QuoteTable base;
    for (int c = 0; c < host->grid.Cols(); ++c)
        base.widths << host->grid.ColWidth(c) / 15;
    base.Fill();
    const std::string difference = QuoteDifference(host->grid, base);
    if (!Bench::SameResult(state, difference.empty(), "FG_Current: " + difference)) {
        StockCount = 0;
        return;
    }
    Bench::Alternate(state, "FG_Current whole build (" + std::to_string(StockCount) + " records)",
                     "minimal table model", 1.0, [&] { return BuildInto(*host, FG_Current); },
                     [&] { return base.Fill(); });
    {
        std::vector<double> freshTimes, warmTimes;
        for (int k = 0; k < int(Bench::MinSamples); ++k) {
            for (int side = 0; side < 2; ++side) {
                const bool fresh = (side == 0) == (k % 2 == 0);
                std::unique_ptr<FakeSheetHost> grid = fresh ? FreshHost() : nullptr;
                Bench::TidyHeap();
                const double t0 = Bench::Seconds(Bench::Timing::ThreadCpu);
                BuildInto(fresh ? *grid : *host, FG_Current);
                (fresh ? freshTimes : warmTimes).push_back(Bench::Seconds(Bench::Timing::ThreadCpu) - t0);
            }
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
        benchmark::RegisterBenchmark((std::string(b.name) + "/fresh_vs_warm_1_4_10_MB").c_str(),
                                     [&b](benchmark::State& state) { BM_Fresh_vs_warm(state, b); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::RegisterBenchmark("FG_Current/vs_minimal_table_model", BM_Current_vs_model)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    Bench::App::Run(argc, argv);
    Bench::PrintRatios();
    return 0;
}
