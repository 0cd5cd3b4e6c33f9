// Appends entries to ErrorLog.txt and offers the "Error occur" box at start-up.
#include "core/ErrorLog.h"

#include "core/mdlRegistry.h"
#include "core/settings/SettingsChange.h"
#include "platform/events/DoEvents.h"
#include "platform/events/GuardedApplication.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/VbError.h"

namespace {
// The clock for the "Time: " line; while empty, LogError reads QTime::currentTime instead.
std::function<QTime()> g_clock;
// True while a LogError call is running, so a LogError reached from inside it (such as through the
// settings read) sees the flag, only appends its entry and never offers the box.
bool g_inside = false;
} // namespace

QString ErrorLogPath()
{
    return AppFile(QStringLiteral("ErrorLog.txt"));
}

QString ErrorLogTimeText(const QTime &time)
{
    return Format(time, QStringLiteral("Long Time"));
}

void SetErrorLogClock(std::function<QTime()> clock)
{
    g_clock = std::move(clock);
}

// The entry is appended first and DoEvents runs next. The box is offered only when show is set,
// the call is not nested and the ErrorTraping setting is still empty. Choosing Cancel stores "1"
// there, so every later call only appends.
void LogError(const QString &description, float number, const QString &source, const QString &where,
              bool show)
{
    // A failure while logging (a settings read that logs in turn) only appends.
    const bool nested = g_inside;
    // The caller's value is kept in nested and put back at the end, so only the outermost call
    // clears the flag. The catch below makes sure that restore is always reached.
    g_inside = true;
    try {
        const QString crlf = QStringLiteral("\r\n");
        const QTime now = g_clock ? g_clock() : QTime::currentTime();
        // The box repeats this text. The "Where: " line goes only into the file.
        const QString entry = QStringLiteral("--------------") + crlf
                              + QStringLiteral("Time: ") + ErrorLogTimeText(now) + crlf
                              + QStringLiteral("Description:   ") + description + crlf
                              + QStringLiteral("Number:        ") + GeneralTextSingle(number) + crlf
                              + QStringLiteral("Source:         ") + source;
        AppendAnsiFile(ErrorLogPath(), entry + crlf + QStringLiteral("Where: ") + where + crlf);
        DoEvents();
        if (show && !nested) {
            const QString trap = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey),
                                            QStringLiteral("ErrorTraping")).ToText();
            // An empty value means the user has never chosen Cancel in the box.
            if (trap.isEmpty()) {
                const QString text = QStringLiteral("Error occur and logged successfully into a log file") + crlf
                                     + QStringLiteral("If you don't want to see this massages anymore, Click Cancel")
                                     + crlf + entry;
                if (MsgBox(text, vbOKCancel + vbInformation, QStringLiteral("Error occur")) == vbCancel)
                    StoreUserSetting(QStringLiteral("ErrorTraping"), QStringLiteral("1"),
                                     QStringLiteral("the choice to see no more of these messages"));
            }
        }
    } catch (...) {
        // The logger never raises into its caller.
    }
    g_inside = nested;
}

void LogError(const VbError &error, const QString &where, bool show)
{
    // The error number is passed as a float to match the first overload.
    LogError(error.Description, float(error.Number), error.Source, where, show);
}

void InstallErrorGuard()
{
    // Every error reported this way is logged with show set, so the box rules above decide whether
    // it appears.
    SetUncaughtErrorReporter([](const VbError &error, const QString &where) { LogError(error, where, true); });
}
