// Replacing a file whole: on a disk that refuses the bytes part way, the old file stays
// byte for byte and the caller is told; what a replaced file keeps of the old one, who may
// read the new bytes while they are written, and what a save killed part way leaves.
#include "DiskFault.h"
#include "FileMarks.h"
#include "NotAFile.h"
#include "WriterTestSupport.h"

#include "platform/files/AnsiText.h"
#include "platform/files/CacheFile.h"
#include "platform/files/FileReplace.h"
#include "platform/files/InstanceLock.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>
#include <sys/file.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using DiskFault::Kind;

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
// others read it. The writer is told each time, as it reads the umask once.
class Umask022
{
public:
    Umask022() : m_before(::umask(022)) { ReadUmaskAgain(); }
    ~Umask022()
    {
        ::umask(m_before);
        ReadUmaskAgain();
    }

private:
    mode_t m_before;
};

// A private file's new bytes are never readable by others, not even for a moment: the
// temporary file is private from its creation and has the old mode before its first byte.
// A cache page keeps the old page's mode (a new page: the usual one), and has it from the
// start: its new bytes are never open to anyone the page is not open to once replaced.
TEST(FileReplace, NoOneElseMayOpenThePrivateFilesNewBytesWhileTheyAreWritten)
{
    const Umask022 umask;
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        mode_t mode;  // the old file's; -1: no old file
        bool cache;
    } cases[] = {{"registry.reg", 0600, false},
                 {"Portfolio.dat", 0640, false},
                 {"Export.xml", mode_t(-1), false},
                 {"XYZ_ABS.Sh", 0600, true},
                 {"XYZ_ee.Sh", 0640, true},
                 {"XYZ_US.Sh", mode_t(-1), true}};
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
        const QByteArray bytes = Pattern('n', 3 * 1024 * 1024);
        const bool written = c.cache ? WriteCacheFile(path, bytes) : WriteFileAtomic(path, bytes);
        SetReplaceFileProbe({});
        ASSERT_TRUE(written);
        ASSERT_GE(seen.size(), 2);
        const mode_t final = c.mode != mode_t(-1) ? c.mode : mode_t(0644);
        if (c.cache) {
            EXPECT_EQ(seen.first(), final) << "created " << std::oct << seen.first();
        } else {
            EXPECT_EQ(seen.first() & 077, 0u) << "created " << std::oct << seen.first();
        }
        for (qsizetype i = 1; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], final) << "piece " << i << ": " << std::oct << seen[i];
        EXPECT_EQ(ModeOf(QFile::encodeName(path)), final);
    }
}

// Another writer's sweep of leftovers may take a temporary file from under its name in the
// moments it is not locked (between its creation and its lock, between its close and its
// rename): the save writes it again and succeeds, and nothing is left beside the file. Should
// its folder go meanwhile, the save fails as a save into a missing folder does, at once.
TEST(FileReplace, ASaveWhoseTemporaryFileASweepTookIsWrittenAgain)
{
    const struct
    {
        const char *name;
        bool cache;
        bool folderGoes;
    } cases[] = {{"registry.reg", false, false}, {"XYZ_ABS.Sh", true, false},
                 {"Set0.dat", false, true},      {"XYZ_US.Sh", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Cache"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(c.cache ? WriteCacheFile(path, "old") : WriteFileAtomic(path, "old"));
        QList<QByteArray> taken;  // the temporary files removed, each at its first sight
        SetReplaceFileProbe([&](const QByteArray &temporary) {
            if (taken.isEmpty() || (c.folderGoes && !taken.contains(temporary))) {
                taken << temporary;
                ::unlink(temporary.constData());
                if (c.folderGoes) {
                    ::unlink(QFile::encodeName(path).constData());
                    ::rmdir(QFile::encodeName(folder).constData());
                }
            }
        });
        FileWriteError error = FileWriteError::None;
        const bool written = c.cache ? WriteCacheFile(path, "new", &error) : WriteFileAtomic(path, "new", &error);
        SetReplaceFileProbe({});
        if (c.folderGoes) {
            EXPECT_FALSE(written);
            EXPECT_EQ(error, FileWriteError::PathNotFound);
            EXPECT_EQ(taken.size(), 1);
            EXPECT_FALSE(QFileInfo::exists(folder));
        } else {
            EXPECT_TRUE(written) << int(error);
            EXPECT_EQ(taken.size(), 1);
            EXPECT_EQ(ReadFileBytes(path), QByteArray("new"));
            EXPECT_EQ(Entries(folder), QStringList{QLatin1String(c.name)});
        }
    }
}

// The temporary file a save cut short by a kill leaves behind: its name says whose it is,
// and the next save of that same file removes it, and only it: a name of that form made for
// a file the program did not write (a user's look-alike) stays.
TEST(FileReplace, ASaveKilledPartWayLeavesAFileTheNextSaveOfItRemoves)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("registry.reg"));
    {
        QFile old(settings);  // not through the writer: this process has not saved here yet
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(Pattern('o', 900));
    }
    ASSERT_TRUE(KillASavePartWay(settings));
    const QStringList left = Entries(dir.path()).filter(QRegularExpression(QStringLiteral("^\\.registry\\.reg\\.brixnew-[A-Za-z0-9]{6}$")));
    ASSERT_EQ(left.size(), 1) << Entries(dir.path()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QFileInfo(dir.filePath(left[0])).size(), 64 * 1024);

    // Files that only look like one (a line break after the letters included), one this
    // run's other writer holds, and leftovers of other files, stay; a leftover whose name holds
    // a line break is one, of the file whose name holds it.
    const QStringList others{QStringLiteral("registry.reg.Ab3dE9"), QStringLiteral(".registry.reg.brixnew-Ab3dE"),
                             QStringLiteral(".registry.reg.brixnew-Ab3dE9.bak"), QStringLiteral("registry.reg.brixnew-Ab3dE9"),
                             QStringLiteral(".registry.reg.brixnew-Ab3dE9\n"), QStringLiteral(".notes.brixnew-AAAAAA\n\n"),
                             QStringLiteral(".mynotes.brixnew-NOTES1"), QStringLiteral(".registry.re.brixnew-Ab3dE9"),
                             QStringLiteral(".Set5.dat.brixnew-Ab3d\u00e99"), QStringLiteral(".Set0.dat.brixnew-Ab3dE9")};
    const QString broken = QStringLiteral(".Set\n4.dat.brixnew-Ab3dE9");
    for (const QString &name : others + QStringList{broken}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".registry.reg.brixnew-Folder")));
    ASSERT_TRUE(QFile::link(settings, dir.filePath(QStringLiteral(".registry.reg.brixnew-LinkTo"))));
    const QString held = dir.filePath(QStringLiteral(".registry.reg.brixnew-HeldOn"));
    const int holder = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const bool root = ::geteuid() == 0;
    const QString foreign = dir.filePath(QStringLiteral(".registry.reg.brixnew-Others"));
    if (root) {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }

    ASSERT_TRUE(WriteFileAtomic(dir.filePath(QStringLiteral("Set3.dat")), "another file's save"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(left[0]))) << "taken by another file's save";
    ASSERT_TRUE(WriteFileAtomic(settings, "a later save"));
    ASSERT_TRUE(WriteFileAtomic(dir.filePath(QStringLiteral("Set\n4.dat")), "a name with a line break"));
    QStringList expected = others;
    expected << QStringLiteral(".registry.reg.brixnew-LinkTo") << QStringLiteral(".registry.reg.brixnew-HeldOn")
             << QStringLiteral("Set3.dat") << QStringLiteral("Set\n4.dat") << QStringLiteral("registry.reg");
    if (root)
        expected << QStringLiteral(".registry.reg.brixnew-Others");
    expected.sort();
    QStringList now = Entries(dir.path());
    now.sort();
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".registry.reg.brixnew-Folder"))).isDir());

    // Once its writer lets it go, the sweep of the files the program writes there takes it,
    // and only the leftovers of those.
    ::close(holder);
    EXPECT_EQ(RemoveSaveLeftovers(dir.path(), ProgramFiles{{QStringLiteral("registry.reg")}, {}}), 1);
    EXPECT_FALSE(QFileInfo::exists(held));
    EXPECT_EQ(RemoveSaveLeftovers(dir.path(), ProgramFiles{{}, [](const QString &name) {
                                                                return name == QStringLiteral("Set0.dat");
                                                            }}),
              1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".mynotes.brixnew-NOTES1"))));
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
    EXPECT_EQ(error, FileWriteError::LinkLoop);
    EXPECT_EQ(FileWriteErrorText(error), QStringLiteral("it goes through too many levels of links (more than the system follows, or links that lead round in a circle)"));
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_TRUE(QFileInfo(b).isSymLink());

    // A chain of links that is no circle: 40 are followed, as the system follows them; 41 are
    // too many levels, said as the circle is.
    const QString chained = dir.filePath(QStringLiteral("chained.reg"));
    ASSERT_TRUE(WriteFileAtomic(chained, "chained"));
    QString next = chained;
    for (int i = 1; i <= 41; ++i) {
        const QString link = dir.filePath(QStringLiteral("chain%1").arg(i));
        ASSERT_TRUE(QFile::link(next, link));
        next = link;
    }
    EXPECT_TRUE(WriteFileAtomic(dir.filePath(QStringLiteral("chain40")), "through 40"));
    EXPECT_EQ(*ReadFileBytes(chained), QByteArray("through 40"));
    EXPECT_FALSE(WriteFileAtomic(dir.filePath(QStringLiteral("chain41")), "through 41", &error));
    EXPECT_EQ(error, FileWriteError::LinkLoop);
    EXPECT_EQ(*ReadFileBytes(chained), QByteArray("through 40"));

    // A circle on the way to the file, in a folder of the path, alike.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("there")), dir.filePath(QStringLiteral("here"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("here")), dir.filePath(QStringLiteral("there"))));
    EXPECT_FALSE(WriteFileAtomic(dir.filePath(QStringLiteral("here/registry.reg")), "x", &error));
    EXPECT_EQ(error, FileWriteError::LinkLoop);
    EXPECT_EQ(FinalLinkTarget(dir.filePath(QStringLiteral("here/registry.reg"))), QString());
}

