// A disk that takes the first bytes of a write and refuses the rest, for the tests of what a
// failed save leaves. The save runs in a child process (fork), so that the test's own process
// is never limited, and reports back what it saw as named values:
// - FileSizeLimit, everywhere: a write that would make any file longer than `room` bytes
//   fails (RLIMIT_FSIZE, with SIGXFSZ caught as the program catches it: write() returns
//   EFBIG).
// - FullDisk: `folder` becomes a 256 KiB tmpfs of the child's own (a user and a mount
//   namespace, or a mount namespace alone for root), holding copies of what was in it, filled
//   up but for `room` bytes: write() returns ENOSPC. Where the kernel makes no namespace the
//   report says why, and the test skips.
// The work runs in the child only: what it changes in memory, and on the tmpfs, goes with
// the child, so it checks there what it needs and puts it in its report. The child has only
// the thread that forked: the work shows no window (painting waits on Qt's thread pool,
// whose threads stayed behind), and the windows it inherits are not drawn. Inside the work,
// Lift() ends the fault (the limit raised again, the filler removed), for what a later try
// does once the disk has room.
// RunInChild runs work in a child set up by steps of its own, which the faults above are,
// and so are: MountReadOnly (a folder on a file system mounted read-only), RefuseCuts (the
// system refuses every cut of a file's length, as an append-only file does),
// RefuseModeChanges (the system refuses every change of a file's mode, as a file system of
// fixed modes such as vfat does), RefuseRenamesThatKeep (a FUSE file system that renames only
// over what is there), RefuseLinks (one that makes no second name of a file), FailFlushes (a
// failing disk: every flush answers EIO), BecomeUser (root only: the child runs as another
// account with no group but its own) and EnterUserNamespace (the child's own user namespace, in
// which only its own user and group are known: no other group can be given to a file).
#pragma once

#include "platform/events/ProcessSignals.h"
#include "QuietFork.h"

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include <cstddef>
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace DiskFault {

enum class Kind { FileSizeLimit, FullDisk };

inline const char *Name(Kind kind)
{
    return kind == Kind::FileSizeLimit ? "file size limit" : "full tmpfs";
}

struct Report
{
    bool ran = false;      // the work ran in the child and reported
    bool skipped = false;  // the system refused the fault (no namespace): skip, `problem` says why
    QString problem;
    QVariantMap values;    // what the work reported
};

namespace Detail {

// How the fault in place in this child ends.
inline std::function<void()> &Lifter()
{
    static std::function<void()> lift;
    return lift;
}

inline bool WriteText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    return ::close(fd) == 0 && ok;
}

inline QString Reason(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// Writes until the disk takes no more; false when it stopped for another reason.
inline bool Fill(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n > 0)
            continue;
        const int why = n < 0 ? errno : 0;
        if (why == EINTR)
            continue;
        ::close(fd);
        return why == ENOSPC;
    }
}

// In the child: mounts of its own (a user and a mount namespace, or a mount namespace alone
// for root), none of which reaches the namespace it came from. Empty, or why not.
inline QString OwnMounts()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        if (!WriteText("/proc/self/setgroups", "deny")
            || !WriteText("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !WriteText("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return Reason("the user namespace's id maps cannot be written");
    } else {
        const QString why = Reason("the kernel makes no user namespace with a mount namespace");
        if (uid != 0 || ::unshare(CLONE_NEWNS) != 0)
            return why;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Reason("the mounts cannot be made private");
    return {};
}

// In the child: `folder` becomes a full tmpfs with the files it held. Empty, or why not.
inline QString MakeFullDisk(const QString &folder, qint64 room, bool &refused)
{
    refused = true;
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList folders;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            folders << relative;
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("cannot read ") + path;
            files.emplace_back(relative, file.readAll());
        }
    }
    const QString mounts = OwnMounts();
    if (!mounts.isEmpty())
        return mounts;
    const QByteArray where = QFile::encodeName(folder);
    if (::mount("brix-full", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") != 0)
        return Reason("no tmpfs can be mounted");
    refused = false;

    for (const QString &relative : folders)
        if (!QDir(folder).mkpath(relative))
            return QStringLiteral("cannot make ") + relative + QStringLiteral(" on the tmpfs");
    for (const auto &[relative, bytes] : files) {
        QFile file(folder + QLatin1Char('/') + relative);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            return QStringLiteral("the files do not fit on the tmpfs: ") + relative;
    }
    // The room is kept by a file of its size while the rest fills, then freed.
    const QByteArray roomFile = where + "/.disk-fault-room", filler = where + "/.disk-fault-filler";
    {
        QFile keep(QFile::decodeName(roomFile));
        if (!keep.open(QIODevice::WriteOnly) || keep.write(QByteArray(qsizetype(room), 'r')) != room || !keep.flush())
            return QStringLiteral("no room for the room");
    }
    if (!Fill(filler))
        return Reason("the tmpfs did not fill");
    ::unlink(roomFile.constData());
    Lifter() = [filler] { ::unlink(filler.constData()); };
    return {};
}

inline void ReportAndExit(int fd, const Report &report)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << report.ran << report.skipped << report.problem << report.values;
    }
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data += n;
        left -= n;
    }
    ::close(fd);
    ::_exit(0);
}

} // namespace Detail

