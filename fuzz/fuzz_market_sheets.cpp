// Runs one market-sheet builder, or the U.S. market page parser, chosen by the input's second
// byte, on the rest of its bytes, into the main grid (without a view) and, now and then, into
// Zoom windows. The first byte feeds the index arguments and the display flags.
#include "FuzzHome.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "core/FundTable.h"
#include "core/SharedState.h"
#include "gridview/frmZoom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "sheets/market/MarketSheets.h"
#include "sheets/market/USMarketParser.h"
#include "stocks/StockRecords.h"

namespace {

// Kept for the whole run and never destroyed: the fuzzer ends with exit(), after Qt's own
// statics may already be gone.
QApplication* g_app = nullptr;
QTemporaryDir* g_dir = nullptr;
ModelOnlyHost* g_host = nullptr;
FuzzPages* g_pages = nullptr;

const char* const Pages[] = {CacheName::UpDown, CacheName::Surprises, CacheName::Winners, CacheName::Losers,
                             CacheName::OptSum, CacheName::FMS_Today, CacheName::FMS_Week, CacheName::FMS_Next,
                             CacheName::FMS_Rec, CacheName::FMS_Tech, "BrMAS_Q.Sh", "BrLMM_N.Sh", "BrPG_A.Sh",
                             "F_Growth.Sh", "F_LMM.Sh", CacheName::Market, CacheName::US, CacheName::IPO_Last,
                             CacheName::IPO_News, CacheName::IPO_Gain, CacheName::IPO_Loss, CacheName::IPO_Reg,
                             CacheName::IPO_Price, CacheName::IPO_With};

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
    QStringList names;
    for (const char* name : Pages)
        names << QLatin1String(name);
    g_pages = new FuzzPages(g_dir, names);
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
    // A byte that is not there reads as zero.
    const uint8_t flags = size > 0 ? data[0] : 0;
    const uint8_t choice = size > 1 ? data[1] : 0;
    const size_t skip = size < 2 ? size : 2;
    const bool zoom = ZoomRoad(data, size);
    const qint16 index = qint16((flags >> 1) % 7) - 1; // -1 .. 5
    const QByteArray page = QByteArray::fromRawData(reinterpret_cast<const char*>(data + skip), qsizetype(size - skip));
    g_pages->Write(page.constData(), size_t(page.size()));

    // The quote table reads the records: fill one stock's fields from the bytes too.
    const QString text = QString::fromLatin1(page.left(200));
    const QStringList parts = text.split(QLatin1Char('|'));
    ResetStockTables();
    Stocks[0].Symbol = QStringLiteral("TST");
    Stocks[0].Name = parts.value(0);
    Stocks[0].LastSale = parts.value(1);
    Stocks[0].PChange = parts.value(2);
    Stocks[0].Volume = parts.value(3);
    Stocks[0].LowAlert = float(flags);
    Stocks[0].HighAlert = float(flags / 2);
    StockCount = 1;
    FractionsFlag = int(flags & 2) ? 1 : 0;
    VolumeFlag = int(flags & 4) ? 1 : 0;
    OldStyleBackground = flags & 8;

    using Builder = void (*)(qint16);
    static const Builder builders[] = {
        [](qint16) { FG_Current(); },
        [](qint16) { FG_Upgrade(); },
        [](qint16) { FG_Downgrade(); },
        [](qint16) { FG_Coverage(); },
        [](qint16) { FG_SUP(); },
        [](qint16) { FG_WINLOS(QStringLiteral("mwwinners.Sh")); },
        [](qint16) { FG_WINLOS(QStringLiteral("mwlosers.Sh")); },
        [](qint16) { FG_BR(QStringLiteral("brMAS_Q.Sh")); },
        [](qint16) { FG_BR(QStringLiteral("BrLMM_N.Sh")); },
        [](qint16) { FG_BR(QStringLiteral("brPG_A.Sh")); },
        [](qint16 index) { FG_OptSum(index); },
        [](qint16) { FG_Funds(QStringLiteral("F_Growth")); },
        [](qint16) { FG_Funds(QStringLiteral("F_LMM")); },
        [](qint16 index) { FG_FMS(index); },
        [](qint16 index) { ShowConsultation(qint16(index * 6)); },
        [](qint16) { FG_IPO_Price(); },
        [](qint16) { FG_IPO_Gain(); },
        [](qint16) { FG_IPO_Loss(); },
        [](qint16) { FG_IPO_Reg(); },
        [](qint16) { FG_IPO_With(); },
        [](qint16) { FG_IPO_Last(); },
        [](qint16) { FG_IPO_News(); },
        [](qint16) { FG_WMarket(); },
        [](qint16) {
            Parse_US();
            FG_US();
        },
    };
    ZoomMode = zoom ? -1 : 0;
    builders[choice % std::size(builders)](index);
    if (!zoom)
        return 0;

    QList<QPointer<frmZoom>> zooms;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* z = qobject_cast<frmZoom*>(w))
            zooms << z;
    for (const QPointer<frmZoom>& z : zooms)
        delete z.data();
    return 0;
}
