// Replacing a file whole: on a disk that refuses the bytes part way, the old file stays
// byte for byte and the caller is told; what a replaced file keeps of the old one.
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

#include <sys/stat.h>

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

} // namespace