// In the work: the disk takes every byte again from here on.
inline void Lift()
{
    if (Detail::Lifter())
        Detail::Lifter()();
}

// Set-ups of the child, each run in it before the work: "" when in place, else why not, with
// `refused` set where the system refused it (the test skips) rather than failed.
using Setup = std::function<QString(bool &refused)>;

// A write that would make any file longer than `room` bytes fails with EFBIG.
inline QString LimitFileSize(qint64 room, bool &refused)
{
    refused = false;
    CatchFileSizeSignal();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit before = limit;
    limit.rlim_cur = rlim_t(room);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return Detail::Reason("no file size limit");
    Detail::Lifter() = [before] { ::setrlimit(RLIMIT_FSIZE, &before); };
    return {};
}

// `folder` becomes a full tmpfs but for `room` bytes.
inline QString FillDisk(const QString &folder, qint64 room, bool &refused)
{
    return Detail::MakeFullDisk(folder, room, refused);
}

// `folder` is mounted read-only over itself, as a file system mounted read-only is: every
// write into it, or change of a file in it, fails with EROFS.
inline QString MountReadOnly(const QString &folder, bool &refused)
{
    refused = true;
    const QString mounts = Detail::OwnMounts();
    if (!mounts.isEmpty())
        return mounts;
    const QByteArray where = QFile::encodeName(folder);
    if (::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return Detail::Reason("the folder cannot be mounted read-only");
    refused = false;
    return {};
}

namespace Detail {

// The child's system calls `calls` fail with `number` (EPERM) from here on, through a seccomp
// filter.
inline QString RefuseCalls(std::initializer_list<__u32> calls, bool &refused, int number = EPERM)
{
    refused = true;
#if defined(__x86_64__)
    constexpr __u32 arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 arch = AUDIT_ARCH_AARCH64;
#else
    return QStringLiteral("no seccomp filter is written for this processor");
#endif
#if defined(__x86_64__) || defined(__aarch64__)
    // Another processor's calls pass; each refused call jumps to the last line, EPERM.
    std::vector<sock_filter> filter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    __u8 left = __u8(calls.size());
    for (const __u32 call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, left, 0));
        --left;
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (__u32(number) & SECCOMP_RET_DATA)));
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return Reason("the kernel takes no seccomp filter");
    refused = false;
    return {};
#endif
}

} // namespace Detail

// Every cut of a file's length (ftruncate, truncate) fails with EPERM, as it does on an
// append-only file.
inline QString RefuseCuts(bool &refused)
{
    return Detail::RefuseCalls({__NR_ftruncate, __NR_truncate}, refused);
}

// Every change of a file's mode fails with EPERM, as it does on a file system of fixed modes
// (vfat, exfat: every file has the mode the mount gives it).
// (`number`: EPERM as vfat, ENOSYS as a FUSE file system that implements no mode change).
inline QString RefuseModeChanges(bool &refused, int number = EPERM)
{
#if defined(__NR_chmod)
    return Detail::RefuseCalls({__NR_fchmod, __NR_fchmodat, __NR_chmod}, refused, number);
#else
    return Detail::RefuseCalls({__NR_fchmod, __NR_fchmodat}, refused, number);
#endif
}

// Every rename that must not replace a name (renameat2 with RENAME_NOREPLACE) fails with
// EINVAL, as it does on a FUSE file system that implements no such rename.
inline QString RefuseRenamesThatKeep(bool &refused)
{
    return Detail::RefuseCalls({__NR_renameat2}, refused, EINVAL);
}

// Every second name of a file (link, linkat) fails with EPERM, as on a file system that makes
// none (vfat; a FUSE one answers so or with ENOSYS).
inline QString RefuseLinks(bool &refused)
{
#if defined(__NR_link)
    return Detail::RefuseCalls({__NR_linkat, __NR_link}, refused);
#else
    return Detail::RefuseCalls({__NR_linkat}, refused);
#endif
}

// Every flush of a file to the disk (fsync, fdatasync) fails with EIO, as on a disk that is
// failing: what was written may or may not be on it. May be called inside the work, from the
// moment the disk is to fail on.
inline QString FailFlushes(bool &refused)
{
    return Detail::RefuseCalls({__NR_fsync, __NR_fdatasync}, refused, EIO);
}

// Root only: the child becomes the account uid:gid, with no other group.
inline QString BecomeUser(uid_t uid, gid_t gid, bool &refused)
{
    refused = true;
    if (::geteuid() != 0)
        return QStringLiteral("only root may run as another account");
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        return Detail::Reason("the account cannot be taken");
    refused = false;
    return {};
}

// The child's own user namespace, which knows its user and its group only: a file of another
// group shows as the overflow group, and no other group can be given to a file.
inline QString EnterUserNamespace(bool &refused)
{
    refused = true;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER) != 0)
        return Detail::Reason("the kernel makes no user namespace");
    const QByteArray u = QByteArray::number(uid), g = QByteArray::number(gid);
    if (!Detail::WriteText("/proc/self/setgroups", "deny") || !Detail::WriteText("/proc/self/uid_map", u + ' ' + u + " 1")
        || !Detail::WriteText("/proc/self/gid_map", g + ' ' + g + " 1"))
        return Detail::Reason("the user namespace's id maps cannot be written");
    refused = false;
    return {};
}

