// windows-1252 round trips, what the code page cannot hold, capped reads, atomic
// replacement of files and appends that are whole or nothing.
#include "DiskFault.h"

#include "platform/files/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace {
TEST(AnsiText, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    const QString text = DecodeAnsi(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    EXPECT_EQ(EncodeAnsi(text), all);
    // Characters outside the code page keep their place as "?".
    EXPECT_EQ(EncodeAnsi(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
}

TEST(AnsiText, ReadsAreCappedAndTyped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.Sh"));
    FileReadError err = FileReadError::None;
    EXPECT_FALSE(ReadFileBytes(path, 100, &err));
    EXPECT_EQ(err, FileReadError::NotFound);
    ASSERT_TRUE(WriteFileAtomic(path, QByteArray(200, 'x')));
    EXPECT_FALSE(ReadFileBytes(path, 100, &err));
    EXPECT_EQ(err, FileReadError::TooLarge);
    const auto bytes = ReadFileBytes(path, 200, &err);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 200);
    EXPECT_EQ(err, FileReadError::None);
}

TEST(AnsiText, FailedWriteLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Set0.dat"));
    ASSERT_TRUE(WriteAnsiFileAtomic(path, QStringLiteral("old\r\n")));
    // A folder in the way of the temporary file makes the save fail.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(WriteFileAtomic(blocked, QByteArray("new")));
    EXPECT_EQ(ReadAnsiFile(path), QStringLiteral("old\r\n"));
    ASSERT_TRUE(AppendAnsiFile(path, QStringLiteral("caf\u00e9")));
    EXPECT_EQ(*ReadFileBytes(path), QByteArray("old\r\ncaf\xe9"));
}
// What a message names of a text windows-1252 cannot hold: each character once, a mark that
// shows nothing by its number, a character that has a byte (the euro sign, "?") not at all.
TEST(AnsiText, CharactersOutsideTheCodePageAreNamedOnce)
{
    const struct
    {
        QString text;
        QStringList named;
    } cases[] = {
        {QString::fromUtf8("Caf\u00e9 \u20ac 10? \u201cquoted\u201d"), {}},
        {QString::fromUtf8("\u05e7\u05e0\u05d9\u05d5\u05ea \u05e7"),
         {QString::fromUtf8("\"\u05e7\""), QString::fromUtf8("\"\u05e0\""), QString::fromUtf8("\"\u05d9\""),
          QString::fromUtf8("\"\u05d5\""), QString::fromUtf8("\"\u05ea\"")}},
        {QString::fromUtf8("Tech\u200f"), {QStringLiteral("U+200F")}},
        {QString::fromUtf8("Growth \U0001F680\U0001F680"), {QString::fromUtf8("\"\U0001F680\"")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CharactersOutsideAnsi(c.text), c.named);
    }
}

class AppendOnARefusingDisk : public ::testing::TestWithParam<DiskFault::Kind>
{
protected:
    QTemporaryDir dir;
};

// An entry the disk takes only in part is cut back off: the file ends with the last whole
// entry, and the next entry, once there is room, follows it directly.
TEST_P(AppendOnARefusingDisk, AnEntryIsAppendedWholeOrNotAtAll)
{
    const QString log = dir.filePath(QStringLiteral("ErrorLog.txt"));
    const QByteArray first(1000, 'a'), second(2000, 'b'), third(8000, 'c'), fourth(100, 'd');
    ASSERT_TRUE(AppendFileBytes(log, first));
    DISK_FAULT_RUN(report, GetParam(), dir.path(), 4096, [&] {
        QVariantMap out;
        out[QStringLiteral("second")] = AppendFileBytes(log, second);
        out[QStringLiteral("third")] = AppendFileBytes(log, third);
        out[QStringLiteral("after third")] = ReadFileBytes(log).value_or(QByteArray());
        DiskFault::Lift();
        out[QStringLiteral("fourth")] = AppendFileBytes(log, fourth);
        out[QStringLiteral("after fourth")] = ReadFileBytes(log).value_or(QByteArray());
        return out;
    });
    EXPECT_TRUE(report.values[QStringLiteral("second")].toBool());
    EXPECT_FALSE(report.values[QStringLiteral("third")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("after third")].toByteArray(), first + second);
    EXPECT_TRUE(report.values[QStringLiteral("fourth")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("after fourth")].toByteArray(), first + second + fourth);
}

DISK_FAULT_INSTANTIATE(AppendOnARefusingDisk);

// Only a regular file is read (whole or piece by piece) or appended to: a pipe, a device, a
// socket or a folder in its place is refused by its kind, and a pipe no one writes to (or
// reads from) keeps nothing waiting.
TEST(AnsiText, OnlyARegularFileIsReadOrAppendedToAndNoPipeIsWaitedOn)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("ErrorLog.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("Set0.dat"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = dir.filePath(QStringLiteral("Set1.dat"));
    ASSERT_TRUE(QFile::link(pipe, link));
    for (const QString &path : {pipe, folder, link, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        const DiskFault::PipeRescue rescue(pipe);
        FileReadError error = FileReadError::None;
        EXPECT_FALSE(ReadFileBytes(path, kMaxFileBytes, &error));
        EXPECT_EQ(error, FileReadError::NotAFile);
        EXPECT_EQ(ReadAnsiFile(path), QString());
        QFile piecewise(path);
        error = FileReadError::None;
        EXPECT_FALSE(OpenFileForReading(piecewise, &error, QIODevice::Unbuffered));
        EXPECT_EQ(error, FileReadError::NotAFile);
        EXPECT_FALSE(piecewise.isOpen());
        EXPECT_FALSE(AppendFileBytes(path, "an entry\r\n"));
        EXPECT_FALSE(rescue.Rescued()) << "the pipe was waited on";
    }
    // The piecewise door opens a regular file as asked, and says a missing one is missing.
    const QString file = dir.filePath(QStringLiteral("Server.lst"));
    ASSERT_TRUE(WriteFileAtomic(file, "alt.a\r\n"));
    QFile piecewise(file);
    FileReadError error = FileReadError::ReadFailed;
    ASSERT_TRUE(OpenFileForReading(piecewise, &error, QIODevice::Unbuffered));
    EXPECT_EQ(error, FileReadError::None);
    EXPECT_EQ(piecewise.openMode(), QIODevice::ReadOnly | QIODevice::Unbuffered);
    EXPECT_EQ(piecewise.read(5), QByteArray("alt.a"));
    QFile missing(dir.filePath(QStringLiteral("Missing.lst")));
    EXPECT_FALSE(OpenFileForReading(missing, &error));
    EXPECT_EQ(error, FileReadError::NotFound);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Sets the file's append-only flag (root, on a file system that has it) and takes it off
// again at the end.
class AppendOnly
{
public:
    explicit AppendOnly(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        int flags = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_APPEND_FL;
            m_on = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!m_on)
            m_why = std::strerror(errno);
    }
    ~AppendOnly()
    {
        int flags = 0;
        if (m_on && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_APPEND_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    AppendOnly(const AppendOnly &) = delete;
    AppendOnly &operator=(const AppendOnly &) = delete;
    bool On() const { return m_on; }
    std::string Why() const { return m_why; }

private:
    int m_fd;
    bool m_on = false;
    std::string m_why;
};

// An entry the disk takes only in part is cut back to where it began; where the file
// refuses the cut (an append-only file, or a system that refuses it), the part the disk took
// stays, as the header says, and the call says the entry was not appended.
TEST(AnsiText, AnEntryCutShortIsCutBackOrSaidWhereTheCutIsRefused)
{
    const QByteArray first(1000, 'a');
    const QByteArray entry = "2024-01-05 Error 61\r\n.";  // 22 bytes; the disk takes 10
    ASSERT_EQ(entry.size(), 22);
    enum class Cut { Taken, AppendOnlyFile, Refused };
    const struct
    {
        const char *what;
        Cut cut;
        QByteArray left;
    } cases[] = {
        {"a cut the file takes", Cut::Taken, first},
        {"an append-only file", Cut::AppendOnlyFile, first + entry.left(10)},
        {"a cut the system refuses", Cut::Refused, first + entry.left(10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("ErrorLog.txt"));
        ASSERT_TRUE(AppendFileBytes(log, first));
        std::optional<AppendOnly> appendOnly;
        if (c.cut == Cut::AppendOnlyFile) {
            appendOnly.emplace(log);
            if (!appendOnly->On()) {
                std::cout << "[  SKIPPED ] row \"" << c.what << "\": the flag cannot be set here (root on a file "
                          << "system that has it): " << appendOnly->Why() << std::endl;
                continue;
            }
        }
        std::vector<DiskFault::Setup> setups{[&](bool &refused) { return DiskFault::LimitFileSize(first.size() + 10, refused); }};
        if (c.cut == Cut::Refused)
            setups.push_back(DiskFault::RefuseCuts);
        const DiskFault::Report report = DiskFault::RunInChild(setups, [&] {
            QVariantMap out;
            out[QStringLiteral("appended")] = AppendFileBytes(log, entry);
            out[QStringLiteral("after")] = ReadFileBytes(log).value_or(QByteArray());
            return out;
        });
        if (report.skipped) {
            std::cout << "[  SKIPPED ] row \"" << c.what << "\": " << report.problem.toStdString() << std::endl;
            continue;
        }
        ASSERT_TRUE(report.ran) << report.problem.toStdString();
        EXPECT_FALSE(report.values[QStringLiteral("appended")].toBool());
        EXPECT_EQ(report.values[QStringLiteral("after")].toByteArray(), c.left);
    }
}
} // namespace