// A link is followed as the system follows it: a relative target is taken from the folder
// the link really is in, so that its ".." leaves that folder, not the folder the path names
// (here a link to it); a ".." after a link in the link's text alike. Nothing is written
// beside the path as written.
TEST(FileReplace, ALinkIsFollowedFromTheFolderItReallyIsIn)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *folder : {"real/conf", "real/settings", "home/settings"})
        ASSERT_TRUE(root.mkpath(QLatin1String(folder)));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/conf"), dir.filePath(QStringLiteral("home/cfg"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("../settings/registry.reg"), dir.filePath(QStringLiteral("real/conf/registry.reg"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("cfg/../settings/other.reg"), dir.filePath(QStringLiteral("home/other.reg"))));
    const QString real = dir.filePath(QStringLiteral("real/settings/registry.reg"));
    const QString realOther = dir.filePath(QStringLiteral("real/settings/other.reg"));
    const QString decoy = dir.filePath(QStringLiteral("home/settings/registry.reg"));
    ASSERT_TRUE(WriteFileAtomic(real, "old"));
    ASSERT_TRUE(WriteFileAtomic(decoy, "another file"));

    const struct
    {
        QString path;
        QString target;
    } cases[] = {
        {dir.filePath(QStringLiteral("home/cfg/registry.reg")), real},
        {dir.filePath(QStringLiteral("home/other.reg")), realOther},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FinalLinkTarget(c.path), QFileInfo(QFileInfo(c.target).path()).canonicalFilePath()
                                               + QStringLiteral("/") + QFileInfo(c.target).fileName());
        ASSERT_TRUE(WriteFileAtomic(c.path, "new"));
        EXPECT_EQ(ReadFileBytes(c.target), QByteArray("new"));
        EXPECT_TRUE(QFileInfo(c.path).isSymLink());
    }
    EXPECT_EQ(ReadFileBytes(decoy), QByteArray("another file"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("home/settings"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("registry.reg")});
}

