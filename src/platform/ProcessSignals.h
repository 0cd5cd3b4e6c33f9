// The signals the system sends the process. TERM and HUP (a logout, a session manager)
// quit the program the way its own Exit does; a file-size limit (SIGXFSZ) no longer ends
// it, so that a write past the limit fails and the save that made it says so.
#pragma once

#include <functional>

// From here on SIGXFSZ is ignored: write() past the limit returns EFBIG instead.
void IgnoreFileSizeSignal();

// TERM and HUP run quit on the event loop, from whatever loop runs then (the application's,
// a yield's, a box's), never inside the signal handler: the handler only writes to a pipe
// that a socket notifier watches. Needs the application object. A second call replaces
// quit; an empty quit gives both signals their default back. False when the pipe or the
// handlers could not be set up (the signals then keep their default).
bool InstallQuitSignals(std::function<void()> quit);
