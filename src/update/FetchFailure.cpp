// Reporting a page that could not be fetched, or fetched and not stored, without stopping
// the run.
#include "FetchFailure.h"

#include "DownloadState.h"
#include "UpdateRun.h"
#include "core/ErrorLog.h"
#include "core/FileNotSaved.h"
#include "core/MainHost.h"

void ReportFetchFailure(const QString& where, const QString& url, const QString& reason)
{
    if (UpdateRunActive())
        ++Downloads().FailedPages;
    LogError(reason + QStringLiteral(" (") + url + QLatin1Char(')'), 0, QStringLiteral("Download"), where, false);
    if (MainHost* host = Host())
        host->SetPanelText(6, QStringLiteral("Not fetched: ") + url + QStringLiteral(" - ") + reason);
}

void ReportPageNotStored(const QString& where, const QString& url, const QString& path, FileWriteError error)
{
    // The log is likely on the same full disk: the run's end says these pages in its box.
    if (UpdateRunActive())
        ++Downloads().UnstoredPages[error];
    LogFileNotSaved(error, path, QStringLiteral("Download"), where, url);
    if (MainHost* host = Host())
        host->SetPanelText(6, QStringLiteral("Not stored: ") + url + QStringLiteral(" - ") + FileWriteErrorText(error));
}

QString TooSmallReason(qint64 size, qint64 limit)
{
    return QStringLiteral("Page too small (%1 bytes, at least %2 expected)").arg(size).arg(limit);
}

QString FailedPagesText(int failed, int unstored)
{
    QString text;
    if (failed > 0)
        text = failed == 1 ? QStringLiteral("1 page could not be fetched (see ErrorLog.txt)")
                           : QStringLiteral("%1 pages could not be fetched (see ErrorLog.txt)").arg(failed);
    if (unstored > 0) {
        if (!text.isEmpty())
            text += QStringLiteral(", %1 could not be stored").arg(unstored);
        else
            text = unstored == 1 ? QStringLiteral("1 page could not be stored")
                                 : QStringLiteral("%1 pages could not be stored").arg(unstored);
    }
    return text;
}