// A link in a shared folder (everyone may write it, its sticky bit set: /tmp) is followed as
// the system's rule for such folders has it, whatever the machine is set to: only where this
// user or the folder's owner owns it. Another account's link there, at the path's end or on
// its way, is refused with that cause: the file it leads to keeps its bytes, the link stays.
TEST(FileReplace, ALinkInASharedFolderIsFollowedOnlyWhereTheSystemWould)
{
    // The rule asks only who owns the link, who owns its folder, who follows it and whether
    // the folder is shared. Root gives the link and the folder to the accounts of each row; an
    // account without privilege can make no link but its own, so it is taken for another
    // account where the row's follower does not own the link (SetLinkFollower), and puts the
    // link into the system's own shared folder where the row's folder owner is another account.
    const bool root = ::geteuid() == 0;
    constexpr uid_t other = 65534;
    const uid_t me = ::geteuid();
    const struct
    {
        const char *what;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool onTheWay;  // the link is a folder on the path, not the file
        bool refused;
    } cases[] = {
        {"another account's link to the user's file", 01777, me, other, false, true},
        // The system judges only the link a path ends in: a folder on the way is followed.
        {"another account's link to the user's folder, on the way", 01777, me, other, true, false},
        {"the folder owner's link", 01777, other, other, false, false},
        {"another account's link in a folder without the sticky bit", 0777, me, other, false, false},
        {"this user's own link in another account's shared folder", 01777, other, me, false, false},
    };
    struct stat systemShared {};
    const bool systemSharedUsable = ::stat("/tmp", &systemShared) == 0 && systemShared.st_uid != me
                                    && (systemShared.st_mode & 07777) == 01777;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without privilege: the link is this account's, the follower another where the row's
        // is not the link's owner, and a folder of another account is the system's.
        const bool followerOwnsLink = c.linkOwner == me;
        const bool folderOfLinkOwner = c.folderOwner == c.linkOwner;
        const bool inSystemFolder = !root && !folderOfLinkOwner;
        if (inSystemFolder && (!systemSharedUsable || c.folderMode != 01777)) {
            std::cout << "[  SKIPPED ] row \"" << c.what << "\": "
                      << (c.folderMode != 01777 ? "without privilege no folder of another account that is not shared can be had"
                                                : "/tmp is not another account's shared folder (1777) here")
                      << std::endl;
            continue;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("home")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shared")));
        const QString set = dir.filePath(QStringLiteral("home/Set0.dat"));
        ASSERT_TRUE(WriteFileAtomic(set, "the user's set"));
        const QString shared = inSystemFolder ? QStringLiteral("/tmp") : dir.filePath(QStringLiteral("shared"));
        const QString name = inSystemFolder ? QStringLiteral("brix-link-") + QFileInfo(dir.path()).fileName()
                                            : QStringLiteral("quotes.csv");
        const QString link = shared + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::link(c.onTheWay ? dir.filePath(QStringLiteral("home")) : set, link));
        const auto removeLink = qScopeGuard([&] {
            if (inSystemFolder)
                QFile::remove(link);
        });
        if (root) {
            ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.linkOwner, gid_t(-1)), 0) << std::strerror(errno);
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), c.folderOwner, gid_t(-1)), 0);
        }
        if (!inSystemFolder) {
            ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.folderMode), 0);
        }
        if (!root && !followerOwnsLink)
            SetLinkFollower(long(other));
        const auto ownFollower = qScopeGuard([] { SetLinkFollower(-1); });
        const auto ours = [&] {
            return QDir(shared).entryList({QLatin1Char('.') + name + QLatin1Char('*'), name},
                                          QDir::Files | QDir::Hidden | QDir::System);
        };
        const QStringList before = ours();

        const QString path = c.onTheWay ? link + QStringLiteral("/Set0.dat") : link;
        FileWriteError why = FileWriteError::None;
        EXPECT_EQ(FinalLinkTarget(path, &why).isEmpty(), c.refused);
        FileWriteError error = FileWriteError::None;
        EXPECT_EQ(WriteFileAtomic(path, "the export", &error), !c.refused);
        EXPECT_EQ(ReadFileBytes(set), QByteArray(c.refused ? "the user's set" : "the export"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(ours(), before);
        if (!c.refused)
            continue;
        EXPECT_EQ(why, FileWriteError::LinkInSharedFolder);
        EXPECT_EQ(error, FileWriteError::LinkInSharedFolder);
        EXPECT_TRUE(FileWriteErrorText(error).contains(QStringLiteral("a link in a shared folder that another account owns")));

        // Every other way in meets the same rule: an append, a read, a copy kept aside of
        // what the link leads to, and a new file through such a link to a file not made yet.
        EXPECT_FALSE(AppendFileBytes(path, "appended", &error));
        EXPECT_EQ(error, FileWriteError::LinkInSharedFolder);
        FileReadError readError = FileReadError::None;
        EXPECT_FALSE(ReadFileBytes(path, kMaxFileBytes, &readError));
        EXPECT_EQ(FileReadProblem(path, readError), FileWriteErrorText(FileWriteError::LinkInSharedFolder));
        const QString copy = dir.filePath(QStringLiteral("home/copied"));
        EXPECT_FALSE(CopyFileAside(path, copy, &error));
        EXPECT_EQ(error, FileWriteError::LinkInSharedFolder);
        EXPECT_FALSE(QFileInfo::exists(copy));
        const QString dangling = link + QStringLiteral("-new");
        const QString notMade = dir.filePath(QStringLiteral("home/New.dat"));
        ASSERT_TRUE(QFile::link(notMade, dangling));
        const auto removeDangling = qScopeGuard([&] { QFile::remove(dangling); });
        if (root) {
            ASSERT_EQ(::lchown(QFile::encodeName(dangling).constData(), c.linkOwner, gid_t(-1)), 0);
        }
        EXPECT_FALSE(WriteNewFile(dangling, "made", &error));
        EXPECT_EQ(error, FileWriteError::LinkInSharedFolder);
        EXPECT_FALSE(QFileInfo::exists(notMade));
        EXPECT_EQ(ReadFileBytes(set), QByteArray("the user's set"));
    }
}

// A folder on the path swapped for another while a save runs (here, once its temporary file
// is made) does not lead the save elsewhere: the file is written in the folder that was
// walked, by its descriptor, and nothing lands in the folder put in its place.
TEST(FileReplace, AFolderSwappedDuringTheSaveDoesNotLeadItElsewhere)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("home")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("elsewhere")));
    const QString set = dir.filePath(QStringLiteral("home/Set0.dat"));
    for (const bool there : {true, false}) {
        SCOPED_TRACE(there ? "a file there" : "a new file");
        if (there) {
            ASSERT_TRUE(WriteFileAtomic(set, "old"));
        }
        bool swapped = false;
        SetReplaceFileProbe([&](const QByteArray &) {
            if (std::exchange(swapped, true))
                return;
            ASSERT_TRUE(root.rename(QStringLiteral("home"), QStringLiteral("home.moved")));
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("home"))));
        });
        const bool written = WriteFileAtomic(set, "new");
        SetReplaceFileProbe({});
        EXPECT_TRUE(written);
        EXPECT_TRUE(swapped);
        EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("home.moved/Set0.dat"))), QByteArray("new"));
        EXPECT_EQ(Entries(dir.filePath(QStringLiteral("elsewhere"))), QStringList());
        EXPECT_EQ(Entries(dir.filePath(QStringLiteral("home.moved"))), QStringList{QStringLiteral("Set0.dat")});
        ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("home"))));
        ASSERT_TRUE(root.rename(QStringLiteral("home.moved"), QStringLiteral("home")));
        ASSERT_TRUE(QFile::remove(set));
    }
}

// Only a regular file is ever replaced: anything else in its place is refused with its
// cause, stays what it was, and no file is left beside it; either door.
TEST(FileReplace, OnlyARegularFileIsReplaced)
{
    QTemporaryDir dir;
    const QList<NotAFile> cases = MakeNotFiles(dir.path());
    ASSERT_GE(cases.size(), 5);
    const QStringList before = Entries(dir.path());
    for (const NotAFile &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const mode_t kind = KindAt(c.path);
        EXPECT_EQ(NotAFileKind(c.path), c.kind);
        FileWriteError error = FileWriteError::None;
        EXPECT_FALSE(WriteFileAtomic(c.path, "new", &error));
        EXPECT_EQ(error, FileWriteError::NotAFile);
        if (!QFileInfo(c.path).isSymLink()) {
            EXPECT_FALSE(WriteCacheFile(c.path, "new"));
        }
        EXPECT_EQ(KindAt(c.path), kind);
    }
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_EQ(NotAFileKind(dir.filePath(QStringLiteral("None.dat"))), QString());
}

