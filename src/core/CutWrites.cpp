// Saying the writes in place that were cut short and put back.
#include "core/CutWrites.h"

#include "core/ErrorLog.h"
#include "platform/events/HandlerStack.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTimer>

namespace {

// Builds one notice for a cut write, in two shapes: when the copy could not be compared (unread)
// or lacks a note (unsure), nothing was put back and the copy's name is given; otherwise the
// put-back either held or failed.
QString Sentence(const CutWrite &cut)
{
    const QString file = QDir::toNativeSeparators(cut.file);
    const QString copy = QDir::toNativeSeparators(cut.copy);
    if (cut.unsure || cut.unread) {
        QString why;
        // An unread pair wins over a stored error as the reason, so an unsure record with an error
        // still reads "could not be read" when unread is also set.
        if (cut.unread)
            why = QStringLiteral("the copy, or the file, could not be read, so the two could not be compared");
        else if (cut.error != FileWriteError::None)
            why = FileWriteErrorText(cut.error);
        else
            why = QStringLiteral("the copy has no note of what that save was to leave, as an earlier version of the "
                                 "program made it, so a save cut short cannot be told from one that finished");
        return QStringLiteral("A save of %1 may have been cut short: a copy of what the file held before it was "
                              "left beside it, and %2. The file is left as it is; the copy is kept as %3.")
            .arg(file, why, copy);
    }
    QString said;
    // No error here means the copy went back over the file; with an error the copy's path is named
    // instead.
    if (cut.error == FileWriteError::None)
        said = QStringLiteral("A save of %1 was cut short (the program was stopped while it wrote the file). "
                              "What the file held before that save has been put back.")
                   .arg(file);
    else
        said = QStringLiteral("A save of %1 was cut short (the program was stopped while it wrote the file), and what "
                              "the file held before could not be put back: %2. It is kept as %3.")
                   .arg(file, FileWriteErrorText(cut.error), copy);
    // A kept aside copy is added to both put-back sentences alike.
    if (!cut.aside.isEmpty())
        said += QStringLiteral(" What it held after the cut save is kept as %1.").arg(QDir::toNativeSeparators(cut.aside));
    return said;
}

} // namespace

void SayCutWrites(const QList<CutWrite> &cut)
{
    // An empty list shows no box and logs nothing.
    if (cut.isEmpty())
        return;
    QStringList said;
    bool putBack = false;  // the title says what was done: a put-back, or only copies kept
    for (const CutWrite &one : cut) {
        said << Sentence(one);
        // One restored record is enough for the "File put back" title; for example, one put back
        // and one unread gives that title over both sentences.
        putBack = putBack || (one.error == FileWriteError::None && !one.unsure && !one.unread);
        // Each sentence is logged on its own as it is built, before the single box shows them all.
        LogError(said.last(), VbErr::PathFileAccess, QStringLiteral("Files"), QStringLiteral("Misc_Main"), false);
    }
    MsgBox(said.join(QStringLiteral("\r\n\r\n")), vbOKOnly | vbExclamation,
           putBack ? QStringLiteral("File put back") : QStringLiteral("Copy of a file kept"));
}

void SayCutWritesOfLaterSaves()
{
    // Applies to later saves only: each cut write found then gets its own box, a list of one.
    SetCutWriteNotice([](const CutWrite &cut) {
        // Queued: the save that found it goes on first, whatever handler made it.
        QTimer::singleShot(0, QCoreApplication::instance(), [cut] {
            RunAtTopLevel(QCoreApplication::instance(), [cut] { SayCutWrites({cut}); });
        });
    });
}
