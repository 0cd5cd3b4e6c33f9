// Report and summary pages written whole, said when the disk refuses them, then opened.
#include "reports/ReportFile.h"

#include "core/FileNotSaved.h"
#include "platform/files/AnsiText.h"
#include "platform/Shell.h"

#include <QFileInfo>

bool WriteReportPage(const QString &path, const QString &page)
{
    if (path.isEmpty())
        return false;
    FileWriteError error = FileWriteError::None;
    if (WriteAnsiFileAtomic(path, page + QStringLiteral("\r\n"), &error))
        return true;
    // The log may be on the same full disk: the box is what the user learns it from.
    LogFileNotSaved(error, path, QStringLiteral("Brixantello"), QStringLiteral("WriteReportPage"));
    // A refused replacement leaves the file as it was: there now means there before.
    SayFileNotSaved(path,
                    QFileInfo(path).isFile()
                        ? QStringLiteral("The page is not opened; an earlier page of that name keeps what it held.")
                        : QStringLiteral("The page is not opened."),
                    error);
    return false;
}

bool WriteAndOpenReport(const QString &path, const QString &page)
{
    if (!WriteReportPage(path, page))
        return false;
    ShellOpenOrSay(path);
    return true;
}
