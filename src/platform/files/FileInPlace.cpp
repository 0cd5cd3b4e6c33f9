// A user's file written in place, its old bytes kept beside it until the new ones are there.
#include "platform/files/FileInPlace.h"

#ifndef Q_OS_WIN

#include "platform/files/CutWriteNote.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/FileLook.h"
#include "platform/files/FilePlace.h"
#include "platform/files/FileWriting.h"
#include "platform/files/PathBytes.h"
#include "platform/files/SaveLeftovers.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system refuses this user a new name in the folder, or the folder any new name: the
// old bytes then stay in memory only.
bool FolderTakesNoCopy(int number)
{
    return number == EACCES || number == EPERM;
}

// A copy of the old bytes beside the file, under its kept name, whole and flushed, followed by
// the note of what the write is to leave, and locked for as long as `held` is open. It is
// written under a temporary name first, which the sweep takes should the program be killed
// meanwhile, so that a copy under the kept name is always whole. It stays private, owned where
// the writer may by the file's owner and group: it opens the old bytes to no one the file kept
// out, and no other account can open it to hold its lock, which would keep it from being put
// back. 0, or the number of the error.
int KeepCopy(const FilePlace &place, const QByteArray &old, const QByteArray &note, QByteArray &kept, int &held)
{
    FileLook look{place.Status(), place.Named()};
    look.status.st_mode = S_IFREG | 0600;
    for (int attempt = 0; attempt < 4; ++attempt) {
        QByteArray temporary;
        const int fd = CreateTemporary(place, temporary, 0600);
        if (fd < 0)
            return errno;
        const int given = GiveLook(fd, &look, false, JoinInFolder(place.ShownFolder(), temporary));
        int failure = given > 0 ? given : 0;  // an owner or group not given leaves it this user's
        if (!failure)
            failure = WriteAll(fd, old, QByteArray());
        if (!failure)
            failure = WriteAll(fd, note, QByteArray());
        if (!failure && SyncData(fd) != 0)
            failure = errno;
        kept = KeptName(temporary);
        const bool renamed = !failure && (failure = RenameToFreeName(place, temporary, kept)) == 0;
        if (!failure) {
            SyncFolder(place);
            held = fd;
            return 0;
        }
        ::unlinkat(place.Folder(), (renamed ? kept : temporary).constData(), 0);
        ::close(fd);
        kept.clear();
        if (failure != EEXIST)
            return failure;
    }
    return EEXIST;
}

// Room on the disk for the new bytes, asked before the file is touched, so that a full disk
// refuses the save while the file is still whole. A file system that cannot be asked is
// written as it is.
int Reserve(int fd, qint64 size)
{
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return 0;
    return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? errno : 0;
}

// The file holds `bytes` from its start and no more, on the disk. 0, or the number of the error.
int Overwrite(int fd, const QByteArray &bytes, qint64 longest, const QByteArray &watched)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int failure = WriteAll(fd, bytes, watched))
        return failure;
    if (longest > bytes.size() && ::ftruncate(fd, off_t(bytes.size())) != 0)
        return errno;
    return SyncData(fd) == 0 ? 0 : errno;
}

void Drop(const FilePlace &place, const QByteArray &kept, int &held)
{
    if (!kept.isEmpty())
        ::unlinkat(place.Folder(), kept.constData(), 0);
    if (held >= 0)
        ::close(held);
    held = -1;
}

// Unchanged since it was read: the same file, of the same length and time of change.
bool Unchanged(const struct stat &a, const struct stat &b)
{
    return SameFile(a, b) && a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec
           && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A copy of this user's: what a write in place of this user leaves, and nothing another account
// could have put there or link to. `file` is the file's status where it is there.
bool TakenAsOurs(const struct stat &copy, const struct stat *file)
{
    return S_ISREG(copy.st_mode) && copy.st_nlink == 1
           && (copy.st_uid == ::geteuid() || (file && copy.st_uid == file->st_uid));
}

struct OpenCopy
{
    QByteArray name;
    struct stat status {};
    KeptCopy kept;
};

} // namespace

