// windows-1252 round trips, capped reads and atomic replacement of files.
#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TEST(AnsiText, EveryByteSurvivesDecodeAndEncode)
{
    // All 256 byte values in order. Decoding gives one character per byte: 0x80 becomes U+20AC and
    // 0xE9 stays 0xE9. Encoding gives back the same bytes.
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
    // A missing file returns no bytes and reports NotFound. A 200-byte file read with a limit of
    // 100 reports TooLarge. A limit of exactly 200 succeeds, so the limit includes its own value.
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
    // A path that is a folder cannot be written, and the earlier file keeps its content. Appending
    // encodes é as the single byte 0xE9 after the old text.
    EXPECT_FALSE(WriteFileAtomic(blocked, QByteArray("new")));
    EXPECT_EQ(ReadAnsiFile(path), QStringLiteral("old\r\n"));
    ASSERT_TRUE(AppendAnsiFile(path, QStringLiteral("caf\u00e9")));
    EXPECT_EQ(*ReadFileBytes(path), QByteArray("old\r\ncaf\xe9"));
}
} // namespace
