// The "File not saved" box and its log entry.
#include "core/FileNotSaved.h"

#include "core/ErrorLog.h"
#include "platform/MsgBox.h"
#include "platform/MousePointers.h"
#include "platform/VbError.h"

#include <QDir>

namespace {
int ErrorNumber(FileWriteError error)
{
    switch (error) {
    case FileWriteError::DiskFull:
        return 61;
    case FileWriteError::Denied:
        return VbErr::PermissionDenied;
    case FileWriteError::PathNotFound:
        return VbErr::PathNotFound;
    default:
        return VbErr::PathFileAccess;
    }
}
} // namespace

void LogFileNotSaved(FileWriteError error, const QString &path, const QString &source, const QString &where)
{
    const int number = ErrorNumber(error);
    LogError(StandardErrorDescription(number) + QStringLiteral(": ") + QDir::toNativeSeparators(path), float(number),
             source, where, false);
}

void SayFileNotSaved(const QString &path, const QString &kept)
{
    const NormalPointer pointer;
    MsgBox(QStringLiteral("The file %1 could not be saved: the disk may be full, or the file or its folder may not "
                          "be written to.\r\n%2")
               .arg(QDir::toNativeSeparators(path), kept),
           vbOKOnly | vbExclamation, QStringLiteral("File not saved"));
}
