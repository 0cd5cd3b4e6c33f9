// Putting back a write in place cut short, and handing to the user what cannot be.
#include "platform/files/CutWritePutBack.h"

#ifndef Q_OS_WIN

#include "platform/files/FileIdentity.h"
#include "platform/files/FileInPlace.h"
#include "platform/files/FileLook.h"
#include "platform/files/FilePlace.h"
#include "platform/files/FileWriting.h"
#include "platform/files/KeptAside.h"
#include "platform/files/PathBytes.h"
#include "platform/files/PutBackPlan.h"
#include "platform/files/SaveLeftovers.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void(const CutWrite &)> &CutWriteNotice()
{
    static std::function<void(const CutWrite &)> notice;
    return notice;
}

QString Shown(const FilePlace &place, const QByteArray &name)
{
    return QFile::decodeName(JoinInFolder(place.ShownFolder(), name));
}

// Removes the copies the plan lets go, each still the file it took.
void RemoveCopies(const FilePlace &place, const PutBackPlan &plan)
{
    bool removed = false;
    for (const TakenCopy &copy : plan.copies) {
        struct stat now {};
        if (copy.verdict == CopyVerdict::Goes
            && ::fstatat(place.Folder(), copy.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && SameFile(now, copy.status))
            removed = ::unlinkat(place.Folder(), copy.name.constData(), 0) == 0 || removed;
    }
    if (removed)
        SyncFolder(place);
}

// The plan's bytes back in the file, what it held kept beside it first. None, or why not.
FileWriteError PutBackFrom(const FilePlace &place, const PutBackPlan &plan, QByteArray &aside)
{
    const TakenCopy &from = plan.copies[plan.from];
    if (!plan.fileThere)
        return WriteNewFileAt(place, plan.bytes, FileLook{from.status, place.Named(from.name)});
    if (!plan.held.isEmpty()) {
        const FileWriteError why = KeepBeside(place, plan.held, FileLook{plan.file, place.Named()}, aside);
        if (why != FileWriteError::None) {
            aside.clear();
            return why;
        }
    }
    const int failure = PutBackInPlace(place, plan.file, plan.bytes);
    return failure ? WriteErrorOf(failure) : FileWriteError::None;
}

} // namespace

QList<CutWrite> PutBack(const FilePlace &place, const QList<QByteArray> &copies)
{
    QList<CutWrite> said;
    PutBackPlan plan = PlanPutBack(place, copies);
    if (plan.busy)
        return said;
    const QString file = QFile::decodeName(place.Shown());
    if (plan.from >= 0) {
        TakenCopy &from = plan.copies[plan.from];
        CutWrite cut{file, QString(), QString(), FileWriteError::None, false, false};
        QByteArray aside;
        cut.error = PutBackFrom(place, plan, aside);
        if (!aside.isEmpty())
            cut.aside = Shown(place, aside);
        if (cut.error == FileWriteError::None) {
            from.verdict = CopyVerdict::Goes;
        } else {
            from.verdict = CopyVerdict::ToTheUser;
            cut.copy = Shown(place, HandOver(place, {from.name, from.status, &from.kept.old, true}));
        }
        said << cut;
    }
    for (qsizetype i = 0; i < plan.copies.size(); ++i) {
        const TakenCopy &copy = plan.copies[i];
        if (copy.verdict != CopyVerdict::ToTheUser || i == plan.from)
            continue;
        const QByteArray *old = copy.unread ? nullptr : &copy.kept.old;
        const QByteArray kept = HandOver(place, {copy.name, copy.status, old, !copy.unread && copy.kept.noted});
        CutWrite cut{file, Shown(place, kept), QString(), FileWriteError::None, true, false};
        if (copy.unread == EFBIG)
            cut.error = FileWriteError::TooLargeToPutBack;
        cut.unread = plan.fileUnread || (copy.unread && copy.unread != EFBIG);
        said << cut;
    }
    RemoveCopies(place, plan);
    return said;
}

void PutBackBeforeTheSave(const FilePlace &place, bool fresh)
{
    const QList<QByteArray> copies = LookBeside(place, fresh);
    if (copies.isEmpty())
        return;
    for (const CutWrite &cut : PutBack(place, copies))
        if (CutWriteNotice())
            CutWriteNotice()(cut);
}

void SetCutWriteNotice(std::function<void(const CutWrite &)> notice)
{
    CutWriteNotice() = std::move(notice);
}

QList<CutWrite> PutBackCutWrites(const QString &folder, const ProgramFiles &ours)
{
    QList<CutWrite> found;
    FilePlace here;
    if (folder.isEmpty()
        || PlaceFile(JoinInFolder(QFile::encodeName(folder), "."), LastLink::Follow, here) != FileWriteError::None)
        return found;
    // The copies by the file each was kept for: one of the program's, by its whole name (what
    // is kept for the user beside it, under a name of its own, is never judged again).
    QHash<QByteArray, QList<QByteArray>> byFile;
    QList<QByteArray> files;
    for (const QByteArray &copy : KeptCopiesIn(here.Folder())) {
        QByteArray file;
        for (const QString &name : ours.names)
            if (IsLeftoverOf(copy, QFile::encodeName(name), here.Folder()))
                file = QFile::encodeName(name);
        if (file.isEmpty())
            continue;
        if (!byFile.contains(file))
            files << file;
        byFile[file] << copy;
    }
    for (const QByteArray &file : files) {
        FilePlace place;
        // The copy is beside the file it was kept for, never a link: a name that is a link
        // now is left alone.
        if (PlaceFile(JoinInFolder(here.RealFolder(), file), LastLink::Keep, place) != FileWriteError::None
            || (place.Exists() && !S_ISREG(place.Status().st_mode)))
            continue;
        found << PutBack(place, byFile.value(file));
    }
    return found;
}

#endif
