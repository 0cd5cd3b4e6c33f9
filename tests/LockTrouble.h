// What the program's one-run lock may meet, for its tests: another account's file at its name
// (readable by anyone and held by a lock, or private), and a file system that holds no locks.
// Another account's file is made by what this test run has:
// - root gives a file to another account (nobody), or has that account make it where the
//   folder lets anyone make one (shared, sticky), and holds the lock on it from a process that
//   runs as that account, until the file's guard ends;
// - an account without privilege binds a file of the system's (root's: /etc/passwd, readable
//   by anyone; /etc/shadow, which this account may not read) over the name, in a user and a
//   mount namespace of the child the work runs in (InChild(), for DiskFault::RunInChild), and
//   holds a lock on it there itself. Seen from there, its owner is an account that namespace
//   does not know (the overflow id, 65534): another account's, as the program judges files.
#pragma once

#include "DiskFault.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LockTrouble {

constexpr uid_t kOtherUid = 65534;
constexpr gid_t kOtherGid = 65534;

// Every flock() fails with ENOLCK from here on, as on a network file system without its lock
// service.
inline QString RefuseLocks(bool &refused)
{
    return DiskFault::Detail::RefuseCalls({__NR_flock}, refused, ENOLCK);
}

namespace Detail {

// Root only: a process of the other account that makes the file at `path` (`make`, readable by
// anyone or private), opens it for reading and holds a lock on it (`hold`) until it is killed;
// its id, or -1 with `problem` said. One that holds nothing has ended when this returns.
inline pid_t AsOtherAccount(const QByteArray &path, bool make, bool readable, bool hold, QString &problem)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        problem = DiskFault::Detail::Reason("no pipe");
        return -1;
    }
    const pid_t child = QuietFork::Fork();
    if (child == 0) {
        ::close(ready[0]);
        bool refused = false;
        bool done = DiskFault::BecomeUser(kOtherUid, kOtherGid, refused).isEmpty();
        if (done && make) {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            done = fd >= 0 && ::write(fd, "theirs\n", 7) == 7 && ::fchmod(fd, readable ? 0644 : 0600) == 0;
        }
        if (done && hold) {
            const int reader = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            done = reader >= 0 && ::flock(reader, LOCK_EX | LOCK_NB) == 0;
        }
        const char said = done ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &said, 1);
        if (done && hold)
            ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    const bool heard = child > 0 && ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    if (child > 0 && (!hold || said != 'y')) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (!heard || said != 'y') {
        problem = QStringLiteral("the other account could not make or lock the file");
        return -1;
    }
    return hold ? child : -1;
}

inline void End(pid_t &process)
{
    if (process <= 0)
        return;
    ::kill(process, SIGKILL);
    while (::waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
    }
    process = -1;
}

} // namespace Detail

class StrangersFile
{
public:
    // `readable`: anyone may read it (0644), and `locked`, that account holds a lock on it;
    // else this user may neither read nor write it.
    StrangersFile(const QString &path, bool readable, bool locked)
        : m_path(QFile::encodeName(path)), m_readable(readable), m_locked(locked)
    {
        if (::geteuid() != 0)
            return;
        struct stat folder {};
        if (::stat(m_path.left(m_path.lastIndexOf('/')).constData(), &folder) != 0) {
            m_problem = QStringLiteral("no folder");
            return;
        }
        // Where that account may make no file, it is made here and given to it.
        const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        if (!shared) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            const bool made = fd >= 0 && ::write(fd, "theirs\n", 7) == 7 && ::fchown(fd, kOtherUid, kOtherGid) == 0
                              && ::fchmod(fd, readable ? 0644 : 0600) == 0;
            if (fd >= 0)
                ::close(fd);
            if (!made) {
                m_problem = DiskFault::Detail::Reason("the file cannot be given to another account");
                return;
            }
        }
        if (shared || locked)
            m_holder = Detail::AsOtherAccount(m_path, shared, readable, locked, m_problem);
    }
    ~StrangersFile() { Detail::End(m_holder); }
    StrangersFile(const StrangersFile &) = delete;
    StrangersFile &operator=(const StrangersFile &) = delete;

    // Why it could not be made; empty where it was (or is made in the child).
    QString Problem() const { return m_problem; }

    // The child's set-up: without privilege, the system's file bound over the name, and held;
    // nothing for root.
    DiskFault::Setup InChild() const
    {
        return [path = m_path, readable = m_readable, locked = m_locked](bool &refused) -> QString {
            refused = false;
            if (::geteuid() == 0)
                return {};
            refused = true;
            const char *system = readable ? "/etc/passwd" : "/etc/shadow";
            struct stat theirs {};
            if (::stat(system, &theirs) != 0 || theirs.st_uid == ::geteuid()
                || (!readable && ::access(system, R_OK) == 0))
                return QStringLiteral("%1 is no file of another account that this one may not read")
                    .arg(QLatin1String(system));
            const QString mounts = DiskFault::Detail::OwnMounts();
            if (!mounts.isEmpty())
                return mounts;
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0)
                return DiskFault::Detail::Reason("no file to bind over");
            ::close(fd);
            if (::mount(system, path.constData(), nullptr, MS_BIND, nullptr) != 0)
                return DiskFault::Detail::Reason("the system's file cannot be bound over the name");
            refused = false;
            if (locked) {
                // Held for the child's life, as the other account's process holds it.
                const int reader = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
                if (reader < 0 || ::flock(reader, LOCK_SH | LOCK_NB) != 0)
                    return DiskFault::Detail::Reason("no lock on the system's file");
            }
            return {};
        };
    }

private:
    QByteArray m_path;
    bool m_readable;
    bool m_locked;
    pid_t m_holder = -1;
    QString m_problem;
};

// Root only: a process of the other account holds a lock on the file at `path` (the user's,
// which it may read) until this ends.
class StrangersLock
{
public:
    explicit StrangersLock(const QString &path)
    {
        if (::geteuid() != 0)
            m_problem = QStringLiteral("only root may run as another account");
        else
            m_holder = Detail::AsOtherAccount(QFile::encodeName(path), false, true, true, m_problem);
    }
    ~StrangersLock() { Detail::End(m_holder); }
    StrangersLock(const StrangersLock &) = delete;
    StrangersLock &operator=(const StrangersLock &) = delete;

    QString Problem() const { return m_problem; }
    pid_t Holder() const { return m_holder; }

private:
    pid_t m_holder = -1;
    QString m_problem;
};

} // namespace LockTrouble
