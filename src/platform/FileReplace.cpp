// Whole-file replacement through a temporary file beside the target.
#include "platform/FileReplace.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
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

#ifdef Q_OS_WIN

// QSaveFile keeps a failed flush of its buffer from commit() in some versions: the buffer
// is flushed, and checked, before the commit.
bool Replace(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error)
{
    QSaveFile file(kind == FileKind::UserFile ? FinalLinkTarget(path) : path);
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

// The temporary file's name beside the target: hidden, and marked as this program's, so
// that the leftover of a writer that was killed can be told from any other file.
constexpr char kLeftoverMark[] = ".brixnew-";
constexpr int kRandomLetters = 6;

QByteArray TemporaryName(const QByteArray &target)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    quint64 random = QRandomGenerator::global()->generate64();
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray name = target.left(slash + 1) + '.' + target.mid(slash + 1) + kLeftoverMark;
    for (int i = 0; i < kRandomLetters; ++i, random /= 62)
        name += letters[random % 62];
    return name;
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new file beside the target under a name no other file has (created exclusively, so
// that nothing already there, a link included, is written through), readable by its owner
// only. It is locked for as long as it is open, which tells a sweep of leftovers that a
// writer holds it; a file a sweep took from under the name before the lock is let go and
// another made.
int CreateTemporary(const QByteArray &target, QByteArray &name)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = TemporaryName(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            return -1;
        }
        // A file system without locks has no sweep either: the file stays unlocked.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::unlink(name.constData());
            ::close(fd);
            continue;
        }
        struct stat mine {}, named {};
        if (::fstat(fd, &mine) == 0 && ::lstat(name.constData(), &named) == 0 && SameFile(mine, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The mode a new file gets: 0666 less the umask, read where the system says it without
// changing it (a change, even for a moment, would reach every thread); asked each time, as
// the umask may change.
mode_t UsualMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mask);
            }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}

std::function<void(const QByteArray &)> &Probe()
{
    static std::function<void(const QByteArray &)> probe;
    return probe;
}

void RunProbe(const QByteArray &temporary)
{
    if (Probe())
        Probe()(temporary);
}

bool IsLeftoverName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+%1[A-Za-z0-9]{%2}$")
                                                .arg(QRegularExpression::escape(QLatin1String(kLeftoverMark)))
                                                .arg(kRandomLetters));
    return pattern.match(name).hasMatch();
}

// Removes one leftover: a regular file of this user that no writer holds (its lock is
// free), still under that name once locked.
bool RemoveLeftover(const QByteArray &path)
{
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return false;
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held {}, again {};
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = free && ::fstat(fd, &held) == 0 && SameFile(held, named)
                         && ::lstat(path.constData(), &again) == 0 && SameFile(again, held)
                         && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

int SweepFolder(const QString &folder, bool subfolders, int depth)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (IsLeftoverName(entry.fileName()) && RemoveLeftover(QFile::encodeName(entry.filePath())))
            ++removed;
    }
    if (subfolders && depth < 8)
        for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            removed += SweepFolder(sub.filePath(), true, depth + 1);
    return removed;
}

// The first replacement in a folder in this run sweeps it: what a killed run left there
// goes before the new bytes need the room.
void SweepOnce(const QByteArray &target)
{
    static QMutex lock;
    static QSet<QByteArray> swept;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    {
        const QMutexLocker locked(&lock);
        if (swept.contains(folder))
            return;
        swept.insert(folder);
    }
    SweepFolder(QFile::decodeName(folder), false, 0);
}

// Every byte, or the number of the error that stopped the writing: a short write is
// followed by another, which then reports why the disk takes no more.
int WriteAll(int fd, const QByteArray &bytes, const QByteArray &temporary)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        RunProbe(temporary);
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
    const QByteArray target = QFile::encodeName(userFile ? FinalLinkTarget(path) : path);
    if (target.isEmpty())
        return Fail(error, FileWriteError::PathNotFound);
    SweepOnce(target);
    struct stat old {};
    const bool exists = userFile && ::stat(target.constData(), &old) == 0;
    if (exists && ::access(target.constData(), W_OK) != 0)
        return Fail(error, Why(errno));

    QByteArray temporary;
    int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return Fail(error, Why(errno));
    // Holds the lock past the close below, until the file has its final name.
    const int holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    RunProbe(temporary);
    // The mode it will have, before the first byte: a private file's new bytes stay private.
    int failure = 0;
    if (::fchmod(fd, exists ? old.st_mode & 07777 : UsualMode()) != 0)
        failure = errno;
    if (!failure)
        failure = WriteAll(fd, bytes, temporary);
    if (!failure && userFile && SyncData(fd) != 0)
        failure = errno;
    // A close can be the first to report a write the disk did not take.
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    if (!failure && std::rename(temporary.constData(), target.constData()) != 0)
        failure = errno;
    if (failure)
        ::unlink(temporary.constData());
    if (holder >= 0)
        ::close(holder);
    if (failure)
        return Fail(error, Why(failure));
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

QString FileWriteErrorText(FileWriteError error)
{
    switch (error) {
    case FileWriteError::DiskFull:
        return QStringLiteral("the disk is full");
    case FileWriteError::TooLarge:
        return QStringLiteral("the file is too large for this system's file size limit");
    case FileWriteError::Denied:
        return QStringLiteral("the file or its folder may not be written to");
    case FileWriteError::PathNotFound:
        return QStringLiteral("its folder does not exist");
    case FileWriteError::None:
    case FileWriteError::Failed:
        break;
    }
    return QStringLiteral("the system refused the write");
}

#ifdef Q_OS_WIN

int RemoveSaveLeftovers(const QString &, bool)
{
    return 0;
}

void SetReplaceFileProbe(std::function<void(const QByteArray &)>) {}

#else

int RemoveSaveLeftovers(const QString &folder, bool subfolders)
{
    return folder.isEmpty() ? 0 : SweepFolder(folder, subfolders, 0);
}

void SetReplaceFileProbe(std::function<void(const QByteArray &temporary)> probe)
{
    Probe() = std::move(probe);
}

#endif

QString FinalLinkTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QString() : info.filePath();
}
