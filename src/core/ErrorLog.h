// The program's error log: appends an entry to ErrorLog.txt in the program folder and, from
// start-up only, offers the "Error occur" box.
#pragma once

#include <QString>
#include <QTime>
#include <functional>

class VbError;

void LogError(const QString &description, float number, const QString &source,
              const QString &where, bool show = false);
// The same for a caught run-time error.
void LogError(const VbError &error, const QString &where, bool show = false);

// Path of ErrorLog.txt in the program folder.
QString ErrorLogPath();
// Text of the time of day on the "Time: " line, e.g. "8:05:09 AM".
QString ErrorLogTimeText(const QTime &time);
// Replaces the clock used for the "Time: " line (tests); an empty function restores it.
void SetErrorLogClock(std::function<QTime()> clock);

// Makes a run-time error that escapes an event handler a logged error: the entry names the
// handler, the "Error occur" box follows the usual rules, and the program goes on.
void InstallErrorGuard();
