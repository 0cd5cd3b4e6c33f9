// Keeping and reporting a damaged data file.
#include "stocks/DamagedFile.h"

#include "core/ErrorLog.h"
#include "platform/files/AnsiText.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Both sets hold absolute paths. g_reported holds files already shown to the user, and g_unkept
// holds files whose copy failed; only ResetDamagedFiles empties them.
QSet<QString> g_reported;
QSet<QString> g_unkept;

// Gives one key for a relative and an absolute spelling of the same file, so both meet the same
// entry in the sets.
QString Canonical(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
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
    QString kept;
    QString why;  // why no copy could be made
    FileWriteError error = FileWriteError::None;
    bool keptOk = false;
    // When the file cannot be read again, no copy is tried and error stays None; why then holds
    // the text used in the box.
    if (!ReadFileBytes(path)) {
        why = QStringLiteral("it could not be read again");
    } else {
        // The copy opens what it holds to no one the file kept out.
        keptOk = KeepCopyAside(path, &kept, &error);
        why = FileWriteErrorText(error);
    }
    // Recorded before the once-only check, so a later failed copy still blocks saving even when no
    // box is shown. A copy that succeeds afterwards does not lift the block.
    if (!keptOk)
        g_unkept.insert(key);
    // The copy and the block above run on every call, but the log entry and the box come only once
    // per path until ResetDamagedFiles.
    if (g_reported.contains(key))
        return;
    g_reported.insert(key);

    const QString name = QDir::toNativeSeparators(path);
    QString text = QStringLiteral("The data file %1 is damaged and could not be read in full.").arg(name);
    // Picks the wording by count: with one = "stock", 1 gives "1 stock was recovered."; with many
    // = "stocks", 3 gives "3 stocks were recovered.", and so does 0 ("0 stocks were").
    text += QStringLiteral("\r\n%1 %2 recovered.").arg(recovered).arg(recovered == 1 ? one + QStringLiteral(" was")
                                                                                     : many + QStringLiteral(" were"));
    if (keptOk)
        text += QStringLiteral("\r\nThe file as it was is kept as %1.").arg(QDir::toNativeSeparators(kept));
    else
        text += QStringLiteral("\r\nIt could not be copied (%1), so it will not be saved over until the program restarts.")
                    .arg(why);
    // The box keeps its line breaks; the log copy turns each "\r\n" into a blank so the entry
    // stays on one line.
    QString logText = text;
    logText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    LogError(logText, VbErr::InputPastEnd, QStringLiteral("Stocks"), where, false);
    MsgBox(text, vbOKOnly | vbExclamation, QStringLiteral("Damaged data file"));
}
