// The judgement of the copies writes in place left beside a file.
#include "platform/files/PutBackPlan.h"

#ifndef Q_OS_WIN

#include "platform/files/FileIdentity.h"
#include "platform/files/FilePlace.h"
#include "platform/files/FileWriting.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A copy of this user's: what a write in place of this user leaves, and nothing another account
// could have put there. `file` is the file's status where it is there.
bool TakenAsOurs(const struct stat &copy, const struct stat *file)
{
    return S_ISREG(copy.st_mode) && (copy.st_uid == ::geteuid() || (file && copy.st_uid == file->st_uid))
           && !(file && SameFile(copy, *file));
}

// The copy's bytes, never read past what the writer copies: its last bytes say how far that is.
int ReadCopy(int fd, const struct stat &status, QByteArray &bytes)
{
    char end[kNoteEndLength];
    const qint64 tail = qMin<qint64>(status.st_size, kNoteEndLength);
    const ssize_t got = ::pread(fd, end, size_t(tail), off_t(status.st_size - tail));
    if (got < 0)
        return errno;
    const qint64 cap = CopyReadCap(QByteArrayView(end, got));
    if (status.st_size > cap)
        return EFBIG;
    return ReadAllBytes(fd, qint64(status.st_size), cap, bytes);
}

// Newer first, by the time each was last written; by name where that is the same.
bool Newer(const TakenCopy &a, const TakenCopy &b)
{
    const auto age = [](const struct stat &s) { return std::pair(s.st_mtim.tv_sec, s.st_mtim.tv_nsec); };
    return age(a.status) != age(b.status) ? age(a.status) > age(b.status) : a.name > b.name;
}

} // namespace

PutBackPlan::~PutBackPlan()
{
    for (const int fd : m_held)
        ::close(fd);
}

PutBackPlan::PutBackPlan(PutBackPlan &&other) noexcept
    : busy(other.busy), copies(std::move(other.copies)), fileUnread(other.fileUnread), fileThere(other.fileThere),
      file(other.file),
      held(std::move(other.held)), from(other.from), bytes(std::move(other.bytes)), m_held(std::move(other.m_held))
{
    other.m_held.clear();
}

PutBackPlan PlanPutBack(const FilePlace &place, const QList<QByteArray> &names)
{
    PutBackPlan plan;
    const int folder = place.Folder();
    // The file first: whose copies are taken depends on its owner.
    bool fileRead = false;  // its bytes are in `held`
    struct stat named {};
    plan.fileThere =
        ::fstatat(folder, place.Name().constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(named.st_mode);
    if (plan.fileThere) {
        plan.file = named;
        const int fd = ::openat(folder, place.Name().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        int failure = fd < 0 ? errno : ::fstat(fd, &plan.file) != 0 ? errno : !S_ISREG(plan.file.st_mode) ? EISDIR : 0;
        // Never more than the longest copy could say it held: a longer file is judged by its
        // length alone.
        if (!failure && plan.file.st_size <= kMaxCopiedBytes) {
            failure = ReadAllBytes(fd, qint64(plan.file.st_size), kMaxCopiedBytes, plan.held);
            fileRead = !failure;
            if (failure == EFBIG)
                failure = 0;
        }
        if (fd >= 0)
            ::close(fd);
        plan.fileUnread = failure != 0;
    }
    const struct stat *owner = plan.fileThere ? &plan.file : nullptr;

    for (const QByteArray &name : names) {
        TakenCopy copy;
        copy.name = name;
        if (::fstatat(folder, name.constData(), &copy.status, AT_SYMLINK_NOFOLLOW) != 0
            || !TakenAsOurs(copy.status, owner))
            continue;
        const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // The user's own, which this user may not read: said, and left to the user.
            copy.unread = errno;
            plan.copies << copy;
            continue;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !SameFile(opened, copy.status) || !TakenAsOurs(opened, owner)) {
            ::close(fd);
            continue;
        }
        plan.m_held << fd;
        // Held by a writer of this user (no one else can open it): a write under way, not cut
        // short. Nothing is done while one is held.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            plan.busy = true;
            return plan;
        }
        copy.status = opened;
        QByteArray bytes;
        copy.unread = ReadCopy(fd, opened, bytes);
        if (!copy.unread)
            copy.kept = ReadKeptCopy(bytes);
        plan.copies << copy;
    }
    std::sort(plan.copies.begin(), plan.copies.end(), Newer);
    if (plan.copies.isEmpty())
        return plan;
    if (plan.fileUnread) {
        for (TakenCopy &copy : plan.copies)
            copy.verdict = CopyVerdict::ToTheUser;
        return plan;
    }

    // Newest first: each noted copy judges what the file held after its write; where that was a
    // cut write of it, what the file held before it is judged by the next older one in turn.
    bool there = plan.fileThere, known = fileRead;
    QByteArray now = plan.held;
    for (qsizetype i = 0; i < plan.copies.size(); ++i) {
        const TakenCopy &one = plan.copies[i];
        if (one.unread || !one.kept.noted)
            continue;
        AfterTheWrite after = AfterTheWrite::Cut;  // a file gone since is made again
        if (there)
            after = known ? JudgeFile(one.kept, now) : AfterTheWrite::Other;
        if (after == AfterTheWrite::Finished || after == AfterTheWrite::Other)
            break;
        if (after == AfterTheWrite::Cut) {
            now = one.kept.old;
            there = known = true;
            plan.from = i;
        }
    }
    if (plan.from >= 0 && plan.fileThere && fileRead && now == plan.held)
        plan.from = -1;
    if (plan.from >= 0) {
        plan.bytes = now;
        plan.copies[plan.from].verdict = CopyVerdict::GoesBack;
    }

    // The copies without a note, by what the file holds once the others are done with.
    for (TakenCopy &copy : plan.copies) {
        if (!copy.unread && !copy.kept.noted && there && known && now == copy.kept.old)
            continue;
        if (copy.unread || !copy.kept.noted)
            copy.verdict = CopyVerdict::ToTheUser;
    }
    return plan;
}

#endif
