// Owned windows as dialog-type windows: X11 window managers learn the owner only from the
// transient-for hint, which Qt gives to dialog-type windows and not to plain ones.
#include "platform/OwnedWindow.h"

#include <QWidget>

Qt::WindowFlags OwnedWindowFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

void SetWindowOwner(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    const bool shown = window->isVisible();
    window->setParent(owner, owner ? OwnedWindowFlags() : Qt::WindowFlags(Qt::Window));
    if (shown)
        window->show(); // a new parent hides the window
}
