// The "File not saved" box, its log entry, and the gathering of a long piece of work.
#include "core/FileNotSaved.h"

#include "core/ErrorLog.h"
#include "platform/MsgBox.h"
#include "platform/MousePointers.h"
#include "platform/VbError.h"

#include <QDir>

namespace {

// A box names this many files at most; the rest are counted.
constexpr qsizetype FilesShown = 8;

FilesNotSavedGathering *g_gathering = nullptr;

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

// One file's box: its name, why, and what stays.
void SayOne(const QString &path, const QString &cause, const QString &kept)
{
    const NormalPointer pointer;
    MsgBox(QStringLiteral("The file %1 could not be saved: %2.\r\n%3").arg(QDir::toNativeSeparators(path), cause, kept),
           vbOKOnly | vbExclamation, QStringLiteral("File not saved"));
}

} // namespace

void LogFileNotSaved(FileWriteError error, const QString &path, const QString &source, const QString &where)
{
    const int number = ErrorNumber(error);
    LogError(StandardErrorDescription(number) + QStringLiteral(": ") + QDir::toNativeSeparators(path)
                 + QStringLiteral(" (") + FileWriteErrorText(error) + QLatin1Char(')'),
             float(number), source, where, false);
    if (g_gathering)
        g_gathering->Add(path, error);
}

void SayFileNotSaved(const QString &path, const QString &kept)
{
    SayOne(path, QStringLiteral("the disk may be full, or the file or its folder may not be written to"), kept);
}

void SayFileNotSaved(const QString &path, const QString &kept, FileWriteError error)
{
    SayOne(path, FileWriteErrorText(error), kept);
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

void FilesNotSavedGathering::Add(const QString &path, FileWriteError error)
{
    for (auto &file : m_files)
        if (file.first == path) {
            file.second = error;
            return;
        }
    m_files.append({path, error});
}

bool FilesNotSavedGathering::SayIfAny(const QString &kept) const
{
    if (m_files.isEmpty())
        return true;
    if (m_files.size() == 1) {
        SayOne(m_files[0].first, FileWriteErrorText(m_files[0].second), kept);
        return false;
    }
    QString text = QStringLiteral("These files could not be saved:");
    for (qsizetype i = 0; i < m_files.size() && i < FilesShown; ++i)
        text += QStringLiteral("\r\n") + QDir::toNativeSeparators(m_files[i].first) + QStringLiteral(": ")
                + FileWriteErrorText(m_files[i].second);
    if (m_files.size() > FilesShown)
        text += QStringLiteral("\r\nand %1 more").arg(m_files.size() - FilesShown);
    const NormalPointer pointer;
    MsgBox(text + QStringLiteral("\r\n") + kept, vbOKOnly | vbExclamation, QStringLiteral("Files not saved"));
    return false;
}
