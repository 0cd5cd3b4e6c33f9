// Runs one per-stock sheet builder, or the profile tool tip, chosen by the input's second
// byte, on the rest of its bytes, into the main grid (without a view) and, now and then,
// into Zoom windows.
#include "FuzzHome.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "core/SharedState.h"
#include "gridview/frmZoom.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "sheets/stock/SheetRegistry.h"
#include "sheets/stock/StockSheets.h"
#include "stocks/StockRecords.h"

namespace {

// Kept for the whole run and never destroyed: the fuzzer ends with exit(), after Qt's own
// statics may already be gone.
QApplication* g_app = nullptr;
QTemporaryDir* g_dir = nullptr;
ModelOnlyHost* g_host = nullptr;
FuzzPages* g_pages = nullptr;

const char* const Suffixes[] = {CacheSuffix::ABS, CacheSuffix::AIS, CacheSuffix::EE, CacheSuffix::IT,
                                CacheSuffix::QR,  CacheSuffix::OP,  CacheSuffix::SP, CacheSuffix::MR,
                                CacheSuffix::UPH, CacheSuffix::DNH, CacheSuffix::BRP, CacheSuffix::P};

// The offscreen platform warns on every Zoom window's size hints; the fuzzer's own output
// is what matters.
void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_dir = StartFuzzHome(argc, argv, g_app);
    qInstallMessageHandler(QuietMessages);
    Stocks[0].Symbol = QStringLiteral("TST");
    Stocks[0].Name = QStringLiteral("Test Corp");
    StockCount = 1;
    QStringList names;
    for (const char* suffix : Suffixes)
        names << QStringLiteral("TST") + QLatin1String(suffix);
    g_pages = new FuzzPages(g_dir, names);
    g_host = new ModelOnlyHost();
    SetHost(g_host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A byte that is not there reads as zero.
    const uint8_t choice = size > 1 ? data[1] : 0;
    const size_t skip = size < 2 ? size : 2;
    // The others build into the main grid, which has no view.
    const bool zoom = ZoomRoad(data, size);
    g_pages->Write(reinterpret_cast<const char*>(data + skip), size - skip);

    CurrentSymbol = QStringLiteral("TST");
    const QVector<StockSheetEntry>& sheets = StockSheetTable();
    const qsizetype pick = choice % (sheets.size() + 1);
    ZoomMode = zoom ? -1 : 0;
    if (pick == sheets.size()) {
        (void)GetProfileTip();
        return 0;
    }
    sheets[pick].Build();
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
