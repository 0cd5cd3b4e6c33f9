// Replacing a file whole: on a disk that refuses the bytes part way, the old file stays
// byte for byte and the caller is told; what a replaced file keeps of the old one, who may
// read the new bytes while they are written, and what a save killed part way leaves.
#include "DiskFault.h"

#include "platform/AnsiText.h"
#include "platform/CacheFile.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using DiskFault::Kind;

QByteArray Pattern(char c, qsizetype size)
{
    QByteArray bytes(size, c);
    for (qsizetype i = 0; i < size; i += 64)
        bytes[i] = '\n';
    return bytes;
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
        .filter(QRegularExpression(QStringLiteral("^(?!\\.disk-fault-)")));
}

class RefusedWrite : public ::testing::TestWithParam<Kind>
{
protected:
    QTemporaryDir dir;
};

// Each writer, with a new content that the disk takes only in part: buffered sizes (a set
// file, a settings file) and a large one; a file that did not exist is not made.
TEST_P(RefusedWrite, LeavesTheOldFileByteForByteAndSaysWhy)
{
    const struct
    {
        const char *name;
        qsizetype oldSize, newSize;
        bool cache;
    } cases[] = {
        {"Set0.dat", 11687, 11687, false},
        {"registry.reg", 900, 6000, false},
        {"Export.xml", 5000, 200000, false},
        {"New.dat", -1, 9000, false},
        {"XYZ_ABS.Sh", 12000, 15000, true},
    };
    for (const auto &c : cases)
        if (c.oldSize >= 0) {
            ASSERT_TRUE(WriteFileAtomic(dir.filePath(QLatin1String(c.name)), Pattern('o', c.oldSize)));
        }
    const QStringList before = Entries(dir.path());

    DISK_FAULT_RUN(report, GetParam(), dir.path(), 4096, [&] {
        QVariantMap out;
        for (const auto &c : cases) {
            const QString path = dir.filePath(QLatin1String(c.name));
            FileWriteError error = FileWriteError::None;
            const bool written = c.cache ? WriteCacheFile(path, Pattern('n', c.newSize))
                                         : WriteFileAtomic(path, Pattern('n', c.newSize), &error);
            const auto now = ReadFileBytes(path);
            const QString name = QLatin1String(c.name);
            out[name + QStringLiteral(" written")] = written;
            out[name + QStringLiteral(" error")] = int(error);
            out[name + QStringLiteral(" kept")] = c.oldSize < 0 ? !now.has_value() : now == Pattern('o', c.oldSize);
        }
        out[QStringLiteral("files")] = Entries(dir.path());
        return out;
    });
    const FileWriteError expected = GetParam() == Kind::FullDisk ? FileWriteError::DiskFull : FileWriteError::TooLarge;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        EXPECT_FALSE(report.values[name + QStringLiteral(" written")].toBool());
        if (!c.cache) {
            EXPECT_EQ(report.values[name + QStringLiteral(" error")].toInt(), int(expected));
        }
        EXPECT_TRUE(report.values[name + QStringLiteral(" kept")].toBool());
    }
    EXPECT_EQ(report.values[QStringLiteral("files")].toStringList(), before) << "no temporary file is left";
    if (GetParam() == Kind::FileSizeLimit) {
        EXPECT_EQ(*ReadFileBytes(dir.filePath(QStringLiteral("Set0.dat"))), Pattern('o', 11687));
    }
}

DISK_FAULT_INSTANTIATE(RefusedWrite);

