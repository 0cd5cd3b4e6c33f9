// A file's owner, group, mode and attributes given to the new file that stands for it.
#include "platform/files/FileLook.h"

#ifndef Q_OS_WIN

#include "platform/files/FileAttributes.h"
#include "platform/files/FileReplace.h"
#include "platform/files/FileWriting.h"

#include <QFile>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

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

std::atomic<bool> g_groupRefused{false};

// Gives the new file (`mine`, as made) the old file's owner and group where this writer may;
// `kept` says whether both are the old file's now. The mode it returns is what the new file
// may then grant: an owner not kept loses the set-user-id bit; a group not kept loses the
// set-group-id bit, and the group and others get only what both had (whoever is in the new
// group, or in the old one and no longer the file's group, gets nothing the old file did not
// give them).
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

} // namespace

mode_t Umask()
{
    int mask = g_umask.load(std::memory_order_relaxed);
    if (mask < 0) {
        mask = int(ReadUmask());
        g_umask.store(mask, std::memory_order_relaxed);
    }
    return mode_t(mask);
}

bool ModesFixed(int number)
{
    return number == EPERM || number == ENOTSUP || number == ENOSYS;
}

// The attributes go on while the file grants only its owner: an access list the file took from
// its folder's default is masked to nothing then, and is replaced (or removed) before the mode
// opens the mask. The mode is set last, and only where it is not the one the file has.
int GiveLook(int fd, const FileLook *look, bool attributes, const QByteArray &watched)
{
    mode_t mode = 0666 & ~Umask();
    bool kept = true;
    if (look) {
        struct stat mine {};
        if (::fstat(fd, &mine) != 0)
            mine = look->status;
        mode = KeepOwnerAndGroup(fd, mine, look->status, look->status.st_mode & 07777, kept);
        RunLookProbe(watched);
        // Attributes it cannot take leave it as private as it was made.
        if (attributes && !CarryAttributes(look->named, fd))
            return kLookNotCarried;
        RunLookProbe(watched);
    }
    // An access list put on has set the mode from its entries: the mode is set only where it
    // is not the one the file has now.
    struct stat now {};
    if (::fstat(fd, &now) != 0 || (now.st_mode & 07777) != mode) {
        if (::fchmod(fd, mode) != 0) {
            const int number = errno;
            if (!ModesFixed(number))
                return number;
            // A new file keeps the mode its file system gives every file.
            return look ? kLookNotCarried : 0;
        }
    }
    return kept ? 0 : kLookNotCarried;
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