// Each refusal is said by its own cause, whichever step of the save met it (the check of the
// file, the making of the new one beside it, the rename), and the old file stays as it was.
TEST(FileReplace, EachRefusalIsSaidByItsCause)
{
    QTemporaryDir dir;
    const QString marked = dir.filePath(QStringLiteral("marked"));
    ASSERT_TRUE(QDir().mkpath(marked));
    QString deep = dir.path();
    while (QFile::encodeName(deep).size() <= PATH_MAX)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    const bool root = ::geteuid() == 0;
    const struct
    {
        const char *what;
        QString path;
        int mark;  // FS_*_FL set on the file or, for "folder", its folder for the save
        bool folder;
        FileWriteError cause;
    } cases[] = {
        {"a name longer than the system takes", dir.filePath(QString(256, QLatin1Char('n'))), 0, false,
         FileWriteError::NameTooLong},
        {"a path longer than the system takes", deep + QStringLiteral("/Set0.dat"), 0, false,
         FileWriteError::NameTooLong},
        {"a link into the process file system", dir.filePath(QStringLiteral("LayOut.dat")), 0, false,
         FileWriteError::NotCreatable},
        {"a folder that is not there", dir.filePath(QStringLiteral("gone/Set0.dat")), 0, false,
         FileWriteError::PathNotFound},
        {"an immutable file", marked + QStringLiteral("/Set0.dat"), FS_IMMUTABLE_FL, false,
         FileWriteError::Unchangeable},
        {"an append-only file", marked + QStringLiteral("/Set1.dat"), FS_APPEND_FL, false,
         FileWriteError::Unchangeable},
        {"an immutable folder", marked + QStringLiteral("/Set2.dat"), FS_IMMUTABLE_FL, true,
         FileWriteError::FolderUnchangeable},
    };
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/LayOut.dat"), cases[2].path));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const bool old = c.mark && !c.folder;
        if (old) {
            ASSERT_TRUE(WriteFileAtomic(c.path, "old"));
        }
        const QString markedPath = c.folder ? marked : c.path;
        if (c.mark && !SetMark(markedPath, c.mark, true)) {
            std::cout << "[  SKIPPED ] row \"" << c.what << "\": " << (root ? "the file system takes no such mark"
                                                                                : "only root may set such a mark")
                      << std::endl;
            continue;
        }
        FileWriteError error = FileWriteError::None;
        const bool written = WriteFileAtomic(c.path, "new", &error);
        if (c.mark) {
            ASSERT_TRUE(SetMark(markedPath, c.mark, false));
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error, c.cause) << FileWriteErrorText(error).toStdString();
        EXPECT_EQ(ReadFileBytes(c.path), old ? std::optional<QByteArray>("old") : std::nullopt);
    }
    EXPECT_EQ(Entries(marked), QStringList({QStringLiteral("Set0.dat"), QStringLiteral("Set1.dat")}));
    EXPECT_EQ(FolderWriteProblem(deep), FileWriteError::NameTooLong);
    EXPECT_EQ(FolderWriteProblem(QStringLiteral("/proc/self")), FileWriteError::NotCreatable);

    // The system's own file system (sysfs) makes no new files, even for root, whom its folders'
    // permissions let write: said so; a user is refused by those permissions first.
    struct statfs sys {};
    if (::statfs("/sys/kernel", &sys) == 0 && sys.f_type == SYSFS_MAGIC) {
        const FileWriteError cause = root ? FileWriteError::NotCreatable : FileWriteError::FolderNotWritable;
        FileWriteError error = FileWriteError::None;
        EXPECT_FALSE(WriteFileAtomic(QStringLiteral("/sys/kernel/Set0.dat"), "new", &error));
        EXPECT_EQ(error, cause) << FileWriteErrorText(error).toStdString();
        EXPECT_EQ(FolderWriteProblem(QStringLiteral("/sys/kernel")), cause);
    } else {
        std::cout << "[  SKIPPED ] sysfs: /sys/kernel is not the system's file system here" << std::endl;
    }
}

// On a file system mounted read-only, a save of a file that is there, of a new one, and the
// check of the folder all say so, not that this user may not write.
TEST(FileReplace, AReadOnlyFileSystemIsSaidSo)
{
    QTemporaryDir dir;
    const QString set = dir.filePath(QStringLiteral("Set0.dat"));
    ASSERT_TRUE(WriteFileAtomic(set, "old"));
    const DiskFault::Report report = DiskFault::RunInChild(
        {[&dir](bool &refused) { return DiskFault::MountReadOnly(dir.path(), refused); }}, [&] {
            FileWriteError there = FileWriteError::None, added = FileWriteError::None;
            QVariantMap out;
            out[QStringLiteral("there written")] = WriteFileAtomic(set, "new", &there);
            out[QStringLiteral("added written")] = WriteFileAtomic(dir.filePath(QStringLiteral("New.dat")), "new", &added);
            out[QStringLiteral("there")] = int(there);
            out[QStringLiteral("added")] = int(added);
            out[QStringLiteral("folder")] = int(FolderWriteProblem(dir.path()));
            return out;
        });
    if (report.skipped)
        GTEST_SKIP() << report.problem.toStdString();
    ASSERT_TRUE(report.ran) << report.problem.toStdString();
    const int readOnly = int(FileWriteError::ReadOnlyFileSystem);
    EXPECT_FALSE(report.values[QStringLiteral("there written")].toBool());
    EXPECT_FALSE(report.values[QStringLiteral("added written")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("there")].toInt(), readOnly);
    EXPECT_EQ(report.values[QStringLiteral("added")].toInt(), readOnly);
    EXPECT_EQ(report.values[QStringLiteral("folder")].toInt(), readOnly);
    EXPECT_EQ(ReadFileBytes(set), QByteArray("old"));
}

// Every cause has words of its own, so that no two refusals read the same.
TEST(FileReplace, EveryCauseHasItsOwnWords)
{
    QStringList texts;
    for (int cause = int(FileWriteError::DiskFull); cause <= int(FileWriteError::CopyKeptAside); ++cause)
        if (cause != int(FileWriteError::Failed))
            texts << FileWriteErrorText(FileWriteError(cause));
    QStringList distinct = texts;
    distinct.removeDuplicates();
    EXPECT_EQ(distinct, texts);
}

// Names up to the longest the system takes are saved: the temporary name, which adds to the
// name, is cut to fit (never inside a character), still reads as the program's, and the
// sweep finds the leftover of a save killed part way.
TEST(FileReplace, NamesUpToTheSystemsLimitAreSavedAndTheirLeftoversSwept)
{
    QTemporaryDir dir;
    const long nameMax = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GE(nameMax, 255);
    const QString e = QString::fromUtf8("\u00e9");
    const QString names[] = {
        QString(236, QLatin1Char('A')) + QStringLiteral(".dat"),
        QString(246, QLatin1Char('B')) + QStringLiteral(".dat"),
        QString(251, QLatin1Char('C')) + QStringLiteral(".dat"),
        e.repeated(127) + QLatin1Char('x'),  // 255 bytes; the cut falls inside a character
    };
    for (const QString &name : names) {
        const QByteArray bytes = QFile::encodeName(name);
        SCOPED_TRACE(bytes.size());
        const QString path = dir.filePath(name);
        QList<QByteArray> temporaries;
        SetReplaceFileProbe([&temporaries](const QByteArray &temporary) { temporaries << temporary; });
        const bool first = WriteFileAtomic(path, "first");
        const bool second = WriteFileAtomic(path, "second");
        SetReplaceFileProbe({});
        ASSERT_TRUE(first && second);
        EXPECT_EQ(ReadFileBytes(path), QByteArray("second"));
        ASSERT_FALSE(temporaries.isEmpty());
        const QByteArray temporary = temporaries.first().mid(temporaries.first().lastIndexOf('/') + 1);
        EXPECT_LE(temporary.size(), nameMax);
        EXPECT_EQ(QFile::encodeName(QFile::decodeName(temporary)), temporary) << "cut inside a character";
        EXPECT_TRUE(QFile::decodeName(temporary).contains(
            QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("\\..+\\.brixnew-[A-Za-z0-9]{6}")))));
        EXPECT_TRUE(bytes.startsWith(temporary.mid(1, temporary.size() - 16)));

        ASSERT_TRUE(KillASavePartWay(path));
        EXPECT_EQ(Entries(dir.path()).size(), 2);
        EXPECT_EQ(RemoveSaveLeftovers(dir.path(), ProgramFiles{{QStringLiteral("other") + name}, {}}), 0);
        EXPECT_EQ(RemoveSaveLeftovers(dir.path(), ProgramFiles{{name}, {}}), 1);
        EXPECT_EQ(Entries(dir.path()), QStringList{name});
        ASSERT_TRUE(QFile::remove(path));
    }
}

// Owner, group and mode of a file.
struct Owned
{
    uid_t uid = uid_t(-1);
    gid_t gid = gid_t(-1);
    mode_t mode = 0;
    bool operator==(const Owned &o) const { return uid == o.uid && gid == o.gid && mode == o.mode; }
};

std::ostream &operator<<(std::ostream &out, const Owned &o)
{
    return out << o.uid << ':' << o.gid << " 0" << std::oct << o.mode << std::dec;
}

Owned OwnedOf(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return {};
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
}

