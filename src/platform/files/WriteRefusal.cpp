// Telling apart the refusals the system gives one error number for.
#include "platform/files/WriteRefusal.h"

#ifndef Q_OS_WIN

#include "platform/files/FilePlace.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Marks
{
    bool appendOnly = false;
    bool immutable = false;
};

// Immutable or append-only: the file system says it through statx without the file being
// opened (no read permission needed); where it does not, the file's flags are asked. `name`
// in `folder`; "" for the folder itself.
Marks MarksOf(int folder, const char *name)
{
    Marks marks;
    if (folder < 0)
        return marks;
    constexpr quint64 both = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    const int how = AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT | (*name ? 0 : AT_EMPTY_PATH);
    struct statx status {};
    if (::statx(folder, name, how, STATX_TYPE, &status) != 0)
        return marks;
    if ((status.stx_attributes_mask & both) == both) {
        marks.appendOnly = status.stx_attributes & STATX_ATTR_APPEND;
        marks.immutable = status.stx_attributes & STATX_ATTR_IMMUTABLE;
        return marks;
    }
    // Only a file or a folder is opened: nothing that could wait on its open.
    if (!S_ISREG(status.stx_mode) && !S_ISDIR(status.stx_mode))
        return marks;
    const int fd = ::openat(folder, *name ? name : ".", O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return marks;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        marks.appendOnly = flags & FS_APPEND_FL;
        marks.immutable = flags & FS_IMMUTABLE_FL;
    }
    ::close(fd);
    return marks;
}

bool Unchangeable(const Marks &marks)
{
    return marks.appendOnly || marks.immutable;
}

// A folder removed since it was opened takes no new file either, for want of a folder.
bool FolderRemoved(int folder)
{
    struct stat status {};
    return ::fstat(folder, &status) != 0 || status.st_nlink == 0;
}

} // namespace

FolderMarks MarksOfFolder(const FilePlace &place)
{
    const Marks marks = MarksOf(place.Folder(), "");
    return {marks.appendOnly, marks.immutable};
}

FileWriteError WhyRefused(FileWriteError why, const FilePlace &place)
{
    const int folder = place.Folder();
    switch (why) {
    case FileWriteError::Denied:
        if (place.Exists() && Unchangeable(MarksOf(folder, place.Name().constData())))
            return FileWriteError::Unchangeable;
        [[fallthrough]];
    case FileWriteError::FolderNotWritable:
        if (Unchangeable(MarksOf(folder, "")))
            return FileWriteError::FolderUnchangeable;
        // A folder this user may write that refuses a new file: its file system makes none
        // there (sysfs refuses root so).
        if (why == FileWriteError::FolderNotWritable && folder >= 0 && ::faccessat(folder, ".", W_OK, AT_EACCESS) == 0)
            return FileWriteError::NotCreatable;
        return why;
    case FileWriteError::PathNotFound:
        // The folder is there and nothing stands at the name: the file system refused the
        // new file itself (the process file system takes none).
        return folder >= 0 && !place.Exists() && !FolderRemoved(folder) ? FileWriteError::NotCreatable : why;
    default:
        return why;
    }
}

#endif
