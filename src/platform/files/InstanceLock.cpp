// The program's one-run lock: a lock the system holds on a private file of the user's, made the
// writer's way; on a file system that holds no locks, that file made only where none is.
#include "platform/files/InstanceLock.h"

#include "platform/files/AppPath.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN

#include <QLockFile>

InstanceLock::InstanceLock(const QString &path) : m_windowsLock(std::make_unique<QLockFile>(path))
{
    m_windowsLock->setStaleLockTime(0);
    m_taken = m_windowsLock->tryLock(0);
    m_heldElsewhere = !m_taken && m_windowsLock->error() == QLockFile::LockFailedError;
    if (m_taken)
        m_file = path;
    if (!m_taken && !m_heldElsewhere) {
        m_refusal = Refusal::Folder;
        m_cause = FileWriteError::Failed;
    }
}

InstanceLock::~InstanceLock() = default;

#else

#include "platform/files/FileIdentity.h"
#include "platform/files/FilePlace.h"
#include "platform/files/RunStamp.h"
#include "platform/files/WriteRefusal.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// How many names of the user's beside the lock's own the lock may go round to.
constexpr int kOwnNames = 10;

// The names the lock may be held by, in the order every run of this user's tries them: the
// lock's own name, then the user's own names, for where another account's file stands there.
QList<QByteArray> LockNames(const QByteArray &name)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = dot > 0 ? name.left(dot) : name;
    const QByteArray extension = dot > 0 ? name.mid(dot) : QByteArray();
    const QByteArray own = stem + '-' + QByteArray::number(qulonglong(::geteuid()));
    QList<QByteArray> names{name, own + extension};
    for (int n = 2; n <= kOwnNames; ++n)
        names << own + '-' + QByteArray::number(n) + extension;
    return names;
}

QString AccountName(uid_t uid)
{
    const QString number = QStringLiteral("user id %1").arg(qulonglong(uid));
    char buffer[4096];
    passwd entry {};
    passwd *found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name) + QStringLiteral(" (") + number + QLatin1Char(')');
    return number;
}