// Runs `work` in a child after each of `setups`; its report, or why there is none. The child
// is given `seconds` to report before it is killed.
inline Report RunInChild(const std::vector<Setup> &setups, const std::function<QVariantMap()> &work, int seconds = 120)
{
    Report report;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        report.problem = Detail::Reason("no pipe");
        return report;
    }
    const pid_t child = QuietFork::Fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        report.problem = Detail::Reason("no child");
        return report;
    }
    if (child == 0) {
        ::close(channel[0]);
        Report mine;
        for (const Setup &setup : setups) {
            mine.problem = setup(mine.skipped);
            if (!mine.problem.isEmpty())
                Detail::ReportAndExit(channel[1], mine);
            mine.skipped = false;
        }
        for (QWidget *window : QApplication::topLevelWidgets())
            window->setUpdatesEnabled(false);
        try {
            mine.values = work();
            mine.ran = true;
        } catch (const std::exception &e) {
            mine.problem = QStringLiteral("the work threw: ") + QString::fromLocal8Bit(e.what());
        } catch (...) {
            mine.problem = QStringLiteral("the work threw");
        }
        Detail::ReportAndExit(channel[1], mine);
    }
    ::close(channel[1]);
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended) {
        const qint64 left = qint64(seconds) * 1000 - clock.elapsed();
        if (left <= 0)
            break;
        pollfd p{channel[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ended = true;
        else
            bytes.append(buffer, n);
    }
    ::close(channel[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        report.problem = QStringLiteral("the child did not report within %1 s").arg(seconds);
        return report;
    }
    QDataStream in(bytes);
    in >> report.ran >> report.skipped >> report.problem >> report.values;
    if (in.status() != QDataStream::Ok) {
        report = Report{};
        report.problem = QStringLiteral("the child ended without a report (status %1)").arg(status);
    }
    return report;
}

// The set-up of one of the two faults.
inline Setup Fault(Kind kind, const QString &folder, qint64 room)
{
    if (kind == Kind::FileSizeLimit)
        return [room](bool &refused) { return LimitFileSize(room, refused); };
    return [folder, room](bool &refused) { return FillDisk(folder, room, refused); };
}

// Runs `work` in a child under the fault; its report, or why there is none. The child is
// given `seconds` to report before it is killed.
inline Report Run(Kind kind, const QString &folder, qint64 room, const std::function<QVariantMap()> &work,
                  int seconds = 120)
{
    return RunInChild({Fault(kind, folder, room)}, work, seconds);
}

// Ends the wait of a test's code on a named pipe (an open of a pipe with no writer, or no
// reader, waits for one), so that such a test fails rather than hangs: after `seconds` it
// says so in Rescued() and, until its destructor, keeps the pipe's read end open and drained
// (a writer goes on) and opens its write end and closes it again every few milliseconds (a
// reader waiting in its open goes on, and then reads the pipe's end rather than waiting for
// bytes).
class PipeRescue
{
public:
    explicit PipeRescue(const QString &pipe, int seconds = 20)
        : m_thread([this, path = QFile::encodeName(pipe), seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_over; }))
                  return;
              m_rescued = true;
              m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
              do {
                  const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (writer >= 0)
                      ::close(writer);
                  char buffer[4096];
                  while (m_fd >= 0 && ::read(m_fd, buffer, sizeof buffer) > 0) {
                  }
              } while (!m_done.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_over; }));
          })
    {
    }
    ~PipeRescue()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_done.notify_all();
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PipeRescue(const PipeRescue &) = delete;
    PipeRescue &operator=(const PipeRescue &) = delete;
    bool Rescued() const { return m_rescued; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    std::atomic<bool> m_rescued{false};
    int m_fd = -1;
    std::thread m_thread;
};

} // namespace DiskFault

// Runs the work (the last argument) under the fault, then skips the test where the system
// refused the fault and fails it where the child gave no report.
#define DISK_FAULT_RUN(report, kind, folder, room, ...)                                                   \
    const DiskFault::Report report = DiskFault::Run(kind, folder, room, __VA_ARGS__);                    \
    if (report.skipped)                                                                                   \
        GTEST_SKIP() << DiskFault::Name(kind) << ": " << report.problem.toStdString();                   \
    ASSERT_TRUE(report.ran) << DiskFault::Name(kind) << ": " << report.problem.toStdString()

// The two faults as a test parameter, named for the test's name.
#define DISK_FAULT_INSTANTIATE(suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Disk, suite,                                                                 \
                             ::testing::Values(DiskFault::Kind::FileSizeLimit, DiskFault::Kind::FullDisk), \
                             [](const auto &info) {                                                       \
                                 return std::string(info.param == DiskFault::Kind::FileSizeLimit ? "FileSizeLimit" \
                                                                                                 : "FullDisk"); \
                             })
