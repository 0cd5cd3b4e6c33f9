// The program's one-run lock: held by one run at a time, taken over from a run that was killed
// without anything removed first, taken in a folder marked append-only start after start, and
// never through what is no file; private, never another account's file nor a lock another
// account holds taken for a run of the user's; and one run at a time where the file system
// holds no locks.
#include "DiskFault.h"
#include "FileMarks.h"
#include "LockTrouble.h"

#include "platform/files/FileReplace.h"
#include "platform/files/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ino_t Inode(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : ino_t(0);
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(InstanceLock, OneRunHoldsItAndARunKilledLeavesNothingInTheWay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bri510.lck"));
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_TRUE(first->Taken());
    const InstanceLock second(path);
    EXPECT_FALSE(second.Taken());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_EQ(second.Cause(), FileWriteError::None);
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(path)) << "an ended run leaves its lock's file";

    // A run killed while it held the lock: its file stays, and is taken as it is.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = QuietFork::Fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const InstanceLock held(path);
        const char said = held.Taken() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &said, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(said, 'y');
    EXPECT_TRUE(InstanceLock(path).HeldElsewhere());
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const ino_t left = Inode(path);
    ASSERT_NE(left, ino_t(0));
    const InstanceLock after(path);
    EXPECT_TRUE(after.Taken());
    EXPECT_EQ(Inode(path), left) << "the killed run's file was removed to take the lock";
}

// Every start in a folder marked append-only (where no name can be removed) takes the same
// file, and leaves nothing more behind.
TEST(InstanceLock, AFolderMarkedAppendOnlyIsTakenStartAfterStart)
{
    QTemporaryDir dir;
    if (!SetMark(dir.path(), FS_APPEND_FL, true))
        GTEST_SKIP() << (::geteuid() == 0 ? "the file system takes no such mark" : "only root may set such a mark");
    const auto unmark = qScopeGuard([&] { SetMark(dir.path(), FS_APPEND_FL, false); });
    for (int start = 1; start <= 3; ++start) {
        const InstanceLock lock(dir.filePath(QStringLiteral("Bri510.lck")));
        EXPECT_TRUE(lock.Taken()) << "start " << start << ": " << FileWriteErrorText(lock.Cause()).toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Bri510.lck")}) << "start " << start;
    }
}

// What stands at the lock's name and is no file is never opened nor followed, and is said so;
// a folder the lock's file cannot be made in is said by the folder's cause.
TEST(InstanceLock, WhatIsNoFileAtItsNameIsRefusedBySaying)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    const auto make = [&](const char *name, const std::function<bool(const QByteArray &)> &made) {
        const QString path = dir.filePath(QLatin1String(name));
        return made(QFile::encodeName(path)) ? path : QString();
    };
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"a folder", make("folder", [](const QByteArray &p) { return ::mkdir(p.constData(), 0700) == 0; })},
        {"a link to a file", make("link", [&](const QByteArray &p) {
             return ::symlink(QFile::encodeName(target).constData(), p.constData()) == 0;
         })},
        {"a link to nothing", make("dangling", [&](const QByteArray &p) {
             return ::symlink(QFile::encodeName(dir.filePath(QStringLiteral("none"))).constData(), p.constData()) == 0;
         })},
        {"a named pipe", make("pipe", [](const QByteArray &p) { return ::mkfifo(p.constData(), 0600) == 0; })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.path.isEmpty());
        const InstanceLock lock(c.path);
        EXPECT_FALSE(lock.Taken());
        EXPECT_FALSE(lock.HeldElsewhere());
        EXPECT_EQ(lock.Cause(), FileWriteError::NotAFile);
    }
    EXPECT_EQ(QFileInfo(target).size(), 0) << "written through the link";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none"))));

    const QString closed = dir.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(closed));
    const bool root = ::geteuid() == 0;
    const bool marked = root && SetMark(closed, FS_IMMUTABLE_FL, true);
    if (!root) {
        ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0555), 0);
    }
    const auto open = qScopeGuard([&] {
        if (marked)
            SetMark(closed, FS_IMMUTABLE_FL, false);
    });
    if (!root || marked) {
        const InstanceLock lock(closed + QStringLiteral("/Bri510.lck"));
        EXPECT_FALSE(lock.Taken());
        EXPECT_EQ(lock.Cause(), marked ? FileWriteError::FolderUnchangeable : FileWriteError::FolderNotWritable);
    }
}


QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t ModeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(0);
}

// The name of the user's the lock goes round to, in the folder of `path`, for the account the
// caller runs as.
QString OwnName(const QString &path)
{
    return QFileInfo(path).dir().filePath(QStringLiteral("Bri510-%1.lck").arg(qulonglong(::geteuid())));
}

