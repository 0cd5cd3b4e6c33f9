// One yield to the event loop between steps of long work on the GUI thread.
#pragma once

// Input, timers and other handlers run inside the yield. A window one of them closes is not
// freed before the outermost handler has returned (platform/events/HandlerStack.h): the caller's
// pointers stay valid, and Gone() on a QPointer tells whether the window went.
void DoEvents();

// Set once the program has begun to quit: waits and transfers end instead of going on,
// and nothing more is fetched or written.
void MarkProgramQuitting();
bool ProgramQuitting();
// Back to running (tests).
void ResetProgramQuitting();
// For loops that yield once per item: yields when 10 ms or more have passed since the last
// yield made through it (and on its first call), so a long loop stays responsive without
// paying a whole event pass (and the views' relayout) for every item.
void DoEventsPaced();