QVariantMap ToMap(const Owned &o)
{
    return {{QStringLiteral("uid"), uint(o.uid)}, {QStringLiteral("gid"), uint(o.gid)}, {QStringLiteral("mode"), uint(o.mode)}};
}

Owned FromMap(const QVariant &v)
{
    const QVariantMap m = v.toMap();
    return {uid_t(m.value(QStringLiteral("uid")).toUInt()), gid_t(m.value(QStringLiteral("gid")).toUInt()),
            mode_t(m.value(QStringLiteral("mode")).toUInt())};
}

// Replaces the file (a user's, or a cache page) and reports what the new bytes had around
// them before each piece, and what the file has once replaced.
QVariantMap ReplaceWatched(const QString &path, bool cache)
{
    QVariantList pieces;
    SetReplaceFileProbe([&pieces](const QByteArray &temporary) { pieces << ToMap(OwnedOf(temporary)); });
    const QByteArray bytes = Pattern('n', 3 * 1024 * 1024);
    const bool written = cache ? WriteCacheFile(path, bytes) : WriteFileAtomic(path, bytes);
    SetReplaceFileProbe({});
    return {{QStringLiteral("written"), written},
            {QStringLiteral("pieces"), pieces},
            {QStringLiteral("after"), ToMap(OwnedOf(QFile::encodeName(path)))},
            {QStringLiteral("bytes"), ReadFileBytes(path) == Pattern('n', 3 * 1024 * 1024)}};
}

// The group a user namespace shows for a group it does not know.
gid_t OverflowGroup()
{
    QFile file(QStringLiteral("/proc/sys/kernel/overflowgid"));
    bool ok = false;
    const uint group = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toUInt(&ok) : 0;
    return ok ? gid_t(group) : gid_t(65534);
}

// A group of this account's other than its own, or -1.
gid_t SupplementaryGroup()
{
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(qMax(count, 0)));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        for (const gid_t g : groups)
            if (g != ::getegid())
                return g;
    return gid_t(-1);
}

// A save changes no one's access. A user's file keeps its owner, group and mode: the new file
// is given them before its first byte where the writer may (root may give any owner; a user
// a group of their own), and where it may not, the file is written in place. A cache page
// whose old group cannot be given grants the group and others only what both had: whoever is
// in the writer's group gets no more than before, and neither does anyone of the old group.
// The first piece of new bytes already sees the final state.
TEST(FileReplace, ASaveKeepsOwnerAndGroupOrOpensTheFileToNoOneNew)
{
    const Umask022 umask;
    const bool root = ::geteuid() == 0;
    const uid_t me = ::geteuid();
    const gid_t supplementary = SupplementaryGroup();
    constexpr uid_t nobody = 65534;
    constexpr gid_t nogroup = 65534;
    using DiskFault::Setup;
    const Setup becomeNobody = [](bool &refused) { return DiskFault::BecomeUser(nobody, nogroup, refused); };
    const struct
    {
        const char *what;
        bool possible;
        const char *skip;
        Owned old;   // the file's before the save (mode without the type)
        Owned file;  // a user's file after, and around every piece of the new bytes, as its writer sees it
        Owned page;  // a cache page alike
        std::vector<Setup> writer;  // how the writing child differs from this process
        bool refusedBySeam;
        bool folderToOldOwner;
    } cases[] = {
        {"another account's file, written by root", root, "only root may give a file to another account",
         {nobody, nogroup, 0640}, {nobody, nogroup, 0640}, {nobody, nogroup, 0640}, {}, false, false},
        {"a group of the writer's own", root || supplementary != gid_t(-1), "this account is in no group but its own",
         {me, root ? nogroup : supplementary, 0640}, {me, root ? nogroup : supplementary, 0640},
         {me, root ? nogroup : supplementary, 0640}, {}, false, false},
        {"a group the writer is not in (0640)", root, "only root may make a file of a group its writer is not in",
         {nobody, 0, 0640}, {nobody, 0, 0640}, {nobody, nogroup, 0600}, {becomeNobody}, false, true},
        {"a group the writer is not in (02664)", root, "only root may make a file of a group its writer is not in",
         {nobody, 0, 02664}, {nobody, 0, 02664}, {nobody, nogroup, 0644}, {becomeNobody}, false, true},
        {"a group the writer is not in (0604)", root, "only root may make a file of a group its writer is not in",
         {nobody, 0, 0604}, {nobody, 0, 0604}, {nobody, nogroup, 0600}, {becomeNobody}, false, true},
        {"a group a user namespace does not know", !root && supplementary != gid_t(-1) && ::getegid() != OverflowGroup(),
         "this account is in no group but its own, or its own is the group a user namespace shows for those it does "
         "not know (root is tested as another account)",
         {me, supplementary, 0660}, {me, OverflowGroup(), 0660}, {me, ::getegid(), 0600}, {DiskFault::EnterUserNamespace},
         false, false},
        {"a group the system refuses to give", true, "", {me, ::getegid(), 0664}, {me, ::getegid(), 0664},
         {me, ::getegid(), 0644}, {}, true, false},
        {"a private file the system refuses a group", true, "", {me, ::getegid(), 0600}, {me, ::getegid(), 0600},
         {me, ::getegid(), 0600}, {}, true, false},
    };
    for (const bool cache : {false, true})
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(cache ? "a cache page" : "a user's file");
        if (!c.possible) {
            if (!cache)
                std::cout << "[  SKIPPED ] row \"" << c.what << "\": " << c.skip << std::endl;
            continue;
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(cache ? "XYZ_ABS.Sh" : "Portfolio.dat"));
        const QByteArray name = QFile::encodeName(path);
        ASSERT_TRUE(WriteFileAtomic(path, "old"));
        ASSERT_EQ(::chown(name.constData(), c.old.uid, c.old.gid), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(name.constData(), c.old.mode), 0);
        if (c.folderToOldOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), c.old.uid, c.old.gid), 0);
        }
        SetReplaceFileGroupRefused(c.refusedBySeam);
        DiskFault::Report report;
        if (c.writer.empty()) {
            report.values = ReplaceWatched(path, cache);
            report.ran = true;
        } else {
            report = DiskFault::RunInChild(c.writer, [&path, cache] { return ReplaceWatched(path, cache); });
        }
        SetReplaceFileGroupRefused(false);
        if (report.skipped) {
            std::cout << "[  SKIPPED ] row \"" << c.what << "\" (" << (cache ? "a cache page" : "a user's file")
                      << "): " << report.problem.toStdString() << std::endl;
            continue;
        }
        ASSERT_TRUE(report.ran) << report.problem.toStdString();
        EXPECT_TRUE(report.values[QStringLiteral("written")].toBool());
        EXPECT_TRUE(report.values[QStringLiteral("bytes")].toBool());
        const Owned expected = cache ? c.page : c.file;
        // A file written in place by someone outside its group may lose its set-group-id bit
        // to the system itself (as any write of theirs would take it): that only narrows it.
        const auto kept = [cache](const Owned &seen, const Owned &want) {
            return seen == want
                   || (!cache && (want.mode & S_ISGID) && seen == Owned{want.uid, want.gid, mode_t(want.mode & ~S_ISGID)});
        };
        const QVariantList pieces = report.values[QStringLiteral("pieces")].toList();
        ASSERT_GE(pieces.size(), 2);
        // A user's file is made private; a page no more open than it ends (its old mode at once).
        const mode_t created = FromMap(pieces.first()).mode;
        EXPECT_EQ(created & (cache ? ~expected.mode : mode_t(077)), 0u) << "created open to others: " << FromMap(pieces.first());
        for (qsizetype i = 1; i < pieces.size(); ++i)
            EXPECT_PRED2(kept, FromMap(pieces[i]), expected) << "piece " << i;
        EXPECT_PRED2(kept, FromMap(report.values[QStringLiteral("after")]), expected);
        EXPECT_PRED2(kept, OwnedOf(name), cache ? c.page : c.old);
        EXPECT_EQ(Entries(dir.path()), QStringList{QFileInfo(path).fileName()});
    }
}