InPlaceOutcome WriteInPlace(const FilePlace &place, const QByteArray &bytes, bool copyBeside)
{
    InPlaceOutcome outcome;
    // Not through a link put there since the file was looked at.
    const int fd = ::openat(place.Folder(), place.Name().constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        outcome.error = errno;
        return outcome;
    }
    struct stat file {};
    QByteArray old, kept;
    int held = -1;
    int failure = ::fstat(fd, &file) != 0 ? errno : !S_ISREG(file.st_mode) ? EISDIR : 0;
    if (!failure)
        failure = ReadAllBytes(fd, qint64(file.st_size), std::numeric_limits<qint64>::max() / 4, old);
    // A copy is only made of what a put-back reads again.
    if (!failure && copyBeside && old.size() <= kMaxCopiedBytes && bytes.size() <= kMaxCopiedBytes) {
        const int notKept = KeepCopy(place, old, NoteOfWrite(old, bytes), kept, held);
        if (notKept && !FolderTakesNoCopy(notKept)) {
            failure = notKept;
            outcome.copyNotMade = true;
        }
    }
    if (!failure && bytes.size() > old.size())
        failure = Reserve(fd, bytes.size());
    if (failure) {
        Drop(place, kept, held);
        ::close(fd);
        outcome.error = failure;
        return outcome;
    }

    // From here on the file changes.
    const QByteArray watched = place.Shown();
    RunProbe(watched);
    failure = Overwrite(fd, bytes, old.size(), watched);
    bool whole = !failure;  // the file holds whole bytes, the new ones or the old put back
    if (failure)
        whole = Overwrite(fd, old, qMax(old.size(), bytes.size()), QByteArray()) == 0;
    if (::close(fd) != 0 && errno != EINTR) {
        if (!failure)
            failure = errno;
        whole = false;
    }
    if (whole) {
        Drop(place, kept, held);
    } else if (held >= 0) {
        // Left for the user, it holds just the old bytes, as the refusal says; with no note it
        // is put back at the next start as it stands.
        if (::ftruncate(held, off_t(old.size())) == 0)
            SyncData(held);
        ::close(held);
    }
    outcome.error = failure;
    outcome.copyKept = !whole && !kept.isEmpty();
    outcome.leftCut = !whole && kept.isEmpty();
    return outcome;
}

PutBackPlan::~PutBackPlan()
{
    for (const int fd : m_locks)
        ::close(fd);
}

PutBackPlan::PutBackPlan(PutBackPlan &&other) noexcept
    : busy(other.busy), error(other.error), copies(std::move(other.copies)),
      copiesAsTaken(std::move(other.copiesAsTaken)), putBack(other.putBack), bytes(std::move(other.bytes)),
      copy(std::move(other.copy)), copyStatus(other.copyStatus), copyNoted(other.copyNoted),
      fileThere(other.fileThere), file(other.file), held(std::move(other.held)), m_locks(std::move(other.m_locks))
{
    other.m_locks.clear();
}

