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

QString Sentence(const CutWrite &cut)
{
    const QString file = QDir::toNativeSeparators(cut.file);
    QString said;
    if (cut.error == FileWriteError::None)
        said = QStringLiteral("A save of %1 was cut short (the program was stopped while it wrote the file). "
                              "What the file held before that save has been put back.")
                   .arg(file);
    else
        said = QStringLiteral("A save of %1 was cut short (the program was stopped while it wrote the file), and what "
                              "the file held before could not be put back: %2. It is kept as %3.")
                   .arg(file, FileWriteErrorText(cut.error), QDir::toNativeSeparators(cut.copy));
    if (!cut.aside.isEmpty())
        said += QStringLiteral(" What it held after the cut save is kept as %1.").arg(QDir::toNativeSeparators(cut.aside));
    return said;
}

} // namespace

void SayCutWrites(const QList<CutWrite> &cut)
{
    if (cut.isEmpty())
        return;
    QStringList said;
    for (const CutWrite &one : cut) {
        said << Sentence(one);
        LogError(said.last(), VbErr::PathFileAccess, QStringLiteral("Files"), QStringLiteral("Misc_Main"), false);
    }
    MsgBox(said.join(QStringLiteral("\r\n\r\n")), vbOKOnly | vbExclamation, QStringLiteral("File put back"));
}

void SayCutWritesOfLaterSaves()
{
    SetCutWriteNotice([](const CutWrite &cut) {
        // Queued: the save that found it goes on first, whatever handler made it.
        QTimer::singleShot(0, QCoreApplication::instance(), [cut] {
            RunAtTopLevel(QCoreApplication::instance(), [cut] { SayCutWrites({cut}); });
        });
    });
}
