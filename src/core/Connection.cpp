// Connection check before network actions, the (absent) dialler, and browser links.
#include "core/Connection.h"

#include "core/mdlRegistry.h"
#include "platform/events/DoEvents.h"
#include "platform/MousePointers.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "platform/Shell.h"


namespace {
std::function<std::optional<int>()> g_probe;
} // namespace

void SetDialUpProbe(std::function<std::optional<int>()> probe)
{
    g_probe = std::move(probe);
}

std::optional<int> ActiveConnections()
{
    // There is no dial-up service to ask on this platform.
    if (g_probe)
        return g_probe();
    return std::nullopt;
}

bool CheckConnection()
{
    try {
        const Variant prompt = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("Prompt"));
        if (prompt.EqualsNumber(0))
            return true;
    } catch (const VbError &) {
        return true; // a value that is no number never asks
    }
    const std::optional<int> active = ActiveConnections();
    if (!active || *active != 0)
        return true;
    const int answer = MsgBox(QStringLiteral("The connection to the Internet is not active,\r\nDo you wish to connect now?"),
                              vbQuestion + vbYesNo, QStringLiteral("Not Connected"));
    if (answer == vbYes) {
        DoEvents();
        DialISP();
    }
    return false;
}

void DialISP()
{
    // No dialler exists here, and no command line is ever built from stored settings.
    DoEvents();
}

void OpenInBrowser(const QString &target)
{
    // Only web addresses go to the browser from here; nothing else is opened or asked for.
    if (!IsWebLink(target))
        return;
    if (!CheckConnection())
        return;
    // The open returns at once and says a failure later; no yield follows it, so the
    // caller's handler goes on before any input can reach its window.
    const WaitPointer hourglass;
    ShellOpenOrSay(target);
}
