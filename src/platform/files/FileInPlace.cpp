// A user's file written in place, its old bytes kept beside it until the new ones are there.
#include "platform/files/FileInPlace.h"

#ifndef Q_OS_WIN

#include "platform/files/FileLook.h"
#include "platform/files/FilePlace.h"
#include "platform/files/FileWriting.h"
#include "platform/files/PathBytes.h"
#include "platform/files/SaveLeftovers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// The system refuses this user a new name in the folder, or the folder any new name: the
// old bytes then stay in memory only.
bool FolderTakesNoCopy(int number)
{
    return number == EACCES || number == EPERM;
}

// A copy of the old bytes beside the file, under its kept name, whole and flushed, and locked
// for as long as `held` is open. It is written under a temporary name first, which the sweep
// takes should the program be killed meanwhile, so that a copy under the kept name is always
// whole. It takes the file's look, so that it opens the old bytes to no one the file kept
// out. 0, or the number of the error.
int KeepCopy(const FilePlace &place, const QByteArray &old, QByteArray &kept, int &held)
{
    const FileLook look{place.Status(), place.Named()};
    for (int attempt = 0; attempt < 4; ++attempt) {
        QByteArray temporary;
        const int fd = CreateTemporary(place, temporary, 0600);
        if (fd < 0)
            return errno;
        const int given = GiveLook(fd, &look, true, JoinInFolder(place.ShownFolder(), temporary));
        int failure = given > 0 ? given : 0;  // a look not carried leaves the copy private
        if (!failure)
            failure = WriteAll(fd, old, QByteArray());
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
        failure = ReadAll(fd, qint64(file.st_size), old);
    if (!failure && copyBeside) {
        const int notKept = KeepCopy(place, old, kept, held);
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
        ::close(held);
    }
    outcome.error = failure;
    outcome.copyKept = !whole && !kept.isEmpty();
    outcome.leftCut = !whole && kept.isEmpty();
    return outcome;
}

PutBackOutcome PutBackCutWrite(const FilePlace &place, const QList<QByteArray> &copies)
{
    PutBackOutcome outcome;
    const int folder = place.Folder();
    // The oldest copy holds what the file held before the first write that was cut short.
    QList<std::pair<qint64, QByteArray>> byAge;
    for (const QByteArray &copy : copies) {
        struct stat status {};
        if (::fstatat(folder, copy.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            byAge.append({qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, copy});
    }
    if (byAge.isEmpty())
        return outcome;
    std::sort(byAge.begin(), byAge.end());
    outcome.copy = byAge.first().second;
    // A copy whose writer still holds it is a write under way, not one cut short: nothing is
    // put back while one is held.
    QList<int> locked;
    const auto release = [&locked] {
        for (const int fd : locked)
            ::close(fd);
    };
    for (const auto &[age, name] : byAge) {
        const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            outcome.error = errno;
            release();
            return outcome;
        }
        locked << fd;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            outcome.busy = true;
            release();
            return outcome;
        }
    }
    const int copy = locked.first();
    struct stat status {};
    QByteArray old;
    int failure = ::fstat(copy, &status) != 0 ? errno : ReadAll(copy, qint64(status.st_size), old);
    if (!failure) {
        const int fd = ::openat(folder, place.Name().constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            struct stat file {};
            failure = ::fstat(fd, &file) != 0 ? errno : !S_ISREG(file.st_mode) ? EISDIR : 0;
            if (!failure)
                failure = Overwrite(fd, old, qMax<qint64>(qint64(file.st_size), old.size()), QByteArray());
            if (::close(fd) != 0 && !failure && errno != EINTR)
                failure = errno;
        } else if (errno == ENOENT) {
            // The file went since: the copy, which has its look, is the file again.
            failure = ::renameat2(folder, outcome.copy.constData(), folder, place.Name().constData(),
                                  RENAME_NOREPLACE) == 0 ? 0 : errno;
        } else {
            failure = errno;
        }
    }
    if (!failure)
        for (const auto &[age, name] : byAge)
            ::unlinkat(folder, name.constData(), 0);
    release();
    outcome.error = failure;
    if (!failure)
        SyncFolder(place);
    return outcome;
}

#endif
