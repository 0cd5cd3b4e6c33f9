// A popup's way in, as Qt ties a popup to the control it opened from.
#include "platform/events/PopupWayIn.h"

#include "platform/controls/ActionHolder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QMenu>
#include <QWidget>

namespace {

// A completer's list: the list shows the completer's model (whose parent is the completer)
// and is the completer's popup.
QCompleter *CompleterOf(const QWidget *popup)
{
    const auto *list = qobject_cast<const QAbstractItemView *>(popup);
    QCompleter *completer = list && list->model() ? qobject_cast<QCompleter *>(list->model()->parent()) : nullptr;
    return completer && completer->popup() == list ? completer : nullptr;
}

// The widget a menu opens from: Qt shows a submenu from the menu holding its action, and a
// menu bar's or button's menu from the bar or button that holds it; an open one first.
QWidget *HolderOf(const QMenu *menu)
{
    return ShownHolderOf(menu->menuAction(), [menu](const QWidget *holder) { return holder != menu; });
}

} // namespace

bool IsPopup(const QWidget *w)
{
    return w && w->isWindow() && w->windowType() == Qt::Popup;
}

QWidget *PopupWayIn(const QWidget *popup)
{
    if (!IsPopup(popup))
        return nullptr;
    if (QCompleter *completer = CompleterOf(popup))
        return completer->widget();
    if (const auto *menu = qobject_cast<const QMenu *>(popup))
        if (QWidget *holder = HolderOf(menu))
            return holder;
    if (QWidget *parent = popup->parentWidget())
        return parent;
    // Qt hands the focus back to the active window when such a popup closes; while a popup
    // is open the active window does not change.
    QWidget *active = QApplication::activeWindow();
    if (!active || active == popup || IsPopup(active))
        return nullptr;
    return active->focusWidget() ? active->focusWidget() : active;
}

bool LiesWithin(const QWidget *w, const QWidget *window)
{
    int popups = 0;
    while (w && w != window) {
        if (IsPopup(w)) {
            if (++popups > MostPopupsOnAWayIn)
                return false;
            w = PopupWayIn(w);
        } else {
            w = w->parentWidget();
        }
    }
    return w && w == window;
}