// Run through root on a user's files, a save leaves them the user's: the user's next save
// goes through.
TEST(FileReplace, ASaveAsRootLeavesTheUsersFileTheUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may write another account's file";
    constexpr uid_t nobody = 65534;
    constexpr gid_t nogroup = 65534;
    QTemporaryDir dir;
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), nobody, nogroup), 0);
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_TRUE(WriteFileAtomic(path, "the user's"));
    ASSERT_EQ(::chown(name.constData(), nobody, nogroup), 0);
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(path, "root's save"));
    EXPECT_EQ(OwnedOf(name), (Owned{nobody, nogroup, 0600}));
    const DiskFault::Report report = DiskFault::RunInChild(
        {[](bool &refused) { return DiskFault::BecomeUser(nobody, nogroup, refused); }}, [&path] {
            FileWriteError error = FileWriteError::None;
            const bool written = WriteFileAtomic(path, "the user's next save", &error);
            return QVariantMap{{QStringLiteral("written"), written}, {QStringLiteral("error"), int(error)}};
        });
    ASSERT_TRUE(report.ran) << report.problem.toStdString();
    EXPECT_TRUE(report.values[QStringLiteral("written")].toBool()) << report.values[QStringLiteral("error")].toInt();
    EXPECT_EQ(ReadFileBytes(path), QByteArray("the user's next save"));
}

