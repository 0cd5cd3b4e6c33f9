/*
 * Runs the per-stock HTML reports from one table, in which each kind names its cache suffix,
 * report folder, page-name tail and builder. RunStockReport finds the cached source and the page
 * path, reads the source, builds the page dated by ReportNow, then writes and opens it. The same
 * table gives ReportPagePath and IsReportPageName, so the names written and the names recognised
 * come from one place. H_Current builds the prices page of the current set, and Export passes a
 * style to the quote export.
 */
#include "reports/Reports.h"

#include "core/MainHost.h"
#include "core/TextHelpers.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/files/FileReplace.h"
#include "platform/SymbolPath.h"
#include "reports/QuoteExport.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportFile.h"
#include "reports/ReportPage.h"
#include "stocks/Stock.h"

#include <QFile>
#include <QFileInfo>

namespace {

using PageBuilder = std::optional<QString> (*)(const QString &source, const QString &title, const QDateTime &now);

// build returns nullopt when no page is to be written, as the option chains do when the user
// cancels.
struct StockReport
{
    const char *kind;
    const char *suffix;
    const char *folder;      // below Cache/Reports
    const char *pageName;    // after the symbol
    PageBuilder build;
};

// Wraps a builder that always yields a page in the optional-returning PageBuilder type, so every
// row has one builder type.
template <QString (*F)(const QString &, const QString &, const QDateTime &)>
std::optional<QString> Always(const QString &source, const QString &title, const QDateTime &now)
{
    return F(source, title, now);
}

const StockReport kReports[] = {
    {"ABS", CacheSuffix::ABS, "Annual Balance Sheet", ".htm", Always<PageABS>},
    {"AIS", CacheSuffix::AIS, "Annual Income statement", ".htm", Always<PageAIS>},
    {"EC", CacheSuffix::EE, "Earnings", " Consensus EPS Trend.Htm", Always<PageEC>},
    {"ER", CacheSuffix::EE, "Earnings", "Earnings Estimates.htm", Always<PageER>},
    {"EH", CacheSuffix::EE, "Earnings", " Earnings History.Htm", Always<PageEH>},
    {"EG", CacheSuffix::EE, "Earnings", " Earnings Growth.Htm", Always<PageEG>},
    {"Call", CacheSuffix::OP, "Options", " Calls.htm", PageCalls},
    {"Put", CacheSuffix::OP, "Options", " Puts.htm", PagePuts},
    {"IT", CacheSuffix::IT, "Insiders Traders", ".htm", Always<PageIT>},
    {"QR", CacheSuffix::QR, "Quarterly Reports", " Quarterly Reports.htm", Always<PageQR>},
};

const StockReport *ReportOf(const QString &kind)
{
    for (const StockReport &r : kReports)
        if (kind == QLatin1String(r.kind))
            return &r;
    return nullptr;
}

// Sets the host's mouse pointer to 11 when made and back to 0 when destroyed, so every return path
// restores it; with no host it does nothing.
class BusyPointer
{
public:
    BusyPointer() { Set(11); }
    ~BusyPointer() { Set(0); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    static void Set(int pointer)
    {
        if (MainHost *host = Host())
            host->SetMousePointer(pointer);
    }
};

// The steps every per-stock report shares: the symbol's source and page files, the read,
// the page text, the write, and the open once the page is on disk.
void RunStockReport(const char *kind, const QString &symbol)
{
    // Made before any work, so it also covers the early returns below.
    const BusyPointer busy;
    const StockReport *report = ReportOf(QLatin1String(kind));
    const std::optional<QString> source = StockCachePath(symbol, QLatin1String(report->suffix));
    const QString pagePath = ReportPagePath(QLatin1String(kind), symbol);
    // Both paths are computed first; an empty symbol, no cached source or no page path ends the
    // report with nothing written.
    if (symbol.isEmpty() || !source || pagePath.isEmpty())
        return;
    const QString text = ReadFileText(*source);
    // DoEvents between the read, the build and the write lets pending events run during a long
    // report.
    DoEvents();
    const std::optional<QString> page = report->build(text, CurrentStockName(), ReportNow());
    // A cancelled long chain writes nothing and opens nothing.
    if (!page)
        return;
    DoEvents();
    WriteAndOpenReport(pagePath, *page);
}
} // namespace

QString ReportPagePath(const QString &kind, const QString &symbol)
{
    const StockReport *report = ReportOf(kind);
    if (!report)
        return {};
    // For "Call" the folder is Options below the reports folder and the page is the symbol
    // followed by " Calls.htm"; an unsafe symbol gives nullopt, which value_or turns into an empty
    // path.
    const QString folder = AppFile(QLatin1String(CacheFolder::Reports) + QLatin1Char('/') + QLatin1String(report->folder));
    return SymbolFilePath(folder, symbol, QLatin1String(report->pageName)).value_or(QString());
}

QString CurrentPricesPagePath()
{
    return AppFile(QLatin1String(CacheFolder::Reports) + QStringLiteral("/Stock Prices.Htm"));
}

bool IsReportPageName(const QString &folder, const QString &name)
{
    // A name counts only when it ends in the tail and the part before the tail is a safe symbol.
    const auto ofSymbol = [&name](QLatin1String tail) {
        return name.endsWith(tail) && IsSafeSymbol(name.left(name.size() - tail.size()));
    };
    // The reports folder itself holds only the current prices page, matched by its file name.
    if (folder.isEmpty())
        return name == QFileInfo(CurrentPricesPagePath()).fileName();
    if (folder == QLatin1String("Summary"))
        return ofSymbol(QLatin1String(".htm"));
    // Earnings and Options are each shared by several reports, so every row with that folder is
    // tried.
    for (const StockReport &r : kReports)
        if (folder == QLatin1String(r.folder) && ofSymbol(QLatin1String(r.pageName)))
            return true;
    return false;
}

void EnsureArrowPictures()
{
    Q_INIT_RESOURCE(reports);
    // Each picture is copied from the compiled resources only when missing; the result of the
    // write is ignored.
    for (const char *name : {"up.gif", "dn.gif"}) {
        const QString target = AppFile(QLatin1String(name));
        QFile picture(QStringLiteral(":/reports/") + QLatin1String(name));
        // A new file of the user's (the resource's own read-only mode is not copied); a
        // picture that is there is left as it is.
        if (!QFile::exists(target) && picture.open(QIODevice::ReadOnly)) {
            [[maybe_unused]] const bool made = WriteNewFile(target, picture.readAll());
        }
    }
}

void Reports::H_ABS(const QString &symbol) { RunStockReport("ABS", symbol); }
void Reports::H_Calls(const QString &symbol) { RunStockReport("Call", symbol); }
void Reports::H_Puts(const QString &symbol) { RunStockReport("Put", symbol); }
void Reports::H_IT(const QString &symbol) { RunStockReport("IT", symbol); }
void Reports::H_AIS(const QString &symbol) { RunStockReport("AIS", symbol); }
void Reports::H_EC(const QString &symbol) { RunStockReport("EC", symbol); }
void Reports::H_ER(const QString &symbol) { RunStockReport("ER", symbol); }
void Reports::H_EH(const QString &symbol) { RunStockReport("EH", symbol); }
void Reports::H_EG(const QString &symbol) { RunStockReport("EG", symbol); }
void Reports::H_QR(const QString &symbol) { RunStockReport("QR", symbol); }

// Nothing in the program asks for these three; they keep their places in the interface.
void Reports::H_SP() {}
void Reports::H_Los() {}
void Reports::H_Downgrade() {}

void Reports::H_Current()
{
    const BusyPointer busy;
    // The pictures are put in place before the page that shows them is written.
    EnsureArrowPictures();
    const QString page = PageCurrent(CurrentSetRows(), ReportNow());
    DoEvents();
    WriteAndOpenReport(CurrentPricesPagePath(), page);
}

void Reports::Export(int style)
{
    ExportQuotes(style);
}
