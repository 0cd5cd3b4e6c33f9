// Storage of the first-run windows' hooks.
#include "messaging/FirstRunHooks.h"

std::function<void()> ShowMainWindowHook;
std::function<void()> UnloadSplashHook;
