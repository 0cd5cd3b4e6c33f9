// Telling apart the refusals the system gives one error number for.
#include "platform/files/WriteRefusal.h"

#ifndef Q_OS_WIN

#include "platform/files/PathBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Immutable or append-only: the file system says it through statx without the file being
// opened (no read permission needed); where it does not, the file's flags are asked.
bool MarkedUnchangeable(const QByteArray &path)
{
    constexpr quint64 marks = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    struct statx status {};
    if (::statx(AT_FDCWD, path.constData(), AT_STATX_SYNC_AS_STAT, STATX_TYPE, &status) != 0)
        return false;
    if ((status.stx_attributes_mask & marks) == marks)
        return (status.stx_attributes & marks) != 0;
    // Only a file or a folder is opened: nothing that could wait on its open.
    if (!S_ISREG(status.stx_mode) && !S_ISDIR(status.stx_mode))
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool marked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    ::close(fd);
    return marked;
}

bool IsFolder(const QByteArray &path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 || errno != ENOENT;
}

} // namespace

FileWriteError WhyRefused(FileWriteError why, const QByteArray &target)
{
    const QByteArray folder = FolderOf(target);
    switch (why) {
    case FileWriteError::Denied:
        if (MarkedUnchangeable(target))
            return FileWriteError::Unchangeable;
        [[fallthrough]];
    case FileWriteError::FolderNotWritable:
        return MarkedUnchangeable(folder) ? FileWriteError::FolderUnchangeable : why;
    case FileWriteError::PathNotFound:
        // The folder is there and nothing stands at the name: the file system refused the
        // new file itself (the process file system takes none).
        return !Exists(target) && IsFolder(folder) ? FileWriteError::NotCreatable : why;
    default:
        return why;
    }
}

#endif