QByteArray ReadStamp(int fd)
{
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

// Opens the user's own file for the lock: for reading and writing; one whose mode shuts the user
// out is given its private mode back first, through a descriptor that names that very file; one
// marked immutable is opened for reading, and locked as it stands.
int OpenOwn(int folder, const char *name, bool &readOnly)
{
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    readOnly = false;
    int fd = ::openat(folder, name, O_RDWR | flags);
    if (fd < 0 && errno == EACCES) {
        const int named = ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat status {};
        if (named >= 0 && ::fstat(named, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
            [[maybe_unused]] const int given =
                ::chmod(QByteArray("/proc/self/fd/" + QByteArray::number(named)).constData(), 0600);
        }
        if (named >= 0)
            ::close(named);
        fd = ::openat(folder, name, O_RDWR | flags);
    }
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        fd = ::openat(folder, name, O_RDONLY | flags);
        readOnly = fd >= 0;
    }
    return fd;
}

// Moves what a killed run left at `name` out of the way, where it is still the very file that
// was judged: the move is one step, so that of two runs that judged it at once, the later one
// moves the earlier one's new file, finds it is not what it judged, and puts it back. 0, or the
// system's error number.
int SetAsideLeftover(int folder, const QByteArray &name, const struct stat &judged)
{
    for (int tries = 0; tries < 8; ++tries) {
        const QByteArray aside = name + ".gone-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        if (::renameat2(folder, name.constData(), folder, aside.constData(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                continue;
            if (errno != EINVAL && errno != ENOSYS)
                return errno == ENOENT ? 0 : errno;
            // No rename that keeps what is there (a network file system): a name nothing has.
            struct stat there {};
            if (::fstatat(folder, aside.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
                continue;
            if (::renameat(folder, name.constData(), folder, aside.constData()) != 0)
                return errno == ENOENT ? 0 : errno;
        }
        struct stat moved {};
        if (::fstatat(folder, aside.constData(), &moved, AT_SYMLINK_NOFOLLOW) == 0 && !SameFile(moved, judged)) {
            // Another run's new file: back under the name where that is free, never removed.
            if (::linkat(folder, aside.constData(), folder, name.constData(), 0) == 0) {
                ::unlinkat(folder, aside.constData(), 0);
                return 0;
            }
            if (::renameat2(folder, aside.constData(), folder, name.constData(), RENAME_NOREPLACE) == 0)
                return 0;
            struct stat there {};
            if ((errno == EINVAL || errno == ENOSYS)
                && ::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
                ::renameat(folder, aside.constData(), folder, name.constData());
            return 0;
        }
        ::unlinkat(folder, aside.constData(), 0);
        return 0;
    }
    return EEXIST;
}

void Pause(long milliseconds)
{
    timespec wait{0, milliseconds * 1000000L};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

} // namespace

struct InstanceLock::Tried
{
    enum class Is {
        Taken,           // held, in `fd`
        HeldByThisUser,  // another run of this user's holds it
        Free,            // (a look only) no run holds it
        Absent,          // (a look only) nothing is there
        Strangers,       // another account's: `stranger`
        OwnersNotKept,   // a file made here shows another owner
        Refused,         // `refusal`, `cause`
    } is = Is::Refused;
    int fd = -1;
    Stranger stranger;
    Refusal refusal = Refusal::Folder;
    FileWriteError cause = FileWriteError::Failed;
    RunStamp elsewhere;
};

namespace {

// Who holds the lock this process could not take on the user's own file: a process of the
// user's, as the system lists it, is a run of the user's; one of another account is said; one
// this process cannot see is a run of the user's where the file names one that still runs, or
// one on another machine (a network file system's lock service holds it for that machine).
bool HeldByThisUser(int fd, const struct stat &held, InstanceLock::Stranger &stranger)
{
    using Kind = InstanceLock::Stranger::Kind;
    stranger = {Kind::UnseenProcess, QString(), 0};
    const long me = long(::geteuid());
    for (const qint64 process : FlockHolders(held)) {
        const long owner = ProcessOwner(process);
        if (owner == me)
            return true;
        if (owner >= 0 && stranger.kind != Kind::Process)
            stranger = {Kind::Process, AccountName(uid_t(owner)), process};
    }
    if (stranger.kind == Kind::Process)
        return false;
    RunStamp stamp;
    return ReadRunStamp(ReadStamp(fd), stamp) && WhereRuns(stamp) != RunIs::Gone;
}

} // namespace

// Takes the lock on one name (or, `take` false, only looks whether a run of the user's holds it).
InstanceLock::Tried InstanceLock::Try(const FilePlace &place, const QByteArray &name, bool take, bool anyOwner)
{
    using Is = Tried::Is;
    Tried out;
    const int folder = place.Folder();
    const uid_t me = ::geteuid();
    int tries = 0, unwritten = 0;
    while (tries++ < 8) {
        struct stat there {};
        bool made = false, readOnly = false;
        int fd = -1;
        if (::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                out.cause = WhyRefused(WriteErrorOf(errno), place);
                return out;
            }
            if (!take) {
                out.is = Is::Absent;
                return out;
            }
            fd = ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          0600);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0) {
                const int number = errno;
                out.cause = WhyRefused(number == EACCES || number == EPERM ? FileWriteError::FolderNotWritable
                                                                           : WriteErrorOf(number),
                                       place);
                return out;
            }
            made = true;
        } else {
            // Another account's, whatever it is, is never opened, nor taken for a run of the user's.
            if (there.st_uid != me && !anyOwner) {
                out.is = Is::Strangers;
                out.stranger = {Stranger::Kind::Thing, AccountName(there.st_uid), 0};
                return out;
            }
            // What is no regular file (a link included) is never opened.
            if (!S_ISREG(there.st_mode)) {
                out.refusal = Refusal::NotAFile;
                out.cause = FileWriteError::NotAFile;
                return out;
            }
            fd = OpenOwn(folder, name.constData(), readOnly);
            if (fd < 0) {
                const int number = errno;
                // A link, or what is no file, put there since it was looked at: looked at again.
                if (number == ELOOP || number == EISDIR || number == ENXIO || number == ENOENT)
                    continue;
                out.refusal = number == EROFS ? Refusal::Folder : Refusal::LockFile;
                out.cause = WhyRefused(WriteErrorOf(number), place);
                return out;
            }
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            continue;
        }
        if (held.st_uid != me && !anyOwner) {
            ::close(fd);
            if (!made)
                continue;  // another account's put there since it was looked at
            // A file system that gives every file an owner of its own (FAT mounted for another
            // account): owners tell nothing there.
            ::unlinkat(folder, name.constData(), 0);
            out.is = Is::OwnersNotKept;
            return out;
        }
        if (take && (held.st_mode & 07777) != 0600) {
            // Private, whatever the umask, and whatever an earlier version made it; a file
            // system of fixed modes keeps its own.
            [[maybe_unused]] const int given = ::fchmod(fd, 0600);
        }
        const int locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (locked == EWOULDBLOCK) {
            Stranger stranger;
            const bool ours = HeldByThisUser(fd, held, stranger);
            ::close(fd);
            out.is = ours ? Is::HeldByThisUser : Is::Strangers;
            out.stranger = stranger;
            return out;
        }
        if (locked == 0) {
            // A run that ended meanwhile removed the file it held: a lock on it is a lock no
            // other run finds, and the one at the name is taken instead.
            struct stat named {};
            if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, held)) {
                ::close(fd);
                continue;
            }
        } else if (!made) {
            // A file system that holds no locks (a network one without its lock service): the
            // file is the lock, made only where none is, and it names the run that holds it.
            RunStamp stamp;
            const bool stamped = ReadRunStamp(ReadStamp(fd), stamp);
            const RunIs run = stamped ? WhereRuns(stamp) : RunIs::Gone;
            ::close(fd);
            if (!stamped && ++unwritten <= 40) {
                // A run that made it is about to write itself in: a second at most.
                --tries;
                Pause(25);
                continue;
            }
            if (run == RunIs::Running) {
                out.is = Is::HeldByThisUser;
                return out;
            }
            if (run == RunIs::OnAnotherMachine) {
                out.refusal = Refusal::OtherMachine;
                out.cause = FileWriteError::Failed;
                out.elsewhere = stamp;
                return out;
            }
            if (!take) {
                out.is = Is::Free;
                return out;
            }
            // What a killed run left: moved out of the way, and made anew.
            if (const int number = SetAsideLeftover(folder, name, held)) {
                out.cause = WhyRefused(WriteErrorOf(number), place);
                return out;
            }
            continue;
        }
        if (!take) {
            ::close(fd);
            out.is = Is::Free;
            return out;
        }
        if (readOnly) {
            // Marked immutable: locked as it stands, with no run written in it.
            out.is = Is::Taken;
            out.fd = fd;
            return out;
        }
        // Over what a run before wrote: a file that refuses the cut (append-only) keeps a longer
        // tail, which nothing reads.
        const QByteArray stamp = RunStampBytes(OwnRunStamp());
        const ssize_t written = ::pwrite(fd, stamp.constData(), size_t(stamp.size()), 0);
        if (written == stamp.size()) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, off_t(stamp.size()));
            out.is = Is::Taken;
            out.fd = fd;
            return out;
        }
        out.cause = WhyRefused(WriteErrorOf(written < 0 ? errno : ENOSPC), place);
        if (made)
            ::unlinkat(folder, name.constData(), 0);
        ::close(fd);
        return out;
    }
    out.cause = FileWriteError::Failed;
    return out;
}

