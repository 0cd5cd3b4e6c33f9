// A run's stamp in its lock file, and who holds a lock the system keeps.
#include "platform/files/RunStamp.h"

#ifndef Q_OS_WIN

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A small file of the system's (/proc), read whole; empty where it cannot be read.
QByteArray ReadSystemFile(const char *path)
{
    QByteArray bytes;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
        // /proc/locks is the only long one, and a lock of this program's is far from its end
        // only on a machine holding thousands.
        if (bytes.size() > 16 * 1024 * 1024)
            break;
    }
    ::close(fd);
    return bytes;
}

QByteArray HostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QByteArray(name);
}

QByteArray BootId()
{
    return ReadSystemFile("/proc/sys/kernel/random/boot_id").trimmed();
}

// The process's start after the boot, in clock ticks: the 22nd field of its stat line, counted
// after its name, which may hold spaces and brackets of its own.
QByteArray StartOf(qint64 process)
{
    const QByteArray line = ReadSystemFile(QByteArray("/proc/" + QByteArray::number(process) + "/stat").constData());
    const qsizetype named = line.lastIndexOf(')');
    if (named < 0)
        return {};
    const QList<QByteArray> fields = line.mid(named + 1).simplified().split(' ');
    // After the name: the state is field 3, the start field 22.
    return fields.size() > 19 ? fields[19] : QByteArray();
}

bool SystemListsProcesses()
{
    struct stat self {};
    return ::stat("/proc/self/stat", &self) == 0;
}

} // namespace

RunStamp OwnRunStamp()
{
    RunStamp stamp;
    stamp.process = qint64(::getpid());
    stamp.host = HostName();
    stamp.boot = BootId();
    stamp.started = StartOf(stamp.process);
    return stamp;
}

QByteArray RunStampBytes(const RunStamp &stamp)
{
    return QByteArray::number(stamp.process) + "\nhost=" + stamp.host + "\nboot=" + stamp.boot
           + "\nstarted=" + stamp.started + '\n';
}

bool ReadRunStamp(const QByteArray &bytes, RunStamp &stamp)
{
    // The process, then named lines: a line without a name (another program's lock file, an
    // earlier version's own) says nothing, and neither does the longer tail of an earlier stamp
    // that a file refusing the cut keeps past the last line written.
    const QList<QByteArray> lines = bytes.split('\n');
    bool number = false;
    stamp = RunStamp{};
    stamp.process = lines.value(0).trimmed().toLongLong(&number);
    if (!number || stamp.process <= 0)
        return false;
    for (qsizetype at = 1; at < lines.size() && at <= 3; ++at) {
        const QByteArray &line = lines[at];
        if (line.startsWith("host="))
            stamp.host = line.mid(5).trimmed();
        else if (line.startsWith("boot="))
            stamp.boot = line.mid(5).trimmed();
        else if (line.startsWith("started="))
            stamp.started = line.mid(8).trimmed();
    }
    return true;
}

RunIs WhereRuns(const RunStamp &stamp)
{
    if (!stamp.host.isEmpty() && stamp.host != HostName())
        return RunIs::OnAnotherMachine;
    if (stamp.process <= 0 || stamp.process > qint64(INT_MAX))
        return RunIs::Gone;
    if (!stamp.boot.isEmpty()) {
        const QByteArray boot = BootId();
        if (!boot.isEmpty() && boot != stamp.boot)
            return RunIs::Gone;
    }
    if (!SystemListsProcesses())
        return ::kill(pid_t(stamp.process), 0) == 0 ? RunIs::Running : RunIs::Gone;
    // A process number is used again once its process ended: the start tells them apart.
    if (ProcessOwner(stamp.process) != long(::geteuid()))
        return RunIs::Gone;
    if (!stamp.started.isEmpty() && StartOf(stamp.process) != stamp.started)
        return RunIs::Gone;
    return RunIs::Running;
}

QList<qint64> FlockHolders(const struct stat &held)
{
    // A line: "1: FLOCK  ADVISORY  WRITE 18836 fe:00:10952930 0 EOF"; a process waiting for a
    // lock is listed with "->" before its kind, and holds nothing. The device the list names
    // is the file system's own, which some (btrfs subvolumes, overlays) show otherwise to
    // stat(): where no line names both, the inode alone is taken.
    const QByteArray device = QByteArray::number(::major(held.st_dev), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(::minor(held.st_dev), 16).rightJustified(2, '0');
    const QByteArray inode = QByteArray::number(qulonglong(held.st_ino));
    QList<qint64> both, inodeOnly;
    for (const QByteArray &line : ReadSystemFile("/proc/locks").split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK")
            continue;
        const QList<QByteArray> place = fields[5].split(':');
        if (place.size() != 3 || place[2] != inode)
            continue;
        const qint64 process = fields[4].toLongLong();
        if (process <= 0)  // a process of another namespace, which the system does not name here
            continue;
        (place[0] + ':' + place[1] == device ? both : inodeOnly) << process;
    }
    return both.isEmpty() ? inodeOnly : both;
}

long ProcessOwner(qint64 process)
{
    struct stat status {};
    if (process <= 0 || ::stat(QByteArray("/proc/" + QByteArray::number(process)).constData(), &status) != 0)
        return -1;
    return long(status.st_uid);
}

#endif