// An access list as the system keeps it in "system.posix_acl_access" or, for a folder's new
// files, "system.posix_acl_default": a version, then each entry's tag, permissions and id.
QByteArray AccessList(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const auto &[tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

// user::rw- user:1234:rw- group::r-- mask::rw- other::---, as `setfacl -m u:1234:rw` leaves a
// 0640 file.
QByteArray ListOfA0640FileSharedWith1234()
{
    constexpr quint32 none = 0xffffffff;
    return AccessList({{0x01, 6, none}, {0x02, 6, 1234}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 0, none}});
}

// The value of a file's extended attribute; nullopt where it has none of that name.
std::optional<QByteArray> Attribute(const QString &path, const char *name)
{
    const QByteArray file = QFile::encodeName(path);
    const ssize_t size = ::lgetxattr(file.constData(), name, nullptr, 0);
    if (size < 0)
        return std::nullopt;
    QByteArray value(size, '\0');
    if (::lgetxattr(file.constData(), name, value.data(), size_t(size)) != size)
        return std::nullopt;
    return value;
}

// Gives the file (or folder) an extended attribute: 0, or the number of the error.
int GiveAttribute(const QString &path, const char *name, const QByteArray &value)
{
    return ::lsetxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0
               ? 0
               : errno;
}

// Whether the two names are one file.
bool SameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

const char kAccess[] = "system.posix_acl_access";
const char kNote[] = "user.brix.origin";

// What a file grants its group, others, and the account 1234 (neither its owner nor in its
// group), as read, write and execute bits: from its mode, or from its access list where it has
// one (a named entry and the group's limited by the mask).
struct Grants
{
    int group = 0, others = 0, account = 0;
};

Grants GrantsOf(mode_t mode, const std::optional<QByteArray> &list)
{
    Grants grants{int((mode >> 3) & 7), int(mode & 7), int(mode & 7)};
    if (!list)
        return grants;
    int mask = 7, group = 0, others = 0, named = -1;
    for (qsizetype at = 4; at + 8 <= list->size(); at += 8) {
        const auto field = [&](qsizetype from, int size) {
            quint32 value = 0;
            for (int i = size - 1; i >= 0; --i)
                value = (value << 8) | quint8(list->at(from + i));
            return value;
        };
        const quint32 tag = field(at, 2), permissions = field(at + 2, 2), id = field(at + 4, 4);
        if (tag == 0x02 && id == 1234)
            named = int(permissions);
        else if (tag == 0x04)
            group = int(permissions);
        else if (tag == 0x10)
            mask = int(permissions);
        else if (tag == 0x20)
            others = int(permissions);
    }
    grants.group = group & mask;
    grants.others = others;
    grants.account = named >= 0 ? named & mask : others;
    return grants;
}

bool NoWider(const Grants &a, const Grants &b)
{
    return (a.group & ~b.group) == 0 && (a.others & ~b.others) == 0 && (a.account & ~b.account) == 0;
}

std::ostream &operator<<(std::ostream &out, const Grants &g)
{
    return out << "group " << g.group << ", others " << g.others << ", account 1234 " << g.account;
}

// A save changes the bytes and nothing else: the file's access list, its extended attributes
// and its second link are there after it, and at no moment is the new file (or the copy of the
// old bytes a write in place keeps) open to anyone the old one was not: it is made private and
// never grants more than the old file on its way to the old one's mode and list, a list the
// folder gives new files (naming another account) included, which a file that had none does
// not keep.
TEST(FileReplace, ASaveKeepsTheFilesAccessListAttributesAndSecondLink)
{
    const Umask022 umask;
    const QByteArray list = ListOfA0640FileSharedWith1234();
    const struct
    {
        const char *what;
        QByteArray list;         // the file's own access list
        bool note;               // an attribute of the user's
        bool secondLink;
        QByteArray folderList;   // the list the folder gives its new files
    } cases[] = {
        {"an access list", list, false, false, {}},
        {"an extended attribute", {}, true, false, {}},
        {"a second link", {}, false, true, {}},
        {"all three", list, true, true, {}},
        {"a list the folder gives new files, which the file has not", {}, false, false, list},
        {"a second link, in a folder whose list for new files names another account", {}, false, true, list},
        {"a list of its own, in a folder whose list for new files names another account", list, false, false, list},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LayOut.dat"));
        const QString other = dir.filePath(QStringLiteral("LayOut.bak"));
        ASSERT_TRUE(WriteFileAtomic(path, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        int refused = 0;
        if (!c.list.isEmpty())
            refused = GiveAttribute(path, kAccess, c.list);
        if (!refused && c.note)
            refused = GiveAttribute(path, kNote, "quotes of 2024");
        if (!refused && !c.folderList.isEmpty())
            refused = GiveAttribute(dir.path(), "system.posix_acl_default", c.folderList);
        if (refused) {
            ASSERT_EQ(refused, ENOTSUP) << std::strerror(refused);
            std::cout << "[  SKIPPED ] row \"" << c.what << "\": this file system keeps no access lists or no "
                      << "attributes of the user's" << std::endl;
            continue;
        }
        if (c.secondLink) {
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        }
        const QStringList before = Entries(dir.path());
        const mode_t mode = ModeOf(QFile::encodeName(path));
        const std::optional<QByteArray> oldList = Attribute(path, kAccess);

        struct Seen
        {
            mode_t mode;
            std::optional<QByteArray> list;
        };
        QList<Seen> seen;  // the file the new bytes go to, at its making and before each piece
        const auto look = [&seen](const QByteArray &file) {
            seen << Seen{ModeOf(file), Attribute(QFile::decodeName(file), kAccess)};
        };
        SetReplaceFileProbe(look);
        SetReplaceFileLookProbe(look);
        const QByteArray bytes = Pattern('n', 3 * 1024 * 1024);
        FileWriteError error = FileWriteError::None;
        const bool written = WriteFileAtomic(path, bytes, &error);
        SetReplaceFileProbe({});
        SetReplaceFileLookProbe({});
        ASSERT_TRUE(written) << FileWriteErrorText(error).toStdString();
        EXPECT_EQ(ReadFileBytes(path), bytes);
        EXPECT_EQ(ModeOf(QFile::encodeName(path)), mode);
        EXPECT_EQ(Attribute(path, kAccess), oldList);
        EXPECT_EQ(Attribute(path, kNote), c.note ? std::optional<QByteArray>("quotes of 2024") : std::nullopt);
        if (c.secondLink) {
            EXPECT_EQ(ReadFileBytes(other), bytes) << "the other name still shows the old bytes";
            EXPECT_TRUE(SameFile(path, other));
        }
        EXPECT_EQ(Entries(dir.path()), before);
        ASSERT_GE(seen.size(), 2);
        // Made private (a list's mask then grants nothing), or the old file itself; then never
        // wider than the old file, and the old file's look before the first byte.
        const bool oldItself = seen.first().mode == mode && seen.first().list == oldList;
        EXPECT_TRUE(oldItself || (seen.first().mode & 077) == 0) << "made as 0" << std::oct << seen.first().mode;
        const Grants old = GrantsOf(mode, oldList);
        for (qsizetype i = 0; i < seen.size(); ++i) {
            const Grants now = GrantsOf(seen[i].mode, seen[i].list);
            EXPECT_TRUE(NoWider(now, old)) << "moment " << i << ": " << now << " where the file grants " << old;
        }
        EXPECT_EQ(seen.last().mode, mode);
        EXPECT_EQ(seen.last().list, oldList);
    }
}

// A file written in place (here: one with a second name) that the disk stops part way is put
// back from its old bytes: both names show what they held, it is still one file, and nothing
// is left beside it. A full disk (asked for the room first) refuses the save before the file
// is touched.
TEST_P(RefusedWrite, AFileWrittenInPlaceIsPutBackWhole)
{
    const QString path = dir.filePath(QStringLiteral("Set0.dat"));
    const QString other = dir.filePath(QStringLiteral("Set0.bak"));
    ASSERT_TRUE(WriteFileAtomic(path, Pattern('o', 8000)));
    DISK_FAULT_RUN(report, GetParam(), dir.path(), 12288, [&] {
        // Linked here: a full disk's folder holds copies of the files, each a file of its own.
        QVariantMap out;
        out[QStringLiteral("linked")] = ::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0;
        bool touched = false;
        SetReplaceFileProbe([&touched](const QByteArray &file) { touched = touched || !file.contains(".brixnew-"); });
        FileWriteError error = FileWriteError::None;
        out[QStringLiteral("written")] = WriteFileAtomic(path, Pattern('n', 20000), &error);
        SetReplaceFileProbe({});
        out[QStringLiteral("error")] = int(error);
        out[QStringLiteral("touched")] = touched;
        out[QStringLiteral("kept")] = ReadFileBytes(path) == Pattern('o', 8000);
        out[QStringLiteral("other kept")] = ReadFileBytes(other) == Pattern('o', 8000);
        out[QStringLiteral("one file")] = SameFile(path, other);
        out[QStringLiteral("files")] = Entries(dir.path());
        return out;
    });
    ASSERT_TRUE(report.values[QStringLiteral("linked")].toBool());
    EXPECT_FALSE(report.values[QStringLiteral("written")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("error")].toInt(),
              int(GetParam() == Kind::FullDisk ? FileWriteError::DiskFull : FileWriteError::TooLarge));
    EXPECT_EQ(report.values[QStringLiteral("touched")].toBool(), GetParam() == Kind::FileSizeLimit);
    EXPECT_TRUE(report.values[QStringLiteral("kept")].toBool());
    EXPECT_TRUE(report.values[QStringLiteral("other kept")].toBool());
    EXPECT_TRUE(report.values[QStringLiteral("one file")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("files")].toStringList(),
              (QStringList{QStringLiteral("Set0.bak"), QStringLiteral("Set0.dat")}));
}

// On a file system that cannot rename without replacing what is there (a FUSE one answers
// EINVAL), and on one that makes no second name of a file either (libfuse 2's FAT, older exFAT);
// here filters on the calls: every new file is made all the same (an empty set, a portfolio, a
// damaged file's copy kept aside), a file with a second name is saved in place, and nothing is
// left beside them. A file that came to a new file's name meanwhile keeps its bytes, and the new
// file is refused as being there, its true cause.
TEST(FileReplace, NewFilesAreMadeWhereTheFileSystemRenamesOnlyOverAFile)
{
    for (const bool linksRefused : {false, true}) {
        SCOPED_TRACE(linksRefused ? "no second name either" : "a second name");
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("Set0.dat"));
        const QString portfolio = dir.filePath(QStringLiteral("Portfolio.dat"));
        const QString layout = dir.filePath(QStringLiteral("LayOut.dat"));
        const QString market = dir.filePath(QStringLiteral("US.dat"));
        ASSERT_TRUE(MadeByHand(layout, "old"));
        ASSERT_EQ(::link(QFile::encodeName(layout).constData(), QFile::encodeName(layout + QStringLiteral(".bak")).constData()), 0);
        std::vector<DiskFault::Setup> setups{DiskFault::RefuseRenamesThatKeep};
        if (linksRefused)
            setups.emplace_back(DiskFault::RefuseLinks);
        const DiskFault::Report report = DiskFault::RunInChild(setups, [&] {
            QVariantMap out;
            const auto said = [](const std::function<bool(FileWriteError *)> &write) {
                FileWriteError error = FileWriteError::None;
                return write(&error) ? QString() : FileWriteErrorText(error);
            };
            out[QStringLiteral("set")] = said([&](FileWriteError *e) { return WriteNewFile(set, QByteArray(), e); });
            out[QStringLiteral("portfolio")] = said([&](FileWriteError *e) { return WriteNewFile(portfolio, "transactions", e); });
            out[QStringLiteral("layout")] = said([&](FileWriteError *e) { return WriteFileAtomic(layout, "new", e); });
            QString kept;
            out[QStringLiteral("kept")] = said([&](FileWriteError *e) { return KeepCopyAside(portfolio, &kept, e); });
            out[QStringLiteral("kept as")] = kept;
            SetReplaceFileProbe([&market](const QByteArray &file) {
                if (file.contains(".US.dat.brixnew-") && !QFileInfo::exists(market))
                    MadeByHand(market, "a file of that name");
            });
            out[QStringLiteral("market")] = said([&](FileWriteError *e) { return WriteNewFile(market, "the index", e); });
            SetReplaceFileProbe({});
            return out;
        });
        if (report.skipped)
            GTEST_SKIP() << report.problem.toStdString();
        ASSERT_TRUE(report.ran) << report.problem.toStdString();
        for (const char *key : {"set", "portfolio", "layout", "kept"})
            EXPECT_EQ(report.values[QLatin1String(key)].toString(), QString()) << key;
        EXPECT_EQ(report.values[QStringLiteral("market")].toString(), FileWriteErrorText(FileWriteError::AlreadyThere));
        EXPECT_EQ(ReadFileBytes(set), QByteArray());
        EXPECT_EQ(ReadFileBytes(portfolio), QByteArray("transactions"));
        EXPECT_EQ(ReadFileBytes(layout + QStringLiteral(".bak")), QByteArray("new"));
        EXPECT_EQ(ReadFileBytes(market), QByteArray("a file of that name"));
        const QString kept = report.values[QStringLiteral("kept as")].toString();
        EXPECT_EQ(kept, DamagedCopyPath(portfolio, QDate::currentDate()));
        EXPECT_EQ(ReadFileBytes(kept), QByteArray("transactions"));
        EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("LayOut.dat"), QStringLiteral("LayOut.dat.bak"),
                                                    QStringLiteral("Portfolio.dat"), QFileInfo(kept).fileName(),
                                                    QStringLiteral("Set0.dat"), QStringLiteral("US.dat")}));
    }
}

