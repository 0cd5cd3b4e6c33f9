// Whole-file replacement through a temporary file beside the target.
#include "platform/FileReplace.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool Fail(FileWriteError *error, FileWriteError why)
{
    if (error)
        *error = why;
    return false;
}

// A link's final target, so that the link stays a link (as far as 128 links deep).
QString FollowLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

#ifdef Q_OS_WIN

// QSaveFile keeps a failed flush of its buffer from commit() in some versions: the buffer
// is flushed, and checked, before the commit.
bool Replace(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error)
{
    QSaveFile file(kind == FileKind::UserFile ? FollowLinks(path) : path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, file.error() == QFileDevice::PermissionsError ? FileWriteError::Denied
                                                                          : FileWriteError::Failed);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return Fail(error, FileWriteError::Failed);
    }
    if (!file.commit())
        return Fail(error, FileWriteError::Failed);
    return true;
}

#else

FileWriteError Why(int number)
{
    switch (number) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileWriteError::DiskFull;
    case EFBIG:
        return FileWriteError::TooLarge;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileWriteError::Denied;
    case ENOENT:
    case ENOTDIR:
        return FileWriteError::PathNotFound;
    default:
        return FileWriteError::Failed;
    }
}

// A new file beside the target under a name no other file has (created exclusively, so
// that nothing already there, a link included, is written through). The mode is the
// usual one for a new file (0666 less the umask).
int CreateTemporary(const QByteArray &target, QByteArray &name)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 64; ++attempt) {
        quint64 random = QRandomGenerator::global()->generate64();
        name = target + '.';
        for (int i = 0; i < 6; ++i, random /= 62)
            name += letters[random % 62];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR))
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Every byte, or the number of the error that stopped the writing: a short write is
// followed by another, which then reports why the disk takes no more.
int WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(left, qint64(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        data += n;
        left -= n;
    }
    return 0;
}

int SyncData(int fd)
{
#if defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    return ::fdatasync(fd);
#else
    return ::fsync(fd);
#endif
}

// The rename reaches the disk with its folder. A folder that cannot be flushed changes
// nothing: the new file is in place either way.
void SyncFolder(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool Replace(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error)
{
    const bool userFile = kind == FileKind::UserFile;
    const QByteArray target = QFile::encodeName(userFile ? FollowLinks(path) : path);
    if (target.isEmpty())
        return Fail(error, FileWriteError::PathNotFound);
    struct stat old {};
    const bool exists = userFile && ::stat(target.constData(), &old) == 0;
    if (exists && ::access(target.constData(), W_OK) != 0)
        return Fail(error, Why(errno));

    QByteArray temporary;
    int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return Fail(error, Why(errno));
    int failure = 0;
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        failure = errno;
    if (!failure)
        failure = WriteAll(fd, bytes);
    if (!failure && userFile && SyncData(fd) != 0)
        failure = errno;
    // A close can be the first to report a write the disk did not take.
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    if (!failure && std::rename(temporary.constData(), target.constData()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(temporary.constData());
        return Fail(error, Why(failure));
    }
    if (userFile)
        SyncFolder(target);
    return true;
}

#endif

} // namespace

bool ReplaceFile(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error)
{
    if (error)
        *error = FileWriteError::None;
    if (path.isEmpty())
        return Fail(error, FileWriteError::PathNotFound);
    return Replace(path, bytes, kind, error);
}
