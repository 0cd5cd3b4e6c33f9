// Builds the tree's popup menu and answers its opening and its items.
#include "tree/TreeMenu.h"

#include "core/SharedState.h"
#include "platform/controls/TreeView.h"
#include "stocks/StockRecords.h"
#include "tree/TreeEvents.h"
#include "tree/TreeHooks.h"

#include <algorithm>

namespace {

// Positions in the item list, where separators count: Sell is item 3 and Split is item 4.
constexpr int kSell = 3;
constexpr int kSplit = 4;

// True when the portfolio holds a purchase of the symbol (rows 0 to 99).
bool HoldsPurchaseOf(const QString& symbol)
{
    // Both the symbol and the action must match exactly; a row for the symbol with any other
    // action does not count.
    return std::any_of(Portfolio.begin(), Portfolio.begin() + 100, [&](const TransactionRecord& t) {
        return t.Symbol == symbol && t.Action == QLatin1StringView("Buy");
    });
}

} // namespace

TreeMenu::TreeMenu(TreeView* tree)
    : QMenu(QStringLiteral("Tree"), tree), m_tree(tree)
{
    setObjectName(QStringLiteral("mnuTrees"));
    // Separators keep their places in the list, so these positions match Item, ShowItemsFor and
    // the Index that OnItem sends; for example "&Delete" is 6.
    static const char* const captions[ItemCount] = {
        "&Collapse All", "-", "&Buy", "&Sell", "S&plit", "-",
        "&Delete", "Empty S&tock Cache", "-", "&Update Selected Stock", "-", "&Properties"};
    for (int i = 0; i < ItemCount; ++i) {
        QAction* item = nullptr;
        if (QLatin1StringView(captions[i]) == QLatin1StringView("-")) {
            item = addSeparator();
        } else {
            item = addAction(QString::fromLatin1(captions[i]));
            // Each item captures its own position i, which OnItem receives.
            connect(item, &QAction::triggered, this, [this, i] { OnItem(i); });
        }
        item->setObjectName(QStringLiteral("mnuTree_%1").arg(i));
        m_items.append(item);
    }
    // Disabled until the menu opens, when OnOpening enables them or leaves them disabled.
    m_items[kSell]->setEnabled(false);
    m_items[kSplit]->setEnabled(false);
    connect(this, &QMenu::aboutToShow, this, &TreeMenu::OnOpening);
}

QAction* TreeMenu::Item(int index) const
{
    // An index out of range gives null.
    return (index >= 0 && index < m_items.size()) ? m_items[index] : nullptr;
}

void TreeMenu::ShowItemsFor(bool stockNode)
{
    m_items[0]->setVisible(true);
    for (int i = 1; i < ItemCount; ++i)
        m_items[i]->setVisible(stockNode);
}

void TreeMenu::OnOpening()
{
    // Checked each time the menu is about to show, against CurrentSymbol, so it reflects the
    // portfolio at that moment.
    const bool held = HoldsPurchaseOf(CurrentSymbol);
    m_items[kSell]->setEnabled(held);
    m_items[kSplit]->setEnabled(held);
}

void TreeMenu::OnItem(int index)
{
    // Only Collapse All is handled here, and only when there is a tree; every other item goes to
    // one hook with its position as Index, so the hook tells the items apart by number.
    if (index == 0) {
        if (m_tree)
            CollapseAllNodes(*m_tree);
        return;
    }
    CallTreeHook(TreeCall{TreeOp::TreeMenuItem, index, {}});
}
