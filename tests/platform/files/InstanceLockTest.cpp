// The program's one-run lock: held by one run at a time, taken over from a run that was killed
// without anything removed first, taken in a folder marked append-only start after start, and
// never through what is no file.
#include "FileMarks.h"

#include "platform/files/FileReplace.h"
#include "platform/files/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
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
    const pid_t child = ::fork();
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

} // namespace
