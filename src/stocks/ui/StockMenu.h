// The stock context menu (mnuTrees with items mnuTree 0..11): commands on CurrentSymbol.
// "&Sell" and "S&plit" are enabled while the stock has a purchase that still holds shares;
// a sale is offered only for such purchases, up to the shares they still hold.
#pragma once

#include <QMenu>

class QAction;

class StockMenu : public QMenu
{
    Q_OBJECT
public:
    explicit StockMenu(QWidget *parent = nullptr);

    QAction *mnuTree[12] = {};

    // The enabling rule, run each time the menu opens.
    void mnuTrees_Click();
    // Runs the command of item index; items without a command do nothing.
    void mnuTree_Click(int index);
};
