// The "File not saved" box, its log entry, and the gathering of a long piece of work.
#include "core/FileNotSaved.h"

#include "core/ErrorLog.h"
#include "platform/MousePointers.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFileInfo>

namespace {

FilesNotSavedGathering *g_gathering = nullptr;

// The run-time error number of each cause, as an Open of the file raised it. Every cause is
// listed: a new one is given its number here, rather than falling to one unseen.
int ErrorNumber(FileWriteError error)
{
    switch (error) {
    case FileWriteError::DiskFull:
        return 61;  // Disk full
    case FileWriteError::Denied:
    case FileWriteError::FolderNotWritable:  // the new file cannot be made in its folder
    case FileWriteError::ReadOnlyFileSystem:  // a write-protected disk
    case FileWriteError::Unchangeable:
    case FileWriteError::FolderUnchangeable:
    case FileWriteError::LinkInSharedFolder:  // the system's refusal of another account's link
        return VbErr::PermissionDenied;
    case FileWriteError::NameTooLong:
        return VbErr::BadFileNameOrNumber;
    case FileWriteError::PathNotFound:
    case FileWriteError::LinkLoop:  // the path leads to no file
        return VbErr::PathNotFound;
    case FileWriteError::AlreadyThere:
        return 58;  // File already exists
    case FileWriteError::NotAFile:  // what an Open of a folder or a device as a file raised
    case FileWriteError::NotCreatable:  // the file system of the folder refused the new file
    case FileWriteError::DamagedNotKept:  // the program's own refusal of the access
    case FileWriteError::NotReadNotSavedOver:
    case FileWriteError::CopyKeptAside:
    case FileWriteError::LeftCut:
    case FileWriteError::TooLargeToPutBack:
    case FileWriteError::TooLarge:
    case FileWriteError::Failed:
    case FileWriteError::None:
        break;
    }
    return VbErr::PathFileAccess;
}

// One file however it was named: a relative path and its absolute form are the same file.
QString SameFile(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void LogFileNotSaved(FileWriteError error, const QString &path, const QString &source, const QString &where,
                     const QString &about)
{
    const int number = ErrorNumber(error);
    QString text = StandardErrorDescription(number) + QStringLiteral(": ") + QDir::toNativeSeparators(path)
                   + QStringLiteral(" (") + FileWriteErrorText(error, path) + QLatin1Char(')');
    if (!about.isEmpty())
        text += QStringLiteral(" - ") + about;
    LogError(text, float(number), source, where, false);
}

QString FileNotSavedSentence(const QString &path, FileWriteError error)
{
    return QStringLiteral("The file %1 could not be saved: %2.")
        .arg(QDir::toNativeSeparators(path), FileWriteErrorText(error, path));
}

void SayFileNotSaved(const QString &path, const QString &kept, FileWriteError error)
{
    // A write cut part way that could not be put back left the file changed: what the caller
    // says it keeps is not so, and the cause says where its old bytes are.
    const QString then = error == FileWriteError::CopyKeptAside ? QString() : QStringLiteral("\r\n") + kept;
    const NormalPointer pointer;
    MsgBox(FileNotSavedSentence(path, error) + then, vbOKOnly | vbExclamation, QStringLiteral("File not saved"));
}

void SayFileNotRead(const QString &path, const QString &kept, FileReadError error)
{
    const QString cause = FileReadProblem(path, error);
    const NormalPointer pointer;
    MsgBox(QStringLiteral("The file %1 could not be read: %2.\r\n").arg(QDir::toNativeSeparators(path), cause) + kept,
           vbOKOnly | vbExclamation, QStringLiteral("File not saved"));
}

FilesNotSavedGathering::FilesNotSavedGathering()
    : m_outer(g_gathering)
{
    g_gathering = this;
}

FilesNotSavedGathering::~FilesNotSavedGathering()
{
    g_gathering = m_outer;
}

void GatherFileNotSaved(const QString &path, FileWriteError error, bool shown)
{
    if (!g_gathering)
        return;
    // A refused replacement leaves the file as it was (a write cut part way keeps its old bytes
    // beside it): there now means there before.
    const FileNotSavedEntry entry{path, error, QFileInfo(path).isFile(), shown};
    const QString file = SameFile(path);
    for (FileNotSavedEntry &known : g_gathering->m_files)
        if (SameFile(known.path) == file) {
            known = entry;
            return;
        }
    g_gathering->m_files.append(entry);
}

void NoteFileSaved(const QString &path)
{
    if (!g_gathering)
        return;
    const QString file = SameFile(path);
    // Saved is saved for every gathering under way, the outer ones too.
    for (FilesNotSavedGathering *gathering = g_gathering; gathering; gathering = gathering->m_outer)
        gathering->m_files.removeIf([&](const FileNotSavedEntry &known) { return SameFile(known.path) == file; });
}

void NoteFileNoLongerShown(const QString &path)
{
    if (!g_gathering)
        return;
    const QString file = SameFile(path);
    for (FilesNotSavedGathering *gathering = g_gathering; gathering; gathering = gathering->m_outer)
        for (FileNotSavedEntry &known : gathering->m_files)
            if (known.shown && SameFile(known.path) == file)
                known.shown = false;
}
