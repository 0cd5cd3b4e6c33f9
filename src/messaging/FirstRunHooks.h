// What the first-run windows need of windows above this library: the program fills
// these at start-up (an empty hook is skipped).
#pragma once

#include <functional>

// Shows the main window modeless (loading it on its first showing) or brings it forward.
extern std::function<void()> ShowMainWindowHook;
// Unloads the splash window.
extern std::function<void()> UnloadSplashHook;
