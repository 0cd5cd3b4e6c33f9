// The program's one-run lock: a lock the system holds on a file made the writer's way.
#include "platform/files/InstanceLock.h"

#ifdef Q_OS_WIN

#include <QLockFile>

InstanceLock::InstanceLock(const QString &path) : m_windowsLock(std::make_unique<QLockFile>(path))
{
    m_windowsLock->setStaleLockTime(0);
    m_taken = m_windowsLock->tryLock(0);
    m_heldElsewhere = !m_taken && m_windowsLock->error() == QLockFile::LockFailedError;
    if (!m_taken && !m_heldElsewhere)
        m_cause = FileWriteError::Failed;
}

InstanceLock::~InstanceLock() = default;

#else

#include "platform/files/FileIdentity.h"
#include "platform/files/FileLook.h"
#include "platform/files/FilePlace.h"
#include "platform/files/WriteRefusal.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString &path)
{
    FilePlace place;
    const FileWriteError unreached = PlaceFile(QFile::encodeName(path), LastLink::Keep, place);
    if (unreached != FileWriteError::None) {
        m_cause = WhyRefused(unreached, place);
        return;
    }
    const int folder = place.Folder();
    const char *name = place.Name().constData();
    for (int attempt = 0; attempt < 8; ++attempt) {
        // What is no regular file (a link included) is never opened.
        struct stat there {};
        if (::fstatat(folder, name, &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode)) {
            m_cause = FileWriteError::NotAFile;
            return;
        }
        bool made = false, readOnly = false;
        int fd = ::openat(folder, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0) {
                const int number = errno;
                m_cause = WhyRefused(number == EACCES || number == EPERM ? FileWriteError::FolderNotWritable
                                                                         : WriteErrorOf(number),
                                     place);
                return;
            }
            made = true;
            // A mode not given leaves it private.
            [[maybe_unused]] const int given = GiveLook(fd, nullptr, true, place.Shown());
        } else if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            // A lock file this user may not write (another account's): it is locked all the same.
            fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            readOnly = fd >= 0;
        }
        if (fd < 0) {
            // A link or what is no file put there since it was looked at.
            const int number = errno;
            m_cause = number == ELOOP || number == EISDIR || number == ENXIO ? FileWriteError::NotAFile
                                                                              : WhyRefused(WriteErrorOf(number), place);
            return;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            m_cause = FileWriteError::NotAFile;
            ::close(fd);
            return;
        }
        // A file system that holds no locks (a network one without its lock service) keeps no
        // second run out, and stops none either: the run goes on as the writer's do there.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            m_heldElsewhere = true;
            return;
        }
        // A run that ended meanwhile removed the file it held: a lock on it is a lock no other
        // run finds, and the one at the name is taken instead.
        struct stat named {};
        if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, held)) {
            ::close(fd);
            continue;
        }
        if (readOnly) {
            Hold(folder, place.Name(), fd);
            return;
        }
        // Over what a run before wrote: a file that refuses the cut (append-only) keeps a longer
        // tail, which nothing reads.
        const QByteArray id = QByteArray::number(qint64(::getpid())) + '\n';
        const ssize_t written = ::pwrite(fd, id.constData(), size_t(id.size()), 0);
        if (written == id.size()) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, off_t(id.size()));
            Hold(folder, place.Name(), fd);
            return;
        }
        m_cause = WhyRefused(WriteErrorOf(written < 0 ? errno : ENOSPC), place);
        if (made)
            ::unlinkat(folder, name, 0);
        ::close(fd);
        return;
    }
    m_cause = FileWriteError::Failed;
}

void InstanceLock::Hold(int folder, const QByteArray &name, int fd)
{
    m_folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    m_name = name;
    m_fd = fd;
    m_taken = true;
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0) {
        struct stat named {}, held {};
        if (m_folder >= 0 && ::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && ::fstat(m_fd, &held) == 0 && SameFile(named, held))
            ::unlinkat(m_folder, m_name.constData(), 0);
        ::close(m_fd);
    }
    if (m_folder >= 0)
        ::close(m_folder);
}

#endif
