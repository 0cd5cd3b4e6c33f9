// The handlers of the program that are on the stack, counted where events are delivered:
// no window (no widget) is freed while one of them still runs (a delete asked for meanwhile
// waits until the outermost has returned), and work that must not run inside another
// handler's yield, box or dialog waits for the top level.
#pragma once

#include <QPointer>

#include <functional>

class QObject;

// One handler on the stack. The application's event delivery opens one for every event it
// delivers; code that yields outside any delivery (the start-up before the event loop runs,
// a test that calls a handler itself) opens one of its own. When the outermost one ends,
// the deletes held meanwhile are asked for again and the work waiting for the top level is
// queued.
class HandlerScope
{
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;
};

// Called by the event delivery for a deferred delete (deleteLater, a window closed with
// WA_DeleteOnClose) about to be run: true when it is a widget's and a handler is on the
// stack; the delete is then held until the outermost handler has returned. A window held
// is retired meanwhile: it acts no more by any route (platform/events/ClosingWindows.h).
bool HoldDeferredDelete(QObject *receiver);

// True when no handler runs but the caller's own: the caller is a timer's or a queued
// call's handler run by the event loop itself, not inside another handler's yield, box or
// dialog. Also true outside any handler.
bool AtTopLevel();

// Runs `work` now when at the top level; otherwise once the program is back at its top
// level, in the order asked, one at a time. Dropped when `context` is gone by then.
void RunAtTopLevel(QObject *context, std::function<void()> work);

// True when a delete of `object` was asked for and it still exists: a window closed with
// WA_DeleteOnClose or released with deleteLater, whose delete is queued or held.
bool DeletePending(const QObject *object);

// For a handler that must know its window went: gone, or closing with its delete pending.
// (An accessor that hands out the one window of its kind: platform/events/OneWindow.h.)
template <class T>
bool Gone(const QPointer<T> &object)
{
    return object.isNull() || DeletePending(object.data());
}

// How many deletes are held now (tests).
int HeldDeleteCount();
