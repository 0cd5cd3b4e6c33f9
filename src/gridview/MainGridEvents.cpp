// The main grid's events and its edit menu.
#include "gridview/MainGridEvents.h"

#include "gridview/GridViewHooks.h"
#include "gridview/LayoutGrid.h"

#include "core/SharedState.h"
#include "core/WebLinks.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/MsgBox.h"
#include "stocks/Stock.h"
#include "stocks/ui/TransactionCommands.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace {
// Trims first, so " 12 " gives 12; an empty or non-numeric cell sets ok false and gives 0.
int RowIndex(const QString& text, bool* ok)
{
    const int v = text.trimmed().toInt(ok);
    return v;
}
} // namespace

// Parented to the grid, so these handlers are destroyed with it.
MainGridEvents::MainGridEvents(FlexGrid* grid, QWidget* picSplit, QWidget* window)
    : QObject(grid), m_grid(grid), m_picSplit(picSplit), m_window(window)
{
    m_menu = new QMenu(QStringLiteral("Edit"), window);
    m_menu->setObjectName(QStringLiteral("mnuEdits"));
    // Slots 1, 3 and 5 become separators; the indexes must stay fixed because mnuEdit_Click and
    // PrepareMenu both select items by index.
    static const char* const captions[10] = {"Copy", nullptr, "Select All", nullptr, "Old Style Background",
                                             nullptr, "Sell Share", "Delete Share", "Edit Transection",
                                             "Delete Transection"};
    for (int i = 0; i < 10; ++i) {
        QAction* a = captions[i] ? m_menu->addAction(QString::fromLatin1(captions[i])) : m_menu->addSeparator();
        a->setObjectName(QStringLiteral("mnuEdit(%1)").arg(i));
        mnuEdit[size_t(i)] = a;
        if (captions[i])
            connect(a, &QAction::triggered, this, [this, i] { mnuEdit_Click(i); });
    }
    mnuEdit[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEdit[2]->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    for (QAction* a : mnuEdit)
        a->setShortcutContext(Qt::WidgetShortcut); // the grid's own key handler acts
    // Its check mark follows OldStyleBackground in PrepareMenu and in mnuEdit_Click.
    mnuEdit[4]->setCheckable(true);
    // The share and transaction items stay hidden until PrepareMenu shows them for the sheet that
    // uses them.
    for (int i = 6; i <= 9; ++i)
        mnuEdit[size_t(i)]->setVisible(false);

    // Without a grid the menu still exists, but no grid event reaches these handlers.
    if (!grid)
        return;
    grid->setMouseIcon(QCursor(Qt::PointingHandCursor));
    connect(grid, &FlexGrid::DblClick, this, &MainGridEvents::FG_DblClick);
    connect(grid, &FlexGrid::MouseDown, this, &MainGridEvents::FG_MouseDown);
    connect(grid, &FlexGrid::MouseMove, this, &MainGridEvents::FG_MouseMove);
    connect(grid, &FlexGrid::MouseUp, this, [this] { FG_MouseUp(); });
    connect(grid, &FlexGrid::DragOver, this, [this] { FG_DragOver(); });
    connect(grid, &FlexGrid::DragDrop, this, [this] { FG_DragDrop(); });
    connect(grid, &FlexGrid::KeyDown, this, &MainGridEvents::FG_KeyDown);
}

// Gives empty for any current row or column out of range, so callers can read empty as no value.
QString MainGridEvents::Cell(int col) const
{
    if (!m_grid)
        return {};
    const int row = m_grid->Row();
    if (row < 0 || row >= m_grid->Rows() || col < 0 || col >= m_grid->Cols())
        return {};
    return m_grid->TextMatrix(row, col);
}

void MainGridEvents::FG_DblClick()
{
    if (IsSortableKind(CurrentView))
        SortByDoubleClick(m_grid);
    else if (CurrentView == QLatin1String("Port"))
        EditPurchase();
}

bool MainGridEvents::PrepareMenu(const QString& kind)
{
    // Makes exactly the listed indexes visible and hides every other item.
    auto show = [this](std::initializer_list<int> visible) {
        for (int i = 0; i < 10; ++i)
            mnuEdit[size_t(i)]->setVisible(std::find(visible.begin(), visible.end(), i) != visible.end());
    };
    // All are enabled again on each call, since the Port sheet may have disabled Sell Share last
    // time.
    for (QAction* a : mnuEdit)
        a->setEnabled(true);
    if (kind == QLatin1String("Current")) {
        show({0, 1, 2, 3, 4, 5, 7});
    } else if (kind == QLatin1String("Port")) {
        show({0, 1, 2, 3, 4, 5, 6});
        // Sell Share works only on purchase rows, which carry an ID in column 10.
        mnuEdit[6]->setEnabled(!Cell(10).isEmpty());
    } else if (kind == QLatin1String("PortLog")) {
        show({0, 1, 2, 3, 8, 9});
    } else {
        // Any other sheet gets no menu at all.
        return false;
    }
    mnuEdit[4]->setChecked(OldStyleBackground);
    return true;
}

void MainGridEvents::FG_MouseDown(int button, int, double x, double y)
{
    if (!m_grid)
        return;
    // A right press only opens the menu; it neither marks a header nor arms a drag.
    if (button == 2) {
        if (PrepareMenu(CurrentView))
            m_menu->popup(QCursor::pos());
        return;
    }
    MarkPressedHeader(m_grid);
    if (!Drag.Press(m_grid, x, y))
        return;
    // The split marker goes to the pressed column's left edge plus 100 twips and keeps its height;
    // it is shown only from FG_DragOver.
    if (m_picSplit)
        m_picSplit->move(m_grid->x() + TwipsToPixels(m_grid->ColPos(m_grid->MouseCol()) + 100), m_picSplit->y());
}

void MainGridEvents::FG_MouseMove(int button, int, double x, double y)
{
    if (!m_grid)
        return;
    m_grid->setMousePointer(IsMainGridLinkColumn(CurrentView, m_grid->MouseCol()) ? 99 : 0);
    // Sheets named "F_..." still update the pointer but never start a header drag.
    if (CurrentView.startsWith(QLatin1String("F_")))
        return;
    // After the manual drag begins, the grid sends DragOver and DragDrop.
    if (Drag.Move(m_grid, button, x, y))
        m_grid->Drag(1);
}

void MainGridEvents::FG_MouseUp()
{
    // Only disarms; the dragged column stays set until the next press resets it, so Move cannot
    // start a second drag before then.
    Drag.Release();
    if (m_picSplit)
        m_picSplit->hide();
}

void MainGridEvents::FG_DragOver()
{
    if (!m_picSplit || !m_grid || m_grid->MouseCol() < 0)
        return;
    m_picSplit->move(m_grid->x() + TwipsToPixels(m_grid->ColPos(m_grid->MouseCol()) + 100), m_picSplit->y());
    m_picSplit->show();
    m_picSplit->raise();
}

void MainGridEvents::FG_DragDrop()
{
    // Hidden first, so the marker goes away even when the drop is refused.
    if (m_picSplit)
        m_picSplit->hide();
    if (!Drag.Drop(m_grid))
        return;
    // Only the current-prices sheet's order is remembered; other sheets' headers would
    // overwrite it with names that sheet never shows.
    if (CurrentView != QLatin1String("Current"))
        return;
    // The new order goes into ColumnLayout and SaveLayOut then stores it.
    RecordLayout(m_grid);
    SaveLayOut();
}

void MainGridEvents::FG_KeyDown(int keyCode, int shift) { GridEditKey(m_grid, keyCode, shift); }

void MainGridEvents::mnuEdit_Click(int index)
{
    switch (index) {
    case 0:
        CopyCells(m_grid);
        break;
    case 2:
        SelectAllCells(m_grid);
        break;
    case 4:
        // The Current sheet is redrawn through its hook, and DoEvents lets the repaint run before
        // the handler returns.
        OldStyleBackground = !OldStyleBackground;
        mnuEdit[4]->setChecked(OldStyleBackground);
        if (GridHooks().FG_Current)
            GridHooks().FG_Current();
        DoEvents();
        break;
    case 6:
        SellShare();
        break;
    case 7:
        DeleteShare();
        break;
    case 8:
        EditTransactionOfRow();
        break;
    case 9:
        DeleteTransactionOfRow();
        break;
    default:
        break;
    }
}

void MainGridEvents::SellShare()
{
    // Purchase rows carry their ID in column 10; total rows have none.
    if (Cell(10).isEmpty())
        return;
    // Sheet columns: 0 symbol, 2 shares, 4 commission, 9 current price.
    SellFromSheetRow({.symbol = Cell(0), .shares = Cell(2), .commission = Cell(4), .currentPrice = Cell(9)});
}

void MainGridEvents::EditPurchase()
{
    // The detail sheet names its purchase by ID in column 10; total rows have none.
    bool ok = false;
    const int id = RowIndex(Cell(10), &ok);
    if (!ok)
        return;
    const QString symbol = Cell(0);
    // Finds the first Buy among rows 0 to PortfolioRows-2 that matches both ID and symbol; with no
    // match nothing is opened.
    for (int row = 0; row < PortfolioRows - 1; ++row) {
        const TransactionRecord& t = Portfolio[size_t(row)];
        if (t.ID == id && t.Symbol == symbol && t.Action == QLatin1String("Buy")) {
            EditTransaction(row);
            DoEvents();
            return;
        }
    }
}

void MainGridEvents::EditTransactionOfRow()
{
    bool ok = false;
    // The transaction log sheet keeps each transaction's Portfolio row in column 8.
    const int row = RowIndex(Cell(8), &ok);
    if (!ok)
        return;
    EditTransaction(row);
    DoEvents();
}

void MainGridEvents::DeleteTransactionOfRow()
{
    bool ok = false;
    const int k = RowIndex(Cell(8), &ok);
    // The row must lie within the same range that EditPurchase scans.
    if (!ok || k < 0 || k >= PortfolioRows - 1)
        return;
    const TransactionRecord& t = Portfolio[size_t(k)];
    const QString text = QStringLiteral("Are you sure you want to remove this transaction (") + t.Symbol +
                         QLatin1Char('-') + t.Action + QStringLiteral(")?");
    if (MsgBox(m_window, text, vbYesNo + vbQuestion, QStringLiteral("Delete Transaction?")) != vbYes)
        return;
    DeleteTransaction(k);
}

void MainGridEvents::DeleteShare()
{
    // Rows 0 and 1 are never taken as stock rows.
    if (!m_grid || m_grid->Row() < 2 || m_grid->Row() >= m_grid->Rows())
        return;
    // Each quote row carries its stock's symbol, so a sorted sheet still names the right one.
    const QString symbol = m_grid->RowData(m_grid->Row());
    // An empty symbol counts as not found without a lookup.
    const int index = symbol.isEmpty() ? StockNotFound : FindStock(symbol);
    if (index == StockNotFound)
        return;
    const StockRecord& stock = Stocks[size_t(index)];
    // The trimmed name is shown only when it is longer than one character; otherwise the symbol is
    // shown.
    const QString name = stock.Name.trimmed().size() > 1 ? stock.Name.trimmed() : stock.Symbol;
    const QString text = QStringLiteral("Are you sure you want to remove  (") + name + QStringLiteral(")?");
    if (MsgBox(m_window, text, vbYesNo + vbQuestion, QStringLiteral("Delete share?")) != vbYes)
        return;
    // The stock is cleared, the set packed, stored and packed again; the tree and, on the Current
    // sheet, the grid are then rebuilt without it.
    ClearStock(index);
    PackStocks();
    StoreStocks(QStringLiteral("The stock stays in the set."));
    PackStocks();
    if (GridHooks().InitTree)
        GridHooks().InitTree();
    if (CurrentView == QLatin1String("Current") && GridHooks().FG_Current)
        GridHooks().FG_Current();
}