// A replaced user's file keeps its permissions and a link to it stays a link; a new file
// gets the usual mode; nothing is left beside it.
TEST(FileReplace, AReplacedFileKeepsItsModeAndItsLink)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("Portfolio.dat"));
    ASSERT_TRUE(WriteFileAtomic(kept, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomic(kept, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(*ReadFileBytes(kept), QByteArray("new"));

    const QString link = dir.filePath(QStringLiteral("Set0.dat"));
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(WriteFileAtomic(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(*ReadFileBytes(kept), QByteArray("through the link"));

    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QString fresh = dir.filePath(QStringLiteral("US.dat"));
    ASSERT_TRUE(WriteFileAtomic(fresh, "first"));
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Portfolio.dat"), QStringLiteral("Set0.dat"), QStringLiteral("US.dat")}));
}

mode_t ModeOf(const QByteArray &path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// The umask most accounts have, for the test's time: the usual mode of a new file lets
// others read it.
class Umask022
{
public:
    Umask022() : m_before(::umask(022)) {}
    ~Umask022() { ::umask(m_before); }

private:
    mode_t m_before;
};

// A private file's new bytes are never readable by others, not even for a moment: the
// temporary file is private from its creation and has the old mode before its first byte.
TEST(FileReplace, NoOneElseMayOpenThePrivateFilesNewBytesWhileTheyAreWritten)
{
    const Umask022 umask;
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        mode_t mode;  // the old file's; -1: no old file
    } cases[] = {{"registry.reg", 0600}, {"Portfolio.dat", 0640}, {"Export.xml", mode_t(-1)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        if (c.mode != mode_t(-1)) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        }
        QList<mode_t> seen;  // the temporary file's mode at its creation and before each piece
        SetReplaceFileProbe([&seen](const QByteArray &temporary) { seen << ModeOf(temporary); });
        const bool written = WriteFileAtomic(path, Pattern('n', 3 * 1024 * 1024));
        SetReplaceFileProbe({});
        ASSERT_TRUE(written);
        ASSERT_GE(seen.size(), 2);
        const mode_t final = c.mode != mode_t(-1) ? c.mode : mode_t(0644);
        EXPECT_EQ(seen.first() & 077, 0u) << "created " << std::oct << seen.first();
        for (qsizetype i = 1; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], final) << "piece " << i << ": " << std::oct << seen[i];
        EXPECT_EQ(ModeOf(QFile::encodeName(path)), final);
    }
}

// The temporary file a save cut short by a kill leaves behind: its name says whose it is,
// and the next save into that folder removes it, and only it.
TEST(FileReplace, ASaveKilledPartWayLeavesAFileTheNextSaveRemoves)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("registry.reg"));
    {
        QFile old(settings);  // not through the writer: this process has not saved here yet
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(Pattern('o', 900));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit with its signal as it comes: the process ends in the write.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        [[maybe_unused]] const bool written = WriteFileAtomic(settings, Pattern('n', 1024 * 1024));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    const QStringList left = Entries(dir.path()).filter(QRegularExpression(QStringLiteral("^\\.registry\\.reg\\.brixnew-[A-Za-z0-9]{6}$")));
    ASSERT_EQ(left.size(), 1) << Entries(dir.path()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QFileInfo(dir.filePath(left[0])).size(), 64 * 1024);

    // Files that only look like one, and one this run's other writer holds, stay.
    const QStringList others{QStringLiteral("registry.reg.Ab3dE9"), QStringLiteral(".registry.reg.brixnew-Ab3dE"),
                             QStringLiteral(".registry.reg.brixnew-Ab3dE9.bak"), QStringLiteral("registry.reg.brixnew-Ab3dE9")};
    for (const QString &name : others) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".Set0.dat.brixnew-Folder")));
    ASSERT_TRUE(QFile::link(settings, dir.filePath(QStringLiteral(".Set1.dat.brixnew-LinkTo"))));
    const QString held = dir.filePath(QStringLiteral(".Set2.dat.brixnew-HeldOn"));
    const int holder = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const bool root = ::geteuid() == 0;
    const QString foreign = dir.filePath(QStringLiteral(".Set3.dat.brixnew-Others"));
    if (root) {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }

    ASSERT_TRUE(WriteFileAtomic(dir.filePath(QStringLiteral("Set0.dat")), "a later save"));
    QStringList expected = others;
    expected << QStringLiteral(".Set1.dat.brixnew-LinkTo") << QStringLiteral(".Set2.dat.brixnew-HeldOn")
             << QStringLiteral("Set0.dat") << QStringLiteral("registry.reg");
    if (root)
        expected << QStringLiteral(".Set3.dat.brixnew-Others");
    expected.sort();
    QStringList now = Entries(dir.path());
    now.sort();
    EXPECT_EQ(now, expected);
    EXPECT_EQ(*ReadFileBytes(settings), Pattern('o', 900));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".Set0.dat.brixnew-Folder"))).isDir());

    // Once its writer lets it go, the sweep takes it.
    ::close(holder);
    EXPECT_EQ(RemoveSaveLeftovers(dir.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(held));
}

// A link to a file not made yet (dotfiles linked before the first run) is written through:
// the target is made and the link stays; a circle of links is refused, not replaced.
TEST(FileReplace, ALinkToAFileNotMadeYetIsWrittenThroughAndACircleIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dotfiles")));
    const QString link = dir.filePath(QStringLiteral("registry.reg"));
    const QString target = dir.filePath(QStringLiteral("dotfiles/registry.reg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("dotfiles/registry.reg"), link));
    ASSERT_TRUE(WriteFileAtomic(link, "first"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(*ReadFileBytes(target), QByteArray("first"));

    const QString a = dir.filePath(QStringLiteral("a.reg")), b = dir.filePath(QStringLiteral("b.reg"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    FileWriteError error = FileWriteError::None;
    EXPECT_FALSE(WriteFileAtomic(a, "x", &error));
    EXPECT_EQ(error, FileWriteError::PathNotFound);
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_TRUE(QFileInfo(b).isSymLink());
}

} // namespace
