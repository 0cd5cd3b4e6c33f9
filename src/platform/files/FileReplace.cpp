// Whole-file replacement through a temporary file beside the target.
#include "platform/files/FileReplace.h"

#ifdef Q_OS_WIN
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#else
#include "platform/files/FileAttributes.h"
#include "platform/files/FileInPlace.h"
#include "platform/files/FileWriting.h"
#include "platform/files/PathBytes.h"
#include "platform/files/SaveLeftovers.h"
#include "platform/files/WriteRefusal.h"

#include <QFile>
#include <QMutex>

#include <atomic>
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
        return FileWriteError::Denied;
    case EROFS:
        return FileWriteError::ReadOnlyFileSystem;
    case ENAMETOOLONG:
        return FileWriteError::NameTooLong;
    case ENOENT:
    case ENOTDIR:
        return FileWriteError::PathNotFound;
    case ELOOP:
        return FileWriteError::LinkLoop;
    case EISDIR:
        return FileWriteError::NotAFile;
    default:
        return FileWriteError::Failed;
    }
}

// A new file that cannot be made beside the old one: its folder refused it.
FileWriteError WhyNotMade(int number)
{
    return number == EACCES || number == EPERM ? FileWriteError::FolderNotWritable : Why(number);
}

// The process's umask, read at the first save that needs it and kept: nothing in the program
// changes its umask (Qt does not either), so what was read then holds for every later save,
// where reading it each time cost a save more than its bytes. It is read where the system
// says it, since the only other way, setting it and back, would reach every thread's new
// files for that moment; that way is left for a system without /proc, once, under a lock.
std::atomic<int> g_umask{-1};

mode_t ReadUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
    }
    static QMutex lock;
    const QMutexLocker locked(&lock);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

mode_t Umask()
{
    int mask = g_umask.load(std::memory_order_relaxed);
    if (mask < 0) {
        mask = int(ReadUmask());
        g_umask.store(mask, std::memory_order_relaxed);
    }
    return mode_t(mask);
}

std::atomic<bool> g_groupRefused{false};

// FillTemporary's answer where the new file cannot stand in for the old one: the old file is
// then written in place (WriteInPlace).
constexpr int kCannotCarry = -1;

// Gives the new file (`mine`, as made) the old file's owner and group where this writer may;
// `kept` says whether both are the old file's now. The mode it returns is what the new file
// may then grant: an owner not kept loses the set-user-id bit; a group not kept loses the
// set-group-id bit, and the group and others get only what both had (whoever is in the new
// group, or in the old one and no longer the file's group, gets nothing the old file did not
// give them). A user's file that cannot keep them is written in place instead; only a cache
// page is left so narrowed.
mode_t KeepOwnerAndGroup(int fd, const struct stat &mine, const struct stat &old, mode_t mode, bool &kept)
{
    const bool refused = g_groupRefused.load();
    bool ownerKept = mine.st_uid == old.st_uid;
    bool groupKept = mine.st_gid == old.st_gid && !refused;
    if (!ownerKept && !refused && ::fchown(fd, old.st_uid, old.st_gid) == 0)
        ownerKept = groupKept = true;
    if (!groupKept && !refused && ::fchown(fd, uid_t(-1), old.st_gid) == 0)
        groupKept = true;
    kept = ownerKept && groupKept;
    if (!ownerKept)
        mode &= ~mode_t(S_ISUID);
    if (!groupKept) {
        const mode_t shared = mode & (mode >> 3) & 07;
        mode = (mode & ~mode_t(S_ISGID | 077)) | (shared << 3) | shared;
    }
    return mode;
}

// A file system of fixed modes (vfat, exfat) refuses to set any other mode, even to the
// file's owner.
bool ModesFixed(int number)
{
    return number == EPERM || number == ENOTSUP;
}

// A file made private (0600 less the umask) takes, before its first byte, the old file's
// owner, group and mode as far as KeepOwnerAndGroup gives them (a new file: the usual mode,
// 0666 less the umask), so that no one who may not read the old file ever opens the new
// bytes. The mode is set only where it is not the one the file was made with. A new file on a
// file system that keeps a fixed mode for its files is left with that mode; an old user's
// file whose owner, group or mode the new one cannot take is kCannotCarry. 0, or the number
// of the error.
int GiveOwnerAndMode(int fd, const struct stat *old, bool userFile)
{
    const mode_t mask = Umask();
    mode_t made = 0600 & ~mask;
    mode_t mode = 0666 & ~mask;
    if (old) {
        struct stat mine {};
        if (::fstat(fd, &mine) == 0) {
            made = mine.st_mode & 07777;
        } else {
            mine = *old;
            made = mode_t(-1);
        }
        bool kept = true;
        mode = KeepOwnerAndGroup(fd, mine, *old, old->st_mode & 07777, kept);
        if (!kept && userFile)
            return kCannotCarry;
    }
    if (mode == made || ::fchmod(fd, mode) == 0)
        return 0;
    const int number = errno;
    if (ModesFixed(number))
        return !old ? 0 : userFile ? kCannotCarry : number;
    return number;
}

