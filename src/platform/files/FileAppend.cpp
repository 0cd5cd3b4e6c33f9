// The writer's append: an entry added at a file's end, whole or not at all.
#include "platform/files/AnsiText.h"

#ifndef Q_OS_WIN

#include "platform/files/FileLook.h"
#include "platform/files/FilePlace.h"
#include "platform/files/WriteRefusal.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(FileWriteError *error, FileWriteError why)
{
    if (error)
        *error = why;
    return false;
}

// The file at the place opened for appending, made where it is missing (never through a link
// put there since the walk) as the writer makes every new file: private, then given the usual
// mode, so that a folder's default access list naming another account lets that account in no
// further than the umask lets anyone. -1 with errno set.
int OpenForAppending(const FilePlace &place)
{
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = ::openat(place.Folder(), place.Name().constData(), flags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = ::openat(place.Folder(), place.Name().constData(), flags | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            // A mode not given leaves it private, which takes the entry as well.
            [[maybe_unused]] const int given = GiveLook(fd, nullptr, true, place.Shown());
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool AppendFileBytes(const QString &path, const QByteArray &bytes, FileWriteError *error)
{
    if (error)
        *error = FileWriteError::None;
    FilePlace place;
    const FileWriteError unreached = PlaceFile(QFile::encodeName(path), LastLink::Follow, place);
    if (unreached != FileWriteError::None)
        return Fail(error, WhyRefused(unreached, place));
    if (place.Exists() && !S_ISREG(place.Status().st_mode))
        return Fail(error, FileWriteError::NotAFile);
    const int fd = OpenForAppending(place);
    if (fd < 0) {
        const int number = errno;
        const FileWriteError why = number == ELOOP ? FileWriteError::NotAFile
                                   : !place.Exists() && (number == EACCES || number == EPERM)
                                       ? FileWriteError::FolderNotWritable
                                       : WriteErrorOf(number);
        return Fail(error, WhyRefused(why, place));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(error, FileWriteError::NotAFile);
    }
    // Where this entry begins: known from the first piece written, as the file may have grown
    // since it was opened (an entry another writer appended before this one is never cut).
    off_t start = -1;
    bool begun = false;
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    int failure = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(left, qint64(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : EIO;
            break;
        }
        if (!begun) {
            begun = true;
            const off_t end = ::lseek(fd, 0, SEEK_CUR);
            start = end >= n ? end - n : -1;
        }
        data += n;
        left -= n;
    }
    // An entry is there whole or not at all: what part of it the disk took is cut off.
    // A cut the file refuses (append-only) leaves that part; the call says it failed either way.
    if (failure && start >= 0) {
        while (::ftruncate(fd, start) != 0 && errno == EINTR) {
        }
    }
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    if (failure)
        return Fail(error, WhyRefused(WriteErrorOf(failure), place));
    return true;
}

#endif
