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
// Earlier than its close, a window may be leaving: the first step of a close that can no
// longer be taken back has run (Cancel, OK, Esc or the title bar's close starting its closing
// roll-up, a goodbye to a server). From then on it takes nothing from the user by any route:
// keys, clicks, shortcuts, typed text, drops and a second title bar close are dropped where
// events are delivered, so is input to a popup opened from it (its open popups close), and a
// screen reader's actions find it out of reach (platform/access/AccessGate.h). Only the close
// under way goes on: the handler that runs it, its yields, and the window's timers. No accessor
// hands it out again (platform/events/OneWindow.h): a reopen then makes a new window.
#pragma once

class QEvent;
class QObject;
class QWidget;

// True when the window is closing: retired, or its delete asked for.
bool WindowClosing(const QWidget *window);

// Marks the window as leaving, from now until the program shows it again (a dialog kept for
// reuse comes back as an open window), and closes its open popups. Called at the first step
// of a close that can no longer be taken back, before anything of the close yields: the
// closing roll-up, a goodbye to a server.
void MarkLeaving(QWidget *window);

// True when the window is closing or leaving.
bool WindowLeaving(const QWidget *window);

// Disables the closing window for good and stops what it runs by itself: its timers, its
// sockets and HTTP transfers, its speech (each of its own objects, those of its controls
// included). Once for a window; later calls do nothing. What one stop sets off (a socket's
// state change, a transfer's end) may delete other objects of the window: those are skipped.
void RetireWindow(QWidget *window);

// For the event delivery, before an event is delivered: true when it is input or a shortcut
// for an object of a leaving or closing window, or of one held for a screen reader's request
// still to run (platform/events/AfterTheCall.h; a popup's by the window of its way in,
// platform/events/PopupWayIn.h), the window system's close of such a window (the title bar's,
// then ignored), or a timer of a closing window's; such an event is dropped.
bool RefusedByClosingWindow(QObject *receiver, QEvent *event);

// For the event delivery, once an event has been delivered: a window whose close was accepted
// to free it, or that was hidden with its delete asked for, is retired. A window hidden before
// its delete is asked for (hide(), then deleteLater()) is looked at again before each event
// that follows until the outermost handler has returned.
void AfterDelivery(QObject *receiver, QEvent *event);

// The outermost handler has returned: the windows hidden meanwhile are looked at a last time.
void CheckHiddenWindows();