// What stands at the target now: a user's file is its link's final target, looked at
// through any link still there; a cache page is the name itself (a link there is replaced,
// not followed). Only a regular file, or nothing, may be replaced. `exists` is set for a regular
// file that is there (a user's file's link target), with its status in `old`.
FileWriteError CheckTarget(const QByteArray &target, bool userFile, struct stat &old, bool &exists)
{
    exists = false;
    if (userFile ? ::stat(target.constData(), &old) != 0 : ::lstat(target.constData(), &old) != 0)
        return errno == ELOOP ? FileWriteError::LinkLoop : FileWriteError::None;
    if (!S_ISREG(old.st_mode) && !(S_ISLNK(old.st_mode) && !userFile))
        return FileWriteError::NotAFile;
    // A page's link is replaced as a new page would be; its old mode is a regular page's.
    exists = userFile || S_ISREG(old.st_mode);
    if (userFile && ::access(target.constData(), W_OK) != 0)
        return Why(errno);
    return FileWriteError::None;
}

// The new bytes in the temporary file, which is then closed: given its owner, group and mode
// first where it was made private, and a user's file the old one's extended attributes (its
// access list among them), then flushed where asked. 0, kCannotCarry, or the number of the
// error.
int FillTemporary(int fd, const QByteArray &temporary, const QByteArray &bytes, bool madePrivate, bool userFile,
                  const QByteArray &target, const struct stat *old)
{
    RunProbe(temporary);
    int failure = madePrivate ? GiveOwnerAndMode(fd, old, userFile) : 0;
    if (!failure && userFile && old && !CarryAttributes(target, fd))
        failure = kCannotCarry;
    if (!failure)
        failure = WriteAll(fd, bytes, temporary);
    if (!failure && userFile && SyncData(fd) != 0)
        failure = errno;
    // A close can be the first to report a write the disk did not take.
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    return failure;
}

// A cache page's temporary file is made with its old mode at once (a new page: 0666), the umask
// taking from it what it takes: the new bytes are never open to anyone the old page was not,
// and the page is spared a mode to set and a umask to know. Only a page whose owner or group
// is not what this writer's new files get (a page written once by root, a folder whose files
// take its group) is made private and given them as a user's file is; a user's file always.
bool MadePrivate(bool userFile, bool exists, const struct stat &old)
{
    return userFile || (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()));
}

// The user's file written in place, for one a new file cannot stand in for.
bool ReplaceInPlace(const QByteArray &target, const QByteArray &bytes, FileWriteError *error)
{
    const InPlaceOutcome outcome = WriteInPlace(target, bytes);
    if (outcome.copyKept)
        return Fail(error, FileWriteError::CopyKeptAside);
    if (outcome.error)
        return Fail(error, outcome.copyNotMade ? WhyNotMade(outcome.error) : Why(outcome.error));
    return true;
}

