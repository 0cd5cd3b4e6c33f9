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

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    // The copy's name is another than its temporary one's, so that no one who sees the one
    // can take the other first: a name taken all the same means another try.
    for (int attempt = 0; attempt < 16; ++attempt) {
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
        if (notKept && notKept != kNoNameKeeps && !FolderTakesNoNewName(notKept)) {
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
    outcome.error = failure;
    if (whole) {
        Drop(place, kept, held);
    } else if (held >= 0) {
        // Its note stays until the caller has made it the user's: should that fail, the next
        // start or save judges the file by it.
        outcome.copy = kept;
        if (::fstat(held, &outcome.copyStatus) != 0)
            outcome.copy.clear();
        outcome.old = old;
        ::close(held);
    }
    outcome.leftCut = !whole && outcome.copy.isEmpty();
    return outcome;
}

int PutBackInPlace(const FilePlace &place, const struct stat &read, const QByteArray &bytes)
{
    const int fd = ::openat(place.Folder(), place.Name().constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat file {};
    int failure = ::fstat(fd, &file) != 0 ? errno : !Unchanged(file, read) ? EBUSY : 0;
    if (!failure && bytes.size() > file.st_size)
        failure = Reserve(fd, bytes.size());
    if (!failure)
        failure = Overwrite(fd, bytes, qMax<qint64>(qint64(file.st_size), bytes.size()), QByteArray());
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    return failure;
}

#endif
