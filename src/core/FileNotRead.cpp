// The "File not read" box and its log entry.
#include "core/FileNotRead.h"

#include "core/ErrorLog.h"
#include "platform/MousePointers.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// File -> the cause last said of it.
QHash<QString, QString> g_said;
// Files there whose last read failed.
QSet<QString> g_unread;

QString SameFile(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void NoteFileNotRead(const QString &path, FileReadError error)
{
    // A file that is not there holds nothing a save could lose.
    if (error != FileReadError::NotFound)
        g_unread.insert(SameFile(path));
    else
        g_unread.remove(SameFile(path));
}

void ReportFileNotRead(const QString &path, FileReadError error, const QString &then, const QString &source,
                       const QString &where)
{
    NoteFileNotRead(path, error);
    const QString why = FileReadProblem(path, error);
    const QString file = QDir::toNativeSeparators(path);
    LogError(StandardErrorDescription(VbErr::PathFileAccess) + QStringLiteral(": ") + file + QStringLiteral(" (")
                 + why + QLatin1Char(')'),
             VbErr::PathFileAccess, source, where, false);
    QString &said = g_said[SameFile(path)];
    if (said == why)
        return;
    said = why;
    const NormalPointer pointer;
    MsgBox(QStringLiteral("The file %1 cannot be read: %2.\r\n%3").arg(file, why, then), vbOKOnly | vbExclamation,
           QStringLiteral("File not read"));
}

void NoteFileRead(const QString &path)
{
    if (!g_said.isEmpty())
        g_said.remove(SameFile(path));
    if (!g_unread.isEmpty())
        g_unread.remove(SameFile(path));
}

bool LastReadFailed(const QString &path)
{
    // One removed since holds nothing a save could lose either.
    return !g_unread.isEmpty() && g_unread.contains(SameFile(path)) && QFileInfo::exists(path);
}

void ResetFilesNotRead()
{
    g_said.clear();
    g_unread.clear();
}
