// A file's or folder's immutable and append-only marks, which no permission overrides; only
// root may set or clear them.
#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Sets or clears `mark` (FS_IMMUTABLE_FL, FS_APPEND_FL) on path; false where the system
// refuses (this account is not root, or the file system takes no such mark).
inline bool SetMark(const QString &path, int mark, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | mark : flags & ~mark;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}
