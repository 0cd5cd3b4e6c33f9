// A user's file written in place, its old bytes kept beside it until the new ones are there.
#include "platform/files/FileInPlace.h"

#ifndef Q_OS_WIN

#include "platform/files/FileWriting.h"
#include "platform/files/SaveLeftovers.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kNewMark[] = ".brixnew-";
constexpr char kKeptMark[] = ".brixold-";

// The kept copy's name: its temporary name with another mark of the same length, so that it
// fits wherever the temporary one did and the sweep of leftovers never takes it.
QByteArray KeptName(const QByteArray &temporary)
{
    QByteArray kept = temporary;
    const qsizetype at = kept.lastIndexOf(kNewMark);
    if (at >= 0)
        kept.replace(at, qsizetype(sizeof kNewMark - 1), kKeptMark);
    return kept;
}

// The file's bytes from its start, however long it is by now. 0, or the number of the error.
int ReadAll(int fd, qint64 sizeHint, QByteArray &bytes)
{
    bytes.resize(qMax<qint64>(sizeHint, 0) + 1);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::pread(fd, bytes.data() + have, size_t(bytes.size() - have), off_t(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        have += n;
    }
    bytes.truncate(have);
    return 0;
}

// A name no other file has: the copy is never put over another file, not even an earlier
// copy. A file system that cannot rename so is renamed over as usual (a name of six random
// letters meets another only by chance).
int RenameToFreeName(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The old bytes, whole and flushed, under the kept name beside the file. They are written
// under a temporary name first, which the sweep takes should the program be killed meanwhile,
// so that a copy under the kept name is always whole. 0, or the number of the error.
int KeepCopy(const QByteArray &target, const struct stat &file, const QByteArray &old, QByteArray &kept,
             bool &notMade)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        QByteArray temporary;
        const int fd = CreateTemporary(target, temporary, 0600);
        if (fd < 0) {
            notMade = true;
            return errno;
        }
        // Root writing a user's file leaves the copy the user's, for the user to take back.
        [[maybe_unused]] const bool given = (file.st_uid == ::geteuid() && file.st_gid == ::getegid())
                                            || ::fchown(fd, file.st_uid, file.st_gid) == 0;
        int failure = WriteAll(fd, old, QByteArray());
        if (!failure && SyncData(fd) != 0)
            failure = errno;
        kept = KeptName(temporary);
        const bool renamed = !failure && (failure = RenameToFreeName(temporary, kept)) == 0;
        if (::close(fd) != 0 && !failure && errno != EINTR)
            failure = errno;
        if (!failure) {
            SyncFolder(kept);
            return 0;
        }
        ::unlink((renamed ? kept : temporary).constData());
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

} // namespace

InPlaceOutcome WriteInPlace(const QByteArray &target, const QByteArray &bytes)
{
    InPlaceOutcome outcome;
    // Not through a link put there since the file was looked at.
    const int fd = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        outcome.error = errno;
        return outcome;
    }
    struct stat file {};
    QByteArray old, kept;
    int failure = ::fstat(fd, &file) != 0 ? errno : !S_ISREG(file.st_mode) ? EISDIR : 0;
    if (!failure)
        failure = ReadAll(fd, qint64(file.st_size), old);
    if (!failure)
        failure = KeepCopy(target, file, old, kept, outcome.copyNotMade);
    if (!failure && bytes.size() > old.size())
        failure = Reserve(fd, bytes.size());
    if (failure) {
        if (!kept.isEmpty())
            ::unlink(kept.constData());
        ::close(fd);
        outcome.error = failure;
        return outcome;
    }

    // From here on the file changes.
    RunProbe(target);
    failure = Overwrite(fd, bytes, old.size(), target);
    bool whole = !failure;  // the file holds whole bytes, the new ones or the old put back
    if (failure)
        whole = Overwrite(fd, old, qMax(old.size(), bytes.size()), QByteArray()) == 0;
    if (::close(fd) != 0 && errno != EINTR) {
        if (!failure)
            failure = errno;
        whole = false;
    }
    if (whole)
        ::unlink(kept.constData());
    outcome.error = failure;
    outcome.copyKept = !whole;
    return outcome;
}

#endif
