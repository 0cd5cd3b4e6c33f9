// Keeping and reporting a damaged data file.
#include "stocks/DamagedFile.h"

#include "core/ErrorLog.h"
#include "platform/files/AnsiText.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

QSet<QString> g_reported;
QSet<QString> g_unkept;

QString Canonical(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The copy's path: today's name, or today's name with a number when that name holds
// another copy. Empty when the same bytes are already kept; nullopt when every name of the
// day holds another copy.
std::optional<QString> FreeCopyPath(const QString &path, const QByteArray &bytes)
{
    const QDate today = QDate::currentDate();
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = DamagedCopyPath(path, today, n);
        if (!QFileInfo::exists(candidate))
            return candidate;
        if (ReadFileBytes(candidate) == bytes)
            return QString();
    }
    return std::nullopt;
}

} // namespace

bool SaveOverAllowed(const QString &path)
{
    return !g_unkept.contains(Canonical(path));
}

void ResetDamagedFiles()
{
    g_reported.clear();
    g_unkept.clear();
}

void KeepDamagedFile(const QString &path, int recovered, const QString &one, const QString &many,
                     const QString &where)
{
    const QString key = Canonical(path);
    const auto bytes = ReadFileBytes(path);
    QString kept;
    bool keptOk = false;
    QString why;  // why no copy could be made
    if (!bytes) {
        why = QStringLiteral("it could not be read again");
    } else if (const std::optional<QString> copy = FreeCopyPath(path, *bytes); !copy) {
        why = QStringLiteral("every name for a copy of today holds another copy");
    } else if (copy->isEmpty()) {
        keptOk = true;  // this very file is kept already
        kept = DamagedCopyPath(path, QDate::currentDate());
    } else {
        kept = *copy;
        FileWriteError error = FileWriteError::None;
        // The copy opens what it holds to no one the file kept out.
        keptOk = CopyFileAside(path, kept, &error);
        why = FileWriteErrorText(error);
    }
    if (!keptOk)
        g_unkept.insert(key);
    if (g_reported.contains(key))
        return;
    g_reported.insert(key);

    const QString name = QDir::toNativeSeparators(path);
    QString text = QStringLiteral("The data file %1 is damaged and could not be read in full.").arg(name);
    text += QStringLiteral("\r\n%1 %2 recovered.").arg(recovered).arg(recovered == 1 ? one + QStringLiteral(" was")
                                                                                     : many + QStringLiteral(" were"));
    if (keptOk)
        text += QStringLiteral("\r\nThe file as it was is kept as %1.").arg(QDir::toNativeSeparators(kept));
    else
        text += QStringLiteral("\r\nIt could not be copied (%1), so it will not be saved over until the program restarts.")
                    .arg(why);
    QString logText = text;
    logText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    LogError(logText, VbErr::InputPastEnd, QStringLiteral("Stocks"), where, false);
    MsgBox(text, vbOKOnly | vbExclamation, QStringLiteral("Damaged data file"));
}