bool Replace(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error)
{
    const bool userFile = kind == FileKind::UserFile;
    FileWriteError unfollowed = FileWriteError::None;
    const QByteArray target = QFile::encodeName(userFile ? FinalLinkTarget(path, &unfollowed) : path);
    if (target.isEmpty())
        return Fail(error, unfollowed != FileWriteError::None ? unfollowed : FileWriteError::LinkLoop);
    struct stat old {};
    bool exists = false;
    const FileWriteError refused = CheckTarget(target, userFile, old, exists);
    if (refused != FileWriteError::None)
        return Fail(error, refused);
    SweepOnce(target);
    // A second name of the file would keep the old bytes were a new file put in its place.
    if (userFile && exists && old.st_nlink > 1)
        return ReplaceInPlace(target, bytes, error);

    for (int attempt = 1;; ++attempt) {
        QByteArray temporary;
        const bool madePrivate = MadePrivate(userFile, exists, old);
        const mode_t made = madePrivate ? 0600 : exists ? mode_t(old.st_mode & 0666) : 0666;
        const int fd = CreateTemporary(target, temporary, made);
        if (fd < 0)
            return Fail(error, WhyNotMade(errno));
        int failure = FillTemporary(fd, temporary, bytes, madePrivate, userFile, target, exists ? &old : nullptr);
        if (failure == kCannotCarry) {
            ::unlink(temporary.constData());
            return ReplaceInPlace(target, bytes, error);
        }
        if (!failure && std::rename(temporary.constData(), target.constData()) != 0) {
            failure = errno;
            // The close let the lock go: another writer's sweep of leftovers may have taken
            // the whole file in that moment (or before the lock was had). Its name is gone
            // with it, and the bytes are written again; a folder that went is then said.
            if (failure == ENOENT && attempt < 3)
                continue;
        }
        if (failure) {
            ::unlink(temporary.constData());
            return Fail(error, Why(failure));
        }
        break;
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
    if (Replace(path, bytes, kind, error))
        return true;
#ifndef Q_OS_WIN
    if (error)
        *error = WhyRefused(*error, QFile::encodeName(kind == FileKind::UserFile ? FinalLinkTarget(path) : path));
#endif
    return false;
}

QString FileWriteErrorText(FileWriteError error)
{
    switch (error) {
    case FileWriteError::DiskFull:
        return QStringLiteral("the disk is full");
    case FileWriteError::TooLarge:
        return QStringLiteral("the file is too large for this system's file size limit");
    case FileWriteError::Denied:
        return QStringLiteral("this user may not write to the file, or replace it");
    case FileWriteError::PathNotFound:
        return QStringLiteral("its folder does not exist");
    case FileWriteError::ReadOnlyFileSystem:
        return QStringLiteral("the file system it is on is mounted read-only");
    case FileWriteError::Unchangeable:
        return QStringLiteral("the file is marked unchangeable (immutable or append-only)");
    case FileWriteError::FolderUnchangeable:
        return QStringLiteral("its folder is marked unchangeable (immutable or append-only)");
    case FileWriteError::NameTooLong:
        return QStringLiteral("its name, or the path to it, is longer than the system allows");
    case FileWriteError::NotCreatable:
        return QStringLiteral("its folder is there, but the file system it is on makes no new files");
    case FileWriteError::NotAFile:
        return QStringLiteral("it is not a file but a folder, a device, a pipe or a socket");
    case FileWriteError::LinkLoop:
        return QStringLiteral("it is a link that leads round in a circle");
    case FileWriteError::FolderNotWritable:
        return QStringLiteral("this user may not write to its folder (a save writes the new file there, beside the "
                              "old one)");
    case FileWriteError::DamagedNotKept:
        return QStringLiteral("it is damaged and could not be copied aside, so a save would lose what could not be "
                              "read of it");
    case FileWriteError::NotReadNotSavedOver:
        return QStringLiteral("it could not be read, so a save would replace what it holds with what was never "
                              "read from it");
    case FileWriteError::LinkInSharedFolder:
        return QStringLiteral("it goes through a link in a shared folder that another account owns");
    case FileWriteError::CopyKeptAside:
        return QStringLiteral("the write stopped part way and the file could not be put back as it was; what it "
                              "held is kept beside it, in a hidden file of its name with \".brixold-\" and six "
                              "letters added");
    case FileWriteError::None:
    case FileWriteError::Failed:
        break;
    }
    return QStringLiteral("the system refused the write");
}

#ifdef Q_OS_WIN

FileWriteError FolderWriteProblem(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/write-check-XXXXXX"));
    if (!probe.open())
        return QFileInfo(folder).isDir() ? FileWriteError::FolderNotWritable : FileWriteError::PathNotFound;
    if (probe.write(QByteArray(4096, '\0')) != 4096 || !probe.flush())
        return FileWriteError::Failed;
    return FileWriteError::None;
}

void SetReplaceFileProbe(std::function<void(const QByteArray &)>) {}

void ReadUmaskAgain() {}

void SetReplaceFileGroupRefused(bool) {}

#else

// The write-check is made as a replacement's temporary file would be, so that a check cut
// short by a kill leaves only what the sweep removes.
FileWriteError FolderWriteProblem(const QString &folder)
{
    if (folder.isEmpty())
        return FileWriteError::PathNotFound;
    QByteArray name;
    const QByteArray check = JoinInFolder(QFile::encodeName(folder), WriteCheckName);
    const int fd = CreateTemporary(check, name, 0600);
    if (fd < 0)
        return WhyRefused(WhyNotMade(errno), check);
    int failure = WriteAll(fd, QByteArray(4096, '\0'), QByteArray());
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    ::unlink(name.constData());
    return failure ? Why(failure) : FileWriteError::None;
}

void ReadUmaskAgain()
{
    g_umask = -1;
}

void SetReplaceFileGroupRefused(bool refused)
{
    g_groupRefused = refused;
}

#endif
