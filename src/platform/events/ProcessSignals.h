// The signals the system sends the process. TERM and HUP (a logout, a session manager)
// quit the program the way its own Exit does; a file-size limit (SIGXFSZ) no longer ends
// it, so that a write past the limit fails and the save that made it says so. The programs
// it starts (an opener, a browser, a mail client) get every one of them as the system
// gives it: at its default, or ignored where the program itself was started so.
#pragma once

#include <functional>

// From here on SIGXFSZ is caught by a handler that does nothing: write() past the limit
// returns EFBIG instead of ending the program. Caught, not ignored: a caught signal is back
// at its default in a program started from here, an ignored one would stay ignored there.
void CatchFileSizeSignal();

// The first step of main: TERM and HUP are held (blocked in this thread) until
// InstallQuitSignals has set their handlers, so that one sent during the start-up, before
// the application object exists, waits for them instead of ending the program. Threads made
// meanwhile keep them held, which leaves them to this one.
void HoldQuitSignals();

// TERM and HUP run quit on the event loop, from whatever loop runs then (the application's,
// a yield's, a box's), never inside the signal handler: the handler only writes to a pipe
// that a socket notifier watches. Needs the application object. A second call replaces
// quit; an empty quit gives both signals their default back. A signal this process was
// started with ignored (HUP under nohup) stays ignored whatever quit is. Every call lets go
// of what HoldQuitSignals held, after the handlers are set: a signal that came meanwhile then
// runs quit once the event loop runs. False when the pipe or the handlers could not be set
// up (the signals then keep their default, and one held comes at once).
bool InstallQuitSignals(std::function<void()> quit);