// What a look at a file gives that a write to it, or its removal, would change.
QString Look(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("inode %1, owner %2, mode %3, size %4, changed %5.%6")
        .arg(qulonglong(status.st_ino))
        .arg(qulonglong(status.st_uid))
        .arg(status.st_mode & 07777, 0, 8)
        .arg(qlonglong(status.st_size))
        .arg(qlonglong(status.st_ctim.tv_sec))
        .arg(qlonglong(status.st_ctim.tv_nsec));
}

// Another account's file at the lock's name (one anyone may read, which that account holds a
// lock on; or one this user may not read), in the user's own folder or in a shared one (sticky,
// everyone may write), on a file system that holds locks and on one that holds none: it is
// never opened, changed nor taken for a run of the user's, and stops no start. The lock goes
// round it to a name of the user's, which keeps a second run of the user's out as the usual one
// does, is private, and goes when the run ends.
TEST(InstanceLock, AnotherAccountsFileAtItsNameIsGoneRound)
{
    for (const bool readable : {true, false}) {
        for (const mode_t folderMode : {mode_t(0755), mode_t(01777)}) {
            for (const bool locks : {true, false}) {
                const std::string row = std::string(readable ? "a file anyone may read, held" : "a private file")
                                        + (folderMode == 0755 ? ", in the user's folder" : ", in a shared folder")
                                        + (locks ? "" : ", on a file system without locks");
                SCOPED_TRACE(row);
                QTemporaryDir dir;
                ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), folderMode), 0);
                const QString path = dir.filePath(QStringLiteral("Bri510.lck"));
                const LockTrouble::StrangersFile theirs(path, readable, readable);
                ASSERT_TRUE(theirs.Problem().isEmpty()) << theirs.Problem().toStdString();
                std::vector<DiskFault::Setup> setups{theirs.InChild()};
                if (!locks)
                    setups.push_back(LockTrouble::RefuseLocks);
                const DiskFault::Report report = DiskFault::RunInChild(setups, [&] {
                    QVariantMap out;
                    const QString before = Look(path);
                    struct stat status {};
                    ::lstat(QFile::encodeName(path).constData(), &status);
                    out[QStringLiteral("owner")] = qulonglong(status.st_uid);
                    out[QStringLiteral("me")] = qulonglong(::geteuid());
                    out[QStringLiteral("own name")] = OwnName(path);
                    auto first = std::make_unique<InstanceLock>(path);
                    out[QStringLiteral("taken")] = first->Taken();
                    out[QStringLiteral("file")] = first->File();
                    out[QStringLiteral("mode")] = uint(ModeOf(first->File()));
                    out[QStringLiteral("kind")] = int(first->WentRound().kind);
                    out[QStringLiteral("account")] = first->WentRound().account;
                    {
                        const InstanceLock second(path);
                        out[QStringLiteral("second kept out")] = second.HeldElsewhere();
                    }
                    first.reset();
                    out[QStringLiteral("left")] = QFileInfo::exists(OwnName(path));
                    const QString after = Look(path);
                    out[QStringLiteral("theirs")] = before == after ? QString() : before + QStringLiteral(" -> ") + after;
                    return out;
                });
                if (report.skipped) {
                    std::cout << "[  SKIPPED ] row \"" << row << "\": " << report.problem.toStdString() << std::endl;
                    continue;
                }
                ASSERT_TRUE(report.ran) << report.problem.toStdString();
                const QVariantMap &out = report.values;
                EXPECT_NE(out[QStringLiteral("owner")], out[QStringLiteral("me")]) << "the file is the user's";
                EXPECT_TRUE(out[QStringLiteral("taken")].toBool()) << "another account's file stopped the start";
                EXPECT_EQ(out[QStringLiteral("file")].toString(), out[QStringLiteral("own name")].toString());
                EXPECT_EQ(out[QStringLiteral("mode")].toUInt(), 0600u);
                EXPECT_EQ(out[QStringLiteral("kind")].toInt(), int(InstanceLock::Stranger::Kind::Thing));
                EXPECT_TRUE(out[QStringLiteral("account")].toString().contains(
                    QStringLiteral("user id %1").arg(out[QStringLiteral("owner")].toULongLong())))
                    << out[QStringLiteral("account")].toString().toStdString();
                EXPECT_TRUE(out[QStringLiteral("second kept out")].toBool());
                EXPECT_FALSE(out[QStringLiteral("left")].toBool());
                EXPECT_EQ(out[QStringLiteral("theirs")].toString(), QString()) << "their file was changed";
            }
        }
    }
}

