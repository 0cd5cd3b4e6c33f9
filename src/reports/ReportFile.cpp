#include "reports/ReportFile.h"

#include "core/ErrorLog.h"
#include "platform/AnsiText.h"
#include "platform/Shell.h"

bool WriteReportPage(const QString &path, const QString &page, bool logFailure)
{
    if (path.isEmpty())
        return false;
    if (WriteAnsiFileAtomic(path, page + QStringLiteral("\r\n")))
        return true;
    if (logFailure)
        LogError(QStringLiteral("The page could not be written: ") + path, 75,
                 QStringLiteral("Brixantello"), QStringLiteral("WriteReportPage"));
    return false;
}

bool WriteAndOpenReport(const QString &path, const QString &page, bool logFailure)
{
    if (!WriteReportPage(path, page, logFailure))
        return false;
    ShellOpenOrSay(path);
    return true;
}
