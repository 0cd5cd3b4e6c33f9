// A window that is closing is gone for everything but the handlers that already hold it. From
// its close on (its close accepted to go, or its delete asked for) it is retired: disabled, so
// that a screen reader's action finds it refusing; its timers stopped, its sockets and
// transfers aborted, its speech silenced; keys, clicks, shortcuts and timer events for it are
// dropped where events are delivered. Only its memory waits for the outermost handler
// (platform/events/HandlerStack.h). What the retire reaches is what the window owns as QObjects:
// every timer, socket, transfer and speech control among its descendants (a class that keeps
// one as a member makes itself its parent, and a window that keeps such a class as a member,
// or a handler on its stack for the window, makes the window the class's parent: the mail
// sender, the version check). Not reached: a helper made for no window (the error-log mail,
// the update run's outbox mail), whose waits end at their bound or when the program quits
// (platform/events/YieldWait.h); and a call queued with QTimer::singleShot, which is no timer of the
// window's and still runs.
// Earlier than its close, a window may be leaving: its closing roll-up has begun, or it has
// said that it goes. It still acts until its close, but no accessor hands it out again
// (platform/events/OneWindow.h): a reopen then makes a new window.
#pragma once

class QEvent;
class QObject;
class QWidget;

// True when the window is closing: retired, or its delete asked for.
bool WindowClosing(const QWidget *window);

// Marks the window as leaving, from now until the program shows it again (a dialog kept for
// reuse comes back as an open window). Called when its close can no longer be taken back and
// something still runs before the close itself: the closing roll-up, a goodbye to a server.
void MarkLeaving(QWidget *window);

// True when the window is closing or leaving.
bool WindowLeaving(const QWidget *window);

// Disables the closing window for good and stops what it runs by itself: its timers, its
// sockets and HTTP transfers, its speech (each of its own objects, those of its controls
// included). Once for a window; later calls do nothing. What one stop sets off (a socket's
// state change, a transfer's end) may delete other objects of the window: those are skipped.
void RetireWindow(QWidget *window);

// For the event delivery, before an event is delivered: true when it is input, a shortcut or
// a timer for an object that lives in a closing window; such an event is dropped.
bool RefusedByClosingWindow(QObject *receiver, QEvent *event);

// For the event delivery, once an event has been delivered: a window whose close was accepted
// to free it, or that was hidden with its delete asked for, is retired. A window hidden before
// its delete is asked for (hide(), then deleteLater()) is looked at again before each event
// that follows until the outermost handler has returned.
void AfterDelivery(QObject *receiver, QEvent *event);

// The outermost handler has returned: the windows hidden meanwhile are looked at a last time.
void CheckHiddenWindows();