// A lock file of the user's that an earlier version made readable by anyone, which a process
// of another account opened and holds a lock on: that process is no run of the user's. The
// lock goes round it and names the account and the process; the file is made private, and once
// that process ends it is the lock's file again.
TEST(InstanceLock, AnotherAccountsLockOnTheUsersFileIsNoRunOfTheUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "without privilege no process of another account can be had";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath(QStringLiteral("Bri510.lck"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        ASSERT_EQ(earlier.write("4242\n"), 5);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    const ino_t inode = Inode(path);
    auto theirs = std::make_unique<LockTrouble::StrangersLock>(path);
    ASSERT_TRUE(theirs->Problem().isEmpty()) << theirs->Problem().toStdString();
    {
        const InstanceLock lock(path);
        ASSERT_TRUE(lock.Taken());
        EXPECT_EQ(lock.File(), OwnName(path));
        EXPECT_EQ(lock.WentRound().kind, InstanceLock::Stranger::Kind::Process);
        EXPECT_TRUE(lock.WentRound().account.contains(QStringLiteral("user id %1").arg(LockTrouble::kOtherUid)))
            << lock.WentRound().account.toStdString();
        EXPECT_EQ(lock.WentRound().process, qint64(theirs->Holder()));
        EXPECT_EQ(ModeOf(path), mode_t(0600));
        EXPECT_EQ(Inode(path), inode) << "the user's file was removed while another process holds it";
    }
    theirs.reset();
    const InstanceLock lock(path);
    EXPECT_TRUE(lock.Taken());
    EXPECT_EQ(lock.File(), path);
    EXPECT_EQ(lock.WentRound().kind, InstanceLock::Stranger::Kind::None);
}

// The lock's file is private whatever the umask, and one an earlier version made with the
// umask's mode, or one whose mode shuts the user out, is made private when taken.
TEST(InstanceLock, ItsFileIsPrivateWhateverTheUmask)
{
    const struct
    {
        const char *what;
        mode_t umask;
        bool there;
        mode_t mode;
    } cases[] = {
        {"made, umask 000", 0, false, 0},
        {"made, umask 022", 022, false, 0},
        {"made, umask 277", 0277, false, 0},
        {"an earlier version's, 0644", 022, true, 0644},
        {"the user's own, 0000", 022, true, 0},
    };
    const mode_t umask = ::umask(022);
    const auto restore = qScopeGuard([umask] { ::umask(umask); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Bri510.lck"));
        if (c.there) {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        }
        ::umask(c.umask);
        const InstanceLock lock(path);
        ::umask(022);
        ASSERT_TRUE(lock.Taken()) << FileWriteErrorText(lock.Cause()).toStdString();
        EXPECT_EQ(lock.File(), path);
        EXPECT_EQ(ModeOf(path), mode_t(0600));
    }
}

// Where the file system holds no locks (flock() refused, as on a network file system without
// its lock service), the file itself is the lock: made only where none is, naming the run that
// holds it. A second run, in this process or another, is kept out; what a killed run left, and
// what a run of an earlier version or of the lock this one replaced left, is taken; a file that
// names a run on another machine, which cannot be asked, is said; a file a run made and has
// not written yet is waited for.
TEST(InstanceLock, WhereTheFileSystemHoldsNoLocksASecondRunIsKeptOut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bri510.lck"));
    const DiskFault::Report report = DiskFault::RunInChild({LockTrouble::RefuseLocks}, [&] {
        QVariantMap out;
        // A run of its own, in a process of its own: 'y' taken, 'n' kept out, then held until
        // it is killed.
        const auto run = [&path](bool hold) {
            int said[2];
            if (::pipe(said) != 0)
                return std::pair<pid_t, char>(-1, 0);
            const pid_t child = QuietFork::Fork();
            if (child == 0) {
                const InstanceLock lock(path);
                const char taken = lock.Taken() ? 'y' : lock.HeldElsewhere() ? 'n' : '?';
                [[maybe_unused]] const ssize_t written = ::write(said[1], &taken, 1);
                if (hold && lock.Taken())
                    ::pause();
                ::_exit(0);
            }
            ::close(said[1]);
            char taken = 0;
            if (child < 0 || ::read(said[0], &taken, 1) != 1)
                taken = 0;
            ::close(said[0]);
            return std::pair<pid_t, char>(child, taken);
        };
        const auto end = [](pid_t child) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        };
        const auto entries = [&dir] { return Entries(dir.path()).join(QLatin1Char(' ')); };

        auto first = std::make_unique<InstanceLock>(path);
        out[QStringLiteral("first")] = first->Taken();
        out[QStringLiteral("stamped")] = Bytes(path).split('\n').value(0);
        out[QStringLiteral("pid")] = QByteArray::number(qint64(::getpid()));
        out[QStringLiteral("same process kept out")] = InstanceLock(path).HeldElsewhere();
        const auto [other, otherSaid] = run(false);
        end(other);
        out[QStringLiteral("another process")] = QString(QLatin1Char(otherSaid));
        first.reset();
        out[QStringLiteral("after the run")] = entries();

        const auto [killed, killedSaid] = run(true);
        out[QStringLiteral("killed run took it")] = QString(QLatin1Char(killedSaid));
        out[QStringLiteral("while it ran")] = QString(QLatin1Char(run(false).second));
        end(killed);
        {
            const InstanceLock after(path);
            out[QStringLiteral("after the kill")] = after.Taken();
            out[QStringLiteral("beside it")] = entries();
        }

        const auto leave = [&path](const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        const QByteArray gone = QByteArray::number(qint64(killed));
        out[QStringLiteral("an earlier version's")] = leave(gone + '\n') && InstanceLock(path).Taken();
        out[QStringLiteral("another lock's, as the lock before wrote it")] =
            leave(gone + "\nBri510\n" + QSysInfo::machineHostName().toUtf8() + "\n") && InstanceLock(path).Taken();
        out[QStringLiteral("a run made it, then was killed")] = leave(QByteArray()) && InstanceLock(path).Taken();
        const QByteArray elsewhere = "4242\nhost=elsewhere.example\nboot=1\nstarted=1\n";
        if (leave(elsewhere)) {
            const InstanceLock lock(path);
            out[QStringLiteral("elsewhere refused")] = int(lock.Refused());
            out[QStringLiteral("elsewhere machine")] = lock.OtherMachine();
            out[QStringLiteral("elsewhere process")] = lock.OtherMachineProcess();
        }
        out[QStringLiteral("elsewhere kept")] = Bytes(path) == elsewhere;
        return out;
    });
    if (report.skipped)
        GTEST_SKIP() << report.problem.toStdString();
    ASSERT_TRUE(report.ran) << report.problem.toStdString();
    const QVariantMap &out = report.values;
    EXPECT_TRUE(out[QStringLiteral("first")].toBool());
    EXPECT_EQ(out[QStringLiteral("stamped")], out[QStringLiteral("pid")]);
    EXPECT_TRUE(out[QStringLiteral("same process kept out")].toBool());
    EXPECT_EQ(out[QStringLiteral("another process")].toString(), QStringLiteral("n"));
    EXPECT_EQ(out[QStringLiteral("after the run")].toString(), QString());
    EXPECT_EQ(out[QStringLiteral("killed run took it")].toString(), QStringLiteral("y"));
    EXPECT_EQ(out[QStringLiteral("while it ran")].toString(), QStringLiteral("n"));
    EXPECT_TRUE(out[QStringLiteral("after the kill")].toBool()) << "a killed run's file kept the next start out";
    EXPECT_EQ(out[QStringLiteral("beside it")].toString(), QStringLiteral("Bri510.lck"));
    EXPECT_TRUE(out[QStringLiteral("an earlier version's")].toBool());
    EXPECT_TRUE(out[QStringLiteral("another lock's, as the lock before wrote it")].toBool());
    EXPECT_TRUE(out[QStringLiteral("a run made it, then was killed")].toBool());
    EXPECT_EQ(out[QStringLiteral("elsewhere refused")].toInt(), int(InstanceLock::Refusal::OtherMachine));
    EXPECT_EQ(out[QStringLiteral("elsewhere machine")].toString(), QStringLiteral("elsewhere.example"));
    EXPECT_EQ(out[QStringLiteral("elsewhere process")].toLongLong(), 4242);
    EXPECT_TRUE(out[QStringLiteral("elsewhere kept")].toBool());
}

// A run that took the lock by a name of the user's, while another account's file stood at the
// lock's own, keeps a run out that finds that file gone and takes the lock's own name.
TEST(InstanceLock, ARunByAnotherNameKeepsOutOneByTheUsualName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bri510.lck"));
    const InstanceLock byItsOwnName(OwnName(path));
    ASSERT_TRUE(byItsOwnName.Taken());
    const InstanceLock usual(path);
    EXPECT_FALSE(usual.Taken());
    EXPECT_TRUE(usual.HeldElsewhere());
    EXPECT_FALSE(QFileInfo::exists(path)) << "the lock's file stays after the run that made it gave way";
}

// A program the run starts (a browser, the mail program) inherits neither the lock's file nor
// its folder: the lock ends with the run that took it.
TEST(InstanceLock, NeitherItsFileNorItsFolderIsInheritedByAProgramTheRunStarts)
{
    QTemporaryDir dir;
    const InstanceLock lock(dir.filePath(QStringLiteral("Bri510.lck")));
    ASSERT_TRUE(lock.Taken());
    QProcess list;
    list.start(QStringLiteral("/bin/ls"), {QStringLiteral("-l"), QStringLiteral("/proc/self/fd/")});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QString open = QString::fromLocal8Bit(list.readAllStandardOutput());
    ASSERT_TRUE(open.contains(QStringLiteral("->"))) << open.toStdString();
    EXPECT_FALSE(open.contains(dir.path())) << open.toStdString();
}

} // namespace
