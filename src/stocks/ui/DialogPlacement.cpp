// Placement of the stock dialogs over the main window.
#include "stocks/ui/DialogPlacement.h"

#include "stocks/StocksHooks.h"

#include "platform/controls/Twips.h"

#include <QWidget>

void PlaceBelowTicker(QWidget *dialog)
{
    QWidget *main = MainWindowWidget();
    if (!dialog || !main)
        return;
    const int left = TwipsLeft(main) + TwipsWidth(main) / 2 - TwipsWidth(dialog) / 2;
    const int top = TwipsTop(main) + 700;
    SetTwipsLeft(dialog, left);
    SetTwipsTop(dialog, top);
}
