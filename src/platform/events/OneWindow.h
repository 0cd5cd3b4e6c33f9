// The accessor of a window the program keeps one of (the settings window, the news reader,
// the Relax window ...): it hands out the open window or makes a new one, never one on its
// way out. A closing window handed out again would come back as its closing self (rolled up
// to a strip, or hidden, its buttons refusing because it is closing) while its handlers wait.
#pragma once

#include "platform/events/ClosingWindows.h"
#include "platform/events/HandlerStack.h"

#include <QPointer>

// True when the window kept is gone or on its way out: closing (its close accepted, its delete
// asked for) or leaving (its closing roll-up begun, its close said and not yet done).
template <class T>
bool Leaving(const QPointer<T> &window)
{
    return Gone(window) || WindowLeaving(window.data());
}

// The open window kept in `slot`, else null.
template <class T>
T *OpenOne(const QPointer<T> &slot)
{
    return Leaving(slot) ? nullptr : slot.data();
}

// The open window kept in `slot`; when there is none, or the one kept is on its way out, a
// new one made by make(), kept in `slot` from then on.
template <class T, class Make>
T *OpenOrNew(QPointer<T> &slot, Make &&make)
{
    if (Leaving(slot))
        slot = make();
    return slot.data();
}
