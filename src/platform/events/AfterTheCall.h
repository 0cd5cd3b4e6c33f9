// A screen reader's request is answered at once and carried out right after its call: the
// call over the accessibility bus waits for no handler, and nothing reaches the window between
// the request and what it does.
//
// Qt's bridge to the accessibility bus answers a call once the interface's entry point has
// returned. A press whose click asks a box or runs a loop would keep the call unanswered until
// the box closed or the loop ended, and the screen reader, which waits for its answer, frozen
// meanwhile, unable to read the very box the press opened. So the entry point only takes the
// request (judged by the gate then) and queues what it does behind the call; until that has
// run, the request's window takes nothing else by any route: a key, click or action that comes
// in between is dropped, not kept for later, so that nothing lands before what the request
// does.
#pragma once

#include <functional>

class QWidget;

// Runs `work` at the program's next turn of the event loop, queued behind the call that asks
// for it, and holds the window `control` lies in (for a control of a popup, the window of the
// popup's way in, platform/events/PopupWayIn.h) until then: the window takes no key, click,
// shortcut, typed text, drop or title bar close (dropped where events are delivered,
// platform/events/ClosingWindows.h) and no screen reader's action (the gate, platform/access/
// AccessGate.h). The hold ends before `work` runs, which judges again whether it may act (its
// control may have gone, its window closed or a box opened meanwhile), and ends as well when
// `work` never runs (the program ends first).
void RunAfterTheCall(const QWidget *control, std::function<void()> work);

// True while the window is held for a call's work still to run.
bool HeldForACall(const QWidget *window);

// True while any call's work is still to run.
bool ACallIsPending();
