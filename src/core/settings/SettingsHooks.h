// What the settings window needs of the main window and the speech window; the
// program fills these at start-up (an empty hook is skipped).
#pragma once

#include <functional>

class QWidget;

// Enables (true) or disables the main window's auto-update minute timer.
extern std::function<void(bool enabled)> AutoUpdateTimerHook;
// The speech control takes the chosen voice: stop when speaking, voice mode = index + 1,
// and flip its mode switch as the control needs.
extern std::function<void(int voiceIndex)> VoiceSelectedHook;
// Opens a topic of the program's help file in its small window, owned by the window given.
extern std::function<void(int topic, QWidget* owner)> HtmlHelpHook;