// Whether a run of the user's holds one of the other names: one that took the lock by another
// name while another account's file stood at the lock's own, and that file went since (or the
// other way round).
bool InstanceLock::AnotherRunHolds(const FilePlace &place, const QList<QByteArray> &names, const QByteArray &taken,
                                   bool anyOwner)
{
    for (const QByteArray &name : names)
        if (name != taken && Try(place, name, false, anyOwner).is == Tried::Is::HeldByThisUser)
            return true;
    return false;
}

InstanceLock::InstanceLock(const QString &path)
{
    FilePlace place;
    const FileWriteError unreached = PlaceFile(QFile::encodeName(path), LastLink::Keep, place);
    if (unreached != FileWriteError::None) {
        m_refusal = Refusal::Folder;
        m_cause = WhyRefused(unreached, place);
        return;
    }
    const QString folder = QFileInfo(path).path();
    const QList<QByteArray> names = LockNames(place.Name());
    bool anyOwner = false;
    for (qsizetype at = 0; at < names.size(); ++at) {
        const QByteArray &name = names[at];
        m_file = JoinPath(folder, QFile::decodeName(name));
        Tried tried = Try(place, name, true, anyOwner);
        switch (tried.is) {
        case Tried::Is::Taken:
            Hold(place.Folder(), name, tried.fd);
            if (AnotherRunHolds(place, names, name, anyOwner)) {
                Release();
                m_heldElsewhere = true;
            }
            return;
        case Tried::Is::HeldByThisUser:
            m_heldElsewhere = true;
            return;
        case Tried::Is::Strangers:
            if (at == 0)
                m_stranger = tried.stranger;
            continue;
        case Tried::Is::OwnersNotKept:
            anyOwner = true;
            m_stranger = Stranger{};
            at = -1;
            continue;
        case Tried::Is::Refused:
            m_refusal = tried.refusal;
            m_cause = tried.cause;
            m_otherMachine = QString::fromLocal8Bit(tried.elsewhere.host);
            m_otherProcess = tried.elsewhere.process;
            return;
        case Tried::Is::Free:
        case Tried::Is::Absent:
            break;
        }
        break;
    }
    m_file = JoinPath(folder, QFile::decodeName(names.first()));
    m_refusal = Refusal::NoNameLeft;
}

void InstanceLock::Hold(int folder, const QByteArray &name, int fd)
{
    m_folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    m_name = name;
    m_fd = fd;
    m_taken = true;
}

void InstanceLock::Release()
{
    if (m_fd >= 0) {
        struct stat named {}, held {};
        if (m_folder >= 0 && ::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && ::fstat(m_fd, &held) == 0 && SameFile(named, held))
            ::unlinkat(m_folder, m_name.constData(), 0);
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
    m_taken = false;
}

InstanceLock::~InstanceLock()
{
    Release();
}

#endif