// Every new file is made as the writer makes one, the error log an append makes included:
// private, then the usual mode, so that a folder's list for new files naming another account
// gives that account no more than the umask gives anyone (here nothing); the program's lock,
// private whatever the umask, gives it nothing either.
TEST(FileReplace, AnAppendAndTheLockMakeTheirFilesAsEveryNewFileIsMade)
{
    const mode_t umask = ::umask(077);
    ReadUmaskAgain();
    const auto restore = qScopeGuard([umask] {
        ::umask(umask);
        ReadUmaskAgain();
    });
    QTemporaryDir dir;
    if (const int refused = GiveAttribute(dir.path(), "system.posix_acl_default", ListOfA0640FileSharedWith1234())) {
        ASSERT_EQ(refused, ENOTSUP) << std::strerror(refused);
        GTEST_SKIP() << "this file system keeps no access lists";
    }
    const QString log = dir.filePath(QStringLiteral("ErrorLog.txt"));
    const QString made = dir.filePath(QStringLiteral("New.dat"));
    const QString lockFile = dir.filePath(QStringLiteral("Bri510.lck"));
    ASSERT_TRUE(AppendFileBytes(log, "an entry\r\n"));
    ASSERT_TRUE(WriteNewFile(made, "new"));
    const InstanceLock lock(lockFile);
    ASSERT_TRUE(lock.Taken());
    for (const QString &path : {made, log, lockFile}) {
        const Grants grants = GrantsOf(ModeOf(QFile::encodeName(path)), Attribute(path, kAccess));
        EXPECT_TRUE(NoWider(grants, Grants{})) << path.toStdString() << ": " << grants;
    }
}

// On a file system of fixed modes (vfat, exfat: the system refuses any change of a file's
// mode, here by a filter on the calls), a new file is saved with the mode it was made with,
// and an old file whose mode a new one cannot be given is written in place and keeps it.
TEST(FileReplace, AFileSystemOfFixedModesTakesTheSave)
{
    const Umask022 umask;
    // vfat refuses a mode change with EPERM, a FUSE file system without one with ENOSYS.
    for (const int refusal : {EPERM, ENOSYS}) {
        SCOPED_TRACE(std::strerror(refusal));
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("Export.xml"));
        const QString kept = dir.filePath(QStringLiteral("Portfolio.dat"));
        ASSERT_TRUE(WriteFileAtomic(kept, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
        const DiskFault::Report report = DiskFault::RunInChild(
            {[refusal](bool &refused) { return DiskFault::RefuseModeChanges(refused, refusal); }}, [&] {
                QVariantMap out;
                for (const QString &path : {fresh, kept}) {
                    FileWriteError error = FileWriteError::None;
                    out[path] = WriteFileAtomic(path, "new", &error) ? QString() : FileWriteErrorText(error);
                }
                return out;
            });
        if (report.skipped)
            GTEST_SKIP() << report.problem.toStdString();
        ASSERT_TRUE(report.ran) << report.problem.toStdString();
        for (const QString &path : {fresh, kept}) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(report.values[path].toString(), QString());
            EXPECT_EQ(ReadFileBytes(path), QByteArray("new"));
        }
        EXPECT_EQ(ModeOf(QFile::encodeName(fresh)), 0600u);
        EXPECT_EQ(ModeOf(QFile::encodeName(kept)), 0640u);
        EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("Export.xml"), QStringLiteral("Portfolio.dat")}));
    }
}

// Where no new file can be made beside a file this user may write (a folder it may not write,
// one marked append-only or immutable), the file is written in place, keeping its inode, and
// nothing is left in the folder that could not be removed, save after save; a new file in an
// append-only folder is made under its own name; a new file in a folder this user may not
// write is refused so.
TEST(FileReplace, WhereNoNewFileCanBeMadeBesideItTheFileIsWrittenInPlace)
{
    const bool root = ::geteuid() == 0;
    const auto inode = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    // Marked folders: only root may mark them.
    const struct
    {
        const char *what;
        int mark;
        bool there;  // the file is there before the saves
    } marked[] = {
        {"an append-only folder, the file there", FS_APPEND_FL, true},
        {"an append-only folder, a new file", FS_APPEND_FL, false},
        {"an immutable folder, the file there", FS_IMMUTABLE_FL, true},
    };
    for (const auto &c : marked) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("Set0.dat"));
        if (c.there) {
            ASSERT_TRUE(WriteFileAtomic(set, "old"));
        }
        const ino_t before = inode(set);
        if (!SetMark(dir.path(), c.mark, true)) {
            std::cout << "[  SKIPPED ] row \"" << c.what << "\": "
                      << (root ? "the file system takes no such mark" : "only root may set such a mark") << std::endl;
            continue;
        }
        const auto unmark = qScopeGuard([&] { SetMark(dir.path(), c.mark, false); });
        for (int save = 1; save <= 3; ++save) {
            const QByteArray bytes = "save " + QByteArray::number(save);
            FileWriteError error = FileWriteError::None;
            EXPECT_TRUE(WriteFileAtomic(set, bytes, &error)) << FileWriteErrorText(error).toStdString();
            EXPECT_EQ(ReadFileBytes(set), bytes);
            EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Set0.dat")}) << "save " << save;
        }
        if (c.there) {
            EXPECT_EQ(inode(set), before);
        }
    }

    // A folder this user may not write: root's, where the file is the user's (a user's
    // settings file in a folder root made), as another account when root runs the test.
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("registry.reg"));
    const QString fresh = dir.filePath(QStringLiteral("Export.xml"));
    ASSERT_TRUE(WriteFileAtomic(settings, "old"));
    constexpr uid_t nobody = 65534;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(settings).constData(), nobody, nobody), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    }
    const auto writable = qScopeGuard([&] { ::chmod(QFile::encodeName(dir.path()).constData(), 0700); });
    const ino_t before = inode(settings);
    const auto saves = [&] {
        QVariantMap out;
        FileWriteError there = FileWriteError::None, added = FileWriteError::None;
        out[QStringLiteral("there")] = WriteFileAtomic(settings, "new", &there) ? -1 : int(there);
        out[QStringLiteral("added")] = WriteFileAtomic(fresh, "new", &added) ? -1 : int(added);
        return out;
    };
    QVariantMap out;
    if (root) {
        const DiskFault::Report report = DiskFault::RunInChild(
            {[](bool &refused) { return DiskFault::BecomeUser(nobody, nobody, refused); }}, saves);
        ASSERT_TRUE(report.ran) << report.problem.toStdString();
        out = report.values;
    } else {
        out = saves();
    }
    EXPECT_EQ(out[QStringLiteral("there")].toInt(), -1) << "the file this user may write is written in place";
    EXPECT_EQ(out[QStringLiteral("added")].toInt(), int(FileWriteError::FolderNotWritable));
    EXPECT_EQ(ReadFileBytes(settings), QByteArray("new"));
    EXPECT_EQ(inode(settings), before);
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("registry.reg")});
}

} // namespace
