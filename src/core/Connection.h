// Whether the network may be used, the dial-up offer, and opening links in the browser.
#pragma once

#include <QString>
#include <functional>
#include <optional>

// True when the caller may go on with its network action.
[[nodiscard]] bool CheckConnection();
// Number of active dial-up connections; nullopt when the dial-up service cannot be asked
// (always so on this platform).
std::optional<int> ActiveConnections();
// Offers nothing to start here: no dialler exists and no command line is ever built.
void DialISP();
// Opens an absolute http(s) address in the user's browser, after CheckConnection; any
// other target is refused without asking. An address no program opens is told in a box.
void OpenInBrowser(const QString &target);

// Test hook: replaces the dial-up probe behind ActiveConnections (empty restores it).
void SetDialUpProbe(std::function<std::optional<int>()> probe);
