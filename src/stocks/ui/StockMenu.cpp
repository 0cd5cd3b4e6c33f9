// Commands of the stock context menu.
#include "stocks/ui/StockMenu.h"

#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/Trade.h"
#include "stocks/ui/DialogPlacement.h"
#include "stocks/ui/frmPurchace.h"
#include "stocks/ui/LastPar.h"

#include "core/MainHost.h"
#include "core/SharedState.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/WindowUpdateLock.h"
#include "platform/events/DoEvents.h"
#include "platform/events/ModalDialog.h"
#include "platform/files/CacheNames.h"
#include "platform/MsgBox.h"

#include <QFile>

namespace {

// Menu order of the twelve items; each "-" becomes a separator, so a caption's position here is
// the index that mnuTree_Click dispatches on (2 Buy, 3 Sell, 6 Delete, 7 cache, 9 update, 11
// properties).
const char *const Captions[12] = {"&Collapse All", "-", "&Buy", "&Sell", "S&plit", "-", "&Delete",
                                  "Empty S&tock Cache", "-", "&Update Selected Stock", "-", "&Properties"};

void BuyCommand()
{
    // With no current stock there is nothing to buy: the user is told and no dialog is made.
    if (CurrentSymbol.isEmpty()) {
        MsgBox(QStringLiteral("Select some stock first.."), vbInformation, QStringLiteral("UnSelected Stock"));
        return;
    }
    // frmPurchace reads TradeMode and TradeSymbol while it is constructed (LoadForMode), so both
    // must be set before the dialog is created below.
    TradeMode = QStringLiteral("NewStock");
    TradeSymbol = CurrentSymbol;
    ModalDialog<frmPurchace> dialog(MainWindowWidget());
    PlaceBelowTicker(dialog.get());
    dialog->setWindowTitle(QStringLiteral("Parchase Share"));
    dialog.Exec();
}

void SellCommand()
{
    TradeMode = QStringLiteral("Sell");
    TradeSymbol = CurrentSymbol;
    // The sale needs a purchase of TradeSymbol to sell from; with none the command ends without a
    // word.
    const QList<int> purchases = OpenPurchaseRows(TradeSymbol);
    if (purchases.isEmpty())
        return;
    // Several candidate purchases: the picker lets the user choose one, with TradeMode and
    // TradeSymbol already set for it.
    if (purchases.size() > 1) {
        ShowPurchasePicker();
        return;
    }
    // Exactly one purchase: its remaining shares become the sale's upper limit, and its price and
    // ID the buy price and link of the sale; for example, 60 shares still held means the dialog
    // refuses 61.
    const TransactionRecord &t = Portfolio[size_t(purchases.first())];
    TradeShares = qint16(SharesStillHeld(t));
    TradeBuyPrice = t.Price;
    TradeBuyId = t.ID;
    ShowSaleDialog(MainWindowWidget());
}

void DeleteCommand()
{
    // Anything but Yes leaves the set untouched.
    if (MsgBox(QStringLiteral("Do you want to remove ") + CurrentStockName() + QStringLiteral(" (") + CurrentSymbol +
                   QStringLiteral(")?"),
               vbYesNo + vbQuestion, QStringLiteral("Delete share?")) != vbYes)
        return;
    const int row = FindStock(CurrentSymbol);
    // A symbol that is no longer in the table leaves nothing to remove.
    if (row == StockNotFound)
        return;
    ClearStock(row);
    PackStocks();
    StoreStocks(QStringLiteral("The stock stays in the set."));
    PackStocks();
    // The stock is gone: it is no longer current, and the main window shows the set again
    // (strip, tree, ticker and the prices sheet) so nothing keeps showing it.
    CurrentSymbol.clear();
    // SelectSet redraws the whole set, so when it exists the narrower refresh below is skipped;
    // otherwise the tree is rebuilt and, only in the "Current" view, the prices sheet.
    if (Hooks().SelectSet) {
        Hooks().SelectSet(CurrentSet);
        return;
    }
    if (Hooks().InitTree)
        Hooks().InitTree();
    if (CurrentView == QLatin1String("Current") && Hooks().RebuildCurrentPrices) {
        // The lock stops the grid repainting while the prices are rebuilt, and is released at the
        // end of the block.
        WindowUpdateLock lock(MainGrid());
        Hooks().RebuildCurrentPrices();
    }
}

void EmptyCacheCommand()
{
    // vbDefaultButton2 makes No the default, so pressing Enter does not delete the files.
    if (MsgBox(QStringLiteral("Are you sure you want to delete the selected stock data?"),
               vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Clear Cache ?")) != vbYes)
        return;
    // Each suffix names one cache file of the current symbol; QFile::remove on a file that does
    // not exist returns false and the loop goes on.
    for (const char *suffix : {CacheSuffix::ABS, CacheSuffix::AIS, CacheSuffix::EE, CacheSuffix::QR, CacheSuffix::IT,
                               CacheSuffix::OP, CacheSuffix::SP, CacheSuffix::UPH, CacheSuffix::DNH, CacheSuffix::MR,
                               CacheSuffix::BRP, CacheSuffix::P}) {
        // An unsafe symbol has no cache path, so nothing outside the cache is touched.
        if (const auto path = StockCachePath(CurrentSymbol, QString::fromLatin1(suffix)))
            QFile::remove(*path);
    }
    // Lets pending events run once the files are gone.
    DoEvents();
}

void UpdateSelectedCommand()
{
    MainHost *host = Host();
    if (!host)
        return;
    // The field is set before the click so that the update the click starts can already read it.
    host->SelectedStockOnly = -1;
    host->ClickSideButton(0);
}

void PropertiesCommand()
{
    MainHost *host = Host();
    if (!host || !Hooks().StripDblClick)
        return;
    for (int line = 0; line <= 6; ++line)
        if (host->StripSymbol(line) == CurrentSymbol)
            Hooks().StripDblClick(line);
}

} // namespace

StockMenu::StockMenu(QWidget *parent) : QMenu(QStringLiteral("Tree"), parent)
{
    setObjectName(QStringLiteral("mnuTrees"));
    for (int i = 0; i < 12; ++i) {
        const QString caption = QString::fromLatin1(Captions[i]);
        QAction *a = caption == QLatin1String("-") ? addSeparator() : addAction(caption);
        a->setObjectName(QStringLiteral("mnuTree%1").arg(i));
        // Separators are stored too, so mnuTree[i] always matches Captions[i] and the index passed
        // to mnuTree_Click.
        mnuTree[i] = a;
        // i is captured by value, so each action reports its own index.
        connect(a, &QAction::triggered, this, [this, i] { mnuTree_Click(i); });
    }
    // Sell and Split start disabled; mnuTrees_Click sets them again each time the menu is about to
    // show.
    mnuTree[3]->setEnabled(false);
    mnuTree[4]->setEnabled(false);
    connect(this, &QMenu::aboutToShow, this, &StockMenu::mnuTrees_Click);
}

void StockMenu::mnuTrees_Click()
{
    // One test drives both items.
    const bool canSell = !OpenPurchaseRows(CurrentSymbol).isEmpty();
    mnuTree[3]->setEnabled(canSell);
    mnuTree[4]->setEnabled(canSell);
}

void StockMenu::mnuTree_Click(int index)
{
    switch (index) {
    case 0:
        if (Hooks().CollapseAllNodes)
            Hooks().CollapseAllNodes();
        break;
    case 2:
        BuyCommand();
        break;
    case 3:
        SellCommand();
        break;
    case 6:
        DeleteCommand();
        break;
    case 7:
        EmptyCacheCommand();
        break;
    case 9:
        UpdateSelectedCommand();
        break;
    case 11:
        PropertiesCommand();
        break;
    default:
        break;  // separators and "S&plit" have no command
    }
}
