// The signals the system sends the process. TERM and HUP (a logout, a session manager) and INT
// (Ctrl+C in the terminal that started it) quit the program the way its own Exit does; a
// file-size limit (SIGXFSZ) no longer ends it, so that a write past the limit fails and the
// save that made it says so. The programs
// it starts (an opener, a browser, a mail client) get every one of them as the system
// gives it: at its default, or ignored where the program itself was started so.
#pragma once

#include <functional>

// From here on SIGXFSZ is caught by a handler that does nothing: write() past the limit
// returns EFBIG instead of ending the program. Caught, not ignored: a caught signal is back
// at its default in a program started from here, an ignored one would stay ignored there.
void CatchFileSizeSignal();

// The first step of main: from here TERM, HUP and INT are caught and kept (one that comes during
// the start-up, before the application object exists, waits for InstallQuitSignals instead
// of ending the program), and let through in this thread, so that every thread made later,
// Qt's own included, and every program started from one gets them unblocked. Caught, not
// blocked: a blocked mask would be inherited by each thread made meanwhile and by what it
// starts, and only this thread's could be given back.
void HoldQuitSignals();

// TERM, HUP and INT run quit on the event loop, from whatever loop runs then (the application's,
// a yield's, a box's), never inside the signal handler: the handler, in whichever thread the
// signal lands, only writes to a pipe that a socket notifier watches. Needs the application
// object. A second call replaces quit; an empty quit gives both signals their default back.
// A signal this process was started with ignored (HUP under nohup) stays ignored whatever
// quit is. A signal kept since HoldQuitSignals runs quit once the event loop runs. False when
// the pipe or the handlers could not be set up: the signals then have their default, and one
// kept comes at once, as it does when an empty quit gives them back.
bool InstallQuitSignals(std::function<void()> quit);
