// The widget that shows an action: an action may sit in several menus, bars and buttons at
// once, and the one a user sees it in (an open one) is where it was reached from.
#pragma once

#include <QAction>
#include <QWidget>

// Of the widgets holding action that takes(widget) accepts, a visible one first, else the
// first; null when none is accepted.
template <class Takes>
QWidget *ShownHolderOf(const QAction *action, Takes takes)
{
    QWidget *first = nullptr;
    for (QObject *o : action->associatedObjects()) {
        auto *holder = qobject_cast<QWidget *>(o);
        if (!holder || !takes(holder))
            continue;
        if (holder->isVisible())
            return holder;
        if (!first)
            first = holder;
    }
    return first;
}
