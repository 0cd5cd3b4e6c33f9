// Reporting a page that could not be fetched, without stopping the run.
#include "FetchFailure.h"

#include "DownloadState.h"
#include "UpdateRun.h"
#include "core/ErrorLog.h"
#include "core/MainHost.h"

void ReportFetchFailure(const QString& where, const QString& url, const QString& reason)
{
    if (UpdateRunActive())
        ++Downloads().FailedPages;
    LogError(reason + QStringLiteral(" (") + url + QLatin1Char(')'), 0, QStringLiteral("Download"), where, false);
    if (MainHost* host = Host())
        host->SetPanelText(6, QStringLiteral("Not fetched: ") + url + QStringLiteral(" - ") + reason);
}

QString TooSmallReason(qint64 size, qint64 limit)
{
    return QStringLiteral("Page too small (%1 bytes, at least %2 expected)").arg(size).arg(limit);
}

QString FailedPagesText(int failed)
{
    if (failed <= 0)
        return QString();
    return failed == 1 ? QStringLiteral("1 page could not be fetched (see ErrorLog.txt)")
                       : QStringLiteral("%1 pages could not be fetched (see ErrorLog.txt)").arg(failed);
}
