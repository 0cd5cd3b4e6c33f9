// The quote task: fetch each stock's quote page, copy its cells into the
// stock's record, pass the last sale on to the portfolio, and keep the
// current-prices sheet and the tree on the stock just updated.
#include "UpdateTasks.h"

#include "core/MainHost.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "DownloadPage.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"
#include "platform/SymbolPath.h"
#include "stocks/Stock.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "TaskText.h"

std::function<void()> RebuildCurrentSheetHook;

namespace {

const QString SectionStart = QStringLiteral("<!-- SECTION: single stock quote -->");
const QString SectionEnd = QStringLiteral("!--END: of insert");

// Field of the record that a numbered (non-empty) cell fills; null for labels.
QString* QuoteField(StockRecord& r, int cell)
{
    switch (cell) {
    case 0: return &r.Name;
    case 1: return &r.LastUpdate;
    case 3: return &r.LastSale;
    case 5: return &r.Opens;
    case 7: return &r.DChange;
    case 9: return &r.PreClose;
    case 11: return &r.PChange;
    case 13: return &r.High52;
    case 15: return &r.Volume;
    case 17: return &r.Low52;
    case 19: return &r.TodayHigh;
    case 21: return &r.EPS;
    case 23: return &r.TodayLow;
    case 25: return &r.PE;
    case 27: return &r.Bid;
    case 29: return &r.DPS;
    case 31: return &r.Ask;
    case 33: return &r.Exchange;
    case 35: return &r.LTS;
    case 37: return &r.Industry;
    default: return nullptr;
    }
}

QString QuotePagePath()
{
    return CachePath(QString::fromLatin1(CacheName::Quote));
}

// Selects the stock's row on the current-prices sheet (found by its name in
// column 1) and scrolls it into view.
void SelectCurrentSheetRow(const QString& name)
{
    MainHost* host = Host();
    FlexGrid* grid = host ? host->FG() : nullptr;
    if (!grid)
        return;
    for (int r = 2; r < grid->Rows(); ++r) {
        if (grid->Cols() < 2 || grid->TextMatrix(r, 1) != name)
            continue;
        if (r > grid->TopRow() + 6 || r < grid->TopRow())
            grid->setTopRow(r);
        grid->setCol(0);
        grid->setRow(r);
        grid->setRowSel(r);
        grid->setColSel(1);
        return;
    }
}

// Selects the symbol's stock node in the tree and gives the tree the focus.
void SelectTreeStock(const QString& symbol)
{
    MainHost* host = Host();
    TreeView* tree = host ? host->TreeView1() : nullptr;
    if (!tree)
        return;
    const int count = tree->Nodes().Count();
    for (int i = 1; i <= count; ++i) {
        Node* node = tree->Nodes().Find(i);
        if (!node || !node->Key().startsWith(QLatin1String("ID")) || node->Image() != 1
            || node->Text() != symbol)
            continue;
        node->setSelected(true);
        tree->setFocus();
        return;
    }
}

// One stock: fetch, parse, save. False ends the task (set changed).
bool UpdateQuoteRow(int row, bool single)
{
    const QString symbol = Stocks[row].Symbol;
    const int set = CurrentSet;
    QString name = Stocks[row].Name;
    try {
        if (symbol.size() >= 2 && IsSafeSymbol(symbol)) {
            EmptyCachePage(QuotePagePath());
            DownloadPage(QuotePagePath(),
                         HostUrlText(Host::QuoteServer, QStringLiteral("/fq/quotecom/quote?symbols=") + UrlSymbol(symbol)),
                         WithBaseCaption(QStringLiteral("    Updating Current Price - ") + symbol
                                         + QStringLiteral(" Current Prices")));
            DoEvents();
            // The page belongs to this set's row only: a set change or a
            // reordered row during the fetch gets nothing.
            if (CurrentSet != set || Stocks[row].Symbol != symbol)
                return false;
            name = Parse_Quote(row);
            DoEvents();
        }
        // A save the disk refuses does not stop the run: it is logged, and the run's end
        // names the file (FilesNotSavedGathering, core/FileNotSaved.h).
        SaveStocks();
    } catch (const VbError& e) {
        if (e.Number == VbErr::InvalidCall && CurrentSet == set && Stocks[row].Symbol == symbol)
            ResetQuote(row);
        return true;
    } catch (...) {
        return true;
    }
    if (single)
        return false;

    try {
        for (int j = 0; j < PortfolioRows - 1; ++j) {
            // A free stock row must not write into the free portfolio rows.
            if (symbol.isEmpty() || Portfolio[j].Symbol != symbol)
                continue;
            Portfolio[j].CurrentPrice = Stocks[row].LastSale;
            SavePortfolio();  // refused: named at the run's end, as the set
            DoEvents();
        }
        if (CurrentView == QLatin1String("Current")) {
            if (RebuildCurrentSheetHook)
                RebuildCurrentSheetHook();
            SelectCurrentSheetRow(name);
        }
    } catch (...) {
        return true;
    }
    try {
        SelectTreeStock(symbol);
    } catch (...) {
        // A tree that cannot take the focus (window hidden) is no failure.
    }
    DoEvents();
    return true;
}

} // namespace

QString ParseQuoteText(const QString& page, StockRecord& record)
{
    const qsizetype start = TextScan::Find(page, SectionStart);
    if (start < 0)
        return QString();
    const qsizetype end = TextScan::Find(page, SectionEnd, start);
    if (end < 0)
        return QString();
    QString section = page.mid(start, end - start);
    TextScan::RemoveChars(section, u'\t', u'\n');
    static const TextScan::Pair chain[] = {{u"TD", u"td"}, {u"Td", u"td"}, {u"<SUP>", u" "}};
    TextScan::ReplaceChainOnTags(section, chain, 3);

    QString name;
    int cell = 0;
    qsizetype pos = 0;
    for (qsizetype steps = 0; steps < section.size(); ++steps) {
        const qsizetype td = TextScan::Find(section, u"<td", pos);
        if (td < 0)
            break;
        const qsizetype tdEnd = TextScan::Find(section, u"</td>", td);
        if (tdEnd < 0)
            break;
        QString text = VisibleText(QStringView(section).mid(td, tdEnd - td), true);
        TextScan::ReplaceAll(text, u"&nbsp;", u"");
        pos = tdEnd;
        if (text.isEmpty())
            continue;
        if (QString* field = QuoteField(record, cell))
            *field = text;
        if (cell == 0)
            name = text;
        ++cell;
    }
    return name;
}

QString Parse_Quote(int row)
{
    if (row < 0 || row >= StockRows)
        return QString();
    try {
        const QString page = ReadJoinedLines(QuotePagePath());
        return ParseQuoteText(page, Stocks[row]);
    } catch (...) {
        return QString();
    }
}

void UpdatePrices()
{
    if (!Host())
        return;
    if (SingleStockMode()) {
        // Only the row that holds the selected symbol may receive its quote.
        const int row = FindStock(CurrentSymbol);
        if (row >= 0 && row < StockRows && !CurrentSymbol.isEmpty())
            UpdateQuoteRow(row, true);
        return;
    }
    const int set = CurrentSet;
    for (int row = 0; row < StockCount && row < StockRows; ++row) {
        if (StopRequested() || CurrentSet != set || !Host())
            return;
        if (!UpdateQuoteRow(row, false))
            return;
    }
}
