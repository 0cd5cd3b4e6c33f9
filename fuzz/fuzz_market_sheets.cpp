// Runs every market-sheet builder and the U.S. market page parser on arbitrary page bytes,
// into the main grid (without a view) and, now and then, into Zoom windows. The first byte
// feeds the index arguments.
#include "FuzzHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "core/FundTable.h"
#include "core/SharedState.h"
#include "gridview/frmZoom.h"
#include "platform/AppPath.h"
#include "platform/CacheNames.h"
#include "platform/controls/FlexGrid.h"
#include "sheets/market/MarketSheets.h"
#include "sheets/market/USMarketParser.h"
#include "stocks/StockRecords.h"

namespace {

// Kept for the whole run and never destroyed: the fuzzer ends with exit(), after Qt's own
// statics may already be gone.
QApplication* g_app = nullptr;
QTemporaryDir* g_dir = nullptr;
ModelOnlyHost* g_host = nullptr;

const char* const Pages[] = {CacheName::UpDown, CacheName::Surprises, CacheName::Winners, CacheName::Losers,
                             CacheName::OptSum, CacheName::FMS_Today, CacheName::FMS_Week, CacheName::FMS_Next,
                             CacheName::FMS_Rec, CacheName::FMS_Tech, "BrMAS_Q.Sh", "BrLMM_N.Sh", "BrPG_A.Sh",
                             "F_Growth.Sh", "F_LMM.Sh", CacheName::Market, CacheName::US, CacheName::IPO_Last,
                             CacheName::IPO_News, CacheName::IPO_Gain, CacheName::IPO_Loss, CacheName::IPO_Reg,
                             CacheName::IPO_Price, CacheName::IPO_With};

void WritePage(const QString& name, const QByteArray& page)
{
    QFile file(g_dir->path() + QStringLiteral("/Cache/DataSheet/") + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(page);
}

} // namespace

// The system's font library keeps the fonts and fallback fonts it finds for the text drawn
// (a text with unusual characters loads new ones) for the life of the process: not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_dir = StartFuzzHome(argc, argv, g_app);
    g_host = new ModelOnlyHost();
    SetHost(g_host);
    // Fonts are loaded once, on first use, by the system's font library, which keeps them:
    // load them here so that no input is blamed for it.
    Stocks[0].Name = QStringLiteral("Warm");
    StockCount = 1;
    FG_Current();
    (void)g_host->grid.grab();
    // Every cell look the sheets use, painted once.
    FlexGrid& g = g_host->grid;
    g.setRows(6);
    g.setCols(2);
    for (int r = 0; r < 6; ++r) {
        g.setTextMatrix(r, 1, QStringLiteral("Warm 1,234.50"));
        g.setRow(r);
        g.setCol(1);
        g.setCellFontBold(r % 2 == 1);
        g.setCellFontUnderline(r >= 4);
        g.setCellTextStyle(r == 2 || r == 3 ? 3 : 0);
        g.setCellFontWidth(r == 3 ? 4 : 0);
    }
    (void)g.grab();
    ZoomMode = -1;
    FG_Current();
    for (QWidget* w : QApplication::allWidgets())
        if (auto* z = qobject_cast<frmZoom*>(w)) {
            (void)z->grab();
            delete z;
            break;
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool zoom = ZoomRoad(data, size);
    const qint16 index = qint16((data[0] >> 1) % 7) - 1; // -1 .. 5
    const QByteArray page(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    for (const char* name : Pages)
        WritePage(QLatin1String(name), page);

    // The quote table reads the records: fill one stock's fields from the bytes too.
    const QString text = QString::fromLatin1(page.left(200));
    const QStringList parts = text.split(QLatin1Char('|'));
    ResetStockTables();
    Stocks[0].Symbol = QStringLiteral("TST");
    Stocks[0].Name = parts.value(0);
    Stocks[0].LastSale = parts.value(1);
    Stocks[0].PChange = parts.value(2);
    Stocks[0].Volume = parts.value(3);
    Stocks[0].LowAlert = float(data[0]);
    Stocks[0].HighAlert = float(data[0] / 2);
    StockCount = 1;
    FractionsFlag = int(data[0] & 2) ? 1 : 0;
    VolumeFlag = int(data[0] & 4) ? 1 : 0;
    OldStyleBackground = data[0] & 8;

    const std::function<void()> builders[] = {
        [] { FG_Current(); },
        [] { FG_Upgrade(); },
        [] { FG_Downgrade(); },
        [] { FG_Coverage(); },
        [] { FG_SUP(); },
        [] { FG_WINLOS(QStringLiteral("mwwinners.Sh")); },
        [] { FG_WINLOS(QStringLiteral("mwlosers.Sh")); },
        [] { FG_BR(QStringLiteral("brMAS_Q.Sh")); },
        [] { FG_BR(QStringLiteral("BrLMM_N.Sh")); },
        [] { FG_BR(QStringLiteral("brPG_A.Sh")); },
        [index] { FG_OptSum(index); },
        [] { FG_Funds(QStringLiteral("F_Growth")); },
        [] { FG_Funds(QStringLiteral("F_LMM")); },
        [index] { FG_FMS(index); },
        [index] { ShowConsultation(qint16(index * 6)); },
        [] { FG_IPO_Price(); },
        [] { FG_IPO_Gain(); },
        [] { FG_IPO_Loss(); },
        [] { FG_IPO_Reg(); },
        [] { FG_IPO_With(); },
        [] { FG_IPO_Last(); },
        [] { FG_IPO_News(); },
        [] { FG_WMarket(); },
        [] {
            Parse_US();
            FG_US();
        },
    };
    for (const auto& build : builders) {
        ZoomMode = zoom ? -1 : 0;
        build();
    }

    QList<QPointer<frmZoom>> zooms;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* z = qobject_cast<frmZoom*>(w))
            zooms << z;
    for (const QPointer<frmZoom>& z : zooms)
        delete z.data();
    return 0;
}