PutBackPlan PlanPutBack(const FilePlace &place, const QList<QByteArray> &names)
{
    PutBackPlan plan;
    const int folder = place.Folder();
    // The file first: whose copies are taken depends on its owner. Why it could not be read is
    // said only where a copy of this user's is there.
    FileWriteError unread = FileWriteError::None;
    bool looked = false;
    const int fd = ::openat(folder, place.Name().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        unread = WriteErrorOf(errno);
    plan.fileThere = fd >= 0;
    if (plan.fileThere) {
        int failure = ::fstat(fd, &plan.file) != 0 ? errno : !S_ISREG(plan.file.st_mode) ? EISDIR : 0;
        looked = failure != EISDIR && S_ISREG(plan.file.st_mode);
        // Never more than the longest copy could say it held: a longer file is judged by its
        // length alone.
        if (!failure && plan.file.st_size <= kMaxCopiedBytes)
            failure = ReadAllBytes(fd, qint64(plan.file.st_size), kMaxCopiedBytes, plan.held);
        ::close(fd);
        if (failure)
            unread = WriteErrorOf(failure);
    }
    const bool fileTooLong = plan.fileThere && plan.file.st_size > kMaxCopiedBytes;

    QList<OpenCopy> taken;
    for (const QByteArray &name : names) {
        struct stat named {};
        if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
            || !TakenAsOurs(named, looked ? &plan.file : nullptr))
            continue;
        const int copy = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (copy < 0)
            continue;
        struct stat opened {};
        if (::fstat(copy, &opened) != 0 || !SameFile(opened, named) || !TakenAsOurs(opened, looked ? &plan.file : nullptr)) {
            ::close(copy);
            continue;
        }
        plan.m_locks << copy;
        // Held by a writer of this user (no one else can open it): a write under way, not cut
        // short. Nothing is put back while one is held.
        if (::flock(copy, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            plan.busy = true;
            return plan;
        }
        plan.copies << name;
        plan.copiesAsTaken << opened;
        QByteArray bytes;
        const int failure = opened.st_size > MaxCopyBytes()
                                ? EFBIG
                                : ReadAllBytes(copy, qint64(opened.st_size), MaxCopyBytes(), bytes);
        if (failure && plan.error == FileWriteError::None) {
            plan.error = failure == EFBIG ? FileWriteError::TooLargeToPutBack : WriteErrorOf(failure);
            plan.copy = name;
        }
        taken << OpenCopy{name, opened, ReadKeptCopy(bytes)};
    }
    if (plan.copies.isEmpty() || plan.error != FileWriteError::None)
        return plan;
    if (unread != FileWriteError::None) {
        plan.error = unread;
        plan.copy = plan.copies.first();
        return plan;
    }

    // Newest first: each copy judges what the file held after its write; where that was a cut
    // write of it, what the file held before it is judged by the next older copy in turn.
    std::sort(taken.begin(), taken.end(), [](const OpenCopy &a, const OpenCopy &b) {
        const auto age = [](const struct stat &s) { return std::pair(s.st_mtim.tv_sec, s.st_mtim.tv_nsec); };
        return age(a.status) != age(b.status) ? age(a.status) > age(b.status) : a.name > b.name;
    });
    bool there = plan.fileThere;
    QByteArray now = plan.held;
    const OpenCopy *from = nullptr;
    for (const OpenCopy &one : taken) {
        const bool theFile = &one == &taken.first();  // later ones judge what a copy held
        AfterTheWrite after = AfterTheWrite::Cut;  // a file gone since is made again
        if (there && !one.kept.noted && theFile && fileTooLong) {
            // A copy without a note is put back whatever the file holds, which is kept aside
            // first: a file longer than any copy is not.
            plan.error = FileWriteError::TooLargeToPutBack;
            plan.copy = one.name;
            return plan;
        }
        if (there && one.kept.noted)
            after = theFile && fileTooLong ? AfterTheWrite::Other : JudgeFile(one.kept, now);
        if (after == AfterTheWrite::Finished || after == AfterTheWrite::Other)
            break;
        if (after == AfterTheWrite::Cut) {
            now = one.kept.old;
            there = true;
            from = &one;
        }
    }
    if (!from || (plan.fileThere && now == plan.held))
        return plan;
    plan.putBack = true;
    plan.bytes = now;
    plan.copy = from->name;
    plan.copyStatus = from->status;
    plan.copyNoted = from->kept.noted;
    return plan;
}

int PutBackInPlace(const FilePlace &place, const PutBackPlan &plan)
{
    const int fd = ::openat(place.Folder(), place.Name().constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat file {};
    int failure = ::fstat(fd, &file) != 0 ? errno : !Unchanged(file, plan.file) ? EBUSY : 0;
    if (!failure)
        failure = Overwrite(fd, plan.bytes, qMax<qint64>(qint64(file.st_size), plan.bytes.size()), QByteArray());
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    return failure;
}

void RemoveCopies(const FilePlace &place, const PutBackPlan &plan)
{
    for (qsizetype i = 0; i < plan.copies.size(); ++i) {
        struct stat now {};
        if (::fstatat(place.Folder(), plan.copies[i].constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && SameFile(now, plan.copiesAsTaken[i]))
            ::unlinkat(place.Folder(), plan.copies[i].constData(), 0);
    }
    SyncFolder(place);
}

void LeaveCopyForTheUser(const FilePlace &place, const PutBackPlan &plan)
{
    if (!plan.putBack || !plan.copyNoted)
        return;
    const int fd = ::openat(place.Folder(), plan.copy.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && SameFile(now, plan.copyStatus) && ::ftruncate(fd, off_t(plan.bytes.size())) == 0)
        SyncData(fd);
    ::close(fd);
}

#endif
