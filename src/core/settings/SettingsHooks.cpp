// Storage of the settings window's hooks.
#include "core/settings/SettingsHooks.h"

std::function<void(bool enabled)> AutoUpdateTimerHook;
std::function<void(int voiceIndex)> VoiceSelectedHook;
std::function<void(int topic, QWidget* owner)> HtmlHelpHook;
