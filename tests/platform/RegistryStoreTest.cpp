// The REGEDIT4 file store: key existence, key spelling, file format and reload.
#include "platform/AnsiText.h"
#include "platform/Registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5");

RegistryValue Sz(const QByteArray &b)
{
    return RegistryValue{REG_SZ, b};
}

class RegistryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("sub/registry.reg"));
        RegistryStore::Instance().Open(path);
    }
    QTemporaryDir dir;
    QString path;
    RegistryStore &store = RegistryStore::Instance();
};

TEST_F(RegistryStoreTest, ValuesNeedAnExistingKey)
{
    EXPECT_FALSE(store.SetValue(kKey, QStringLiteral("Prompt"), Sz("1")));
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Prompt")));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(store.CreateKey(kKey));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\Telvor")));
    EXPECT_TRUE(store.SetValue(kKey, QStringLiteral("Prompt"), Sz("1")));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Prompt"))->data, QByteArray("1"));
}

TEST_F(RegistryStoreTest, KeysAndNamesIgnoreCaseAndTrailingBackslash)
{
    ASSERT_TRUE(store.CreateKey(kKey));
    const QString other = QStringLiteral("hkey_current_user\\SOFTWARE\\telvor\\brixantello5\\");
    EXPECT_TRUE(store.KeyExists(other));
    EXPECT_TRUE(store.SetValue(other, QStringLiteral("LASTGROUP"), Sz("3")));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("LastGroup"))->data, QByteArray("3"));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\Telvor")));   // no root
    EXPECT_FALSE(store.CreateKey(QStringLiteral("HKEY_CURRENT_USER\\a\\\\b")));
}

TEST_F(RegistryStoreTest, FileIsRegedit4WithCrLf)
{
    ASSERT_TRUE(store.CreateKey(kKey));
    ASSERT_TRUE(store.CreateKey(kKey + QStringLiteral("\\Groups")));
    store.SetValue(kKey, QStringLiteral("Path"), Sz(EncodeAnsi(QStringLiteral("C:\\Bri \"5\" caf\u00e9"))));
    store.SetValue(kKey, QStringLiteral("Count"), RegistryValue{REG_DWORD, QByteArray("\x0a\0\0\0", 4)});
    store.SetValue(kKey, QStringLiteral("Blob"), RegistryValue{REG_BINARY, QByteArray("\x01\xff", 2)});
    store.SetValue(kKey, QStringLiteral("Q_Message"), Sz("line1\r\nline2"));
    store.SetValue(kKey + QStringLiteral("\\Groups"), QStringLiteral("Group0"), Sz("Tech"));
    const QByteArray expected =
        "REGEDIT4\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Telvor]\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5]\r\n"
        "\"Path\"=\"C:\\\\Bri \\\"5\\\" caf\xe9\"\r\n"
        "\"Count\"=dword:0000000a\r\n"
        "\"Blob\"=hex:01,ff\r\n"
        "\"Q_Message\"=hex(1):6c,69,6e,65,31,0d,0a,6c,69,6e,65,32\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5\\Groups]\r\n"
        "\"Group0\"=\"Tech\"\r\n\r\n";
    EXPECT_EQ(*ReadFileBytes(path), expected);

    // A fresh load of the file gives back every value unchanged.
    store.Reload();
    EXPECT_EQ(store.Value(kKey, QStringLiteral("path"))->data, QByteArray("C:\\Bri \"5\" caf\xe9"));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Count"))->type, REG_DWORD);
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Blob"))->data, QByteArray("\x01\xff", 2));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Q_Message"))->type, REG_SZ);
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Q_Message"))->data, QByteArray("line1\r\nline2"));
    EXPECT_EQ(store.ToRegText().toLatin1(), expected);
}

TEST_F(RegistryStoreTest, ReadsHandWrittenFilesAndSkipsBrokenLines)
{
    const QByteArray text =
        "REGEDIT4\n\n"
        "\"Orphan\"=\"no key\"\n"
        "[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5]\n"
        "\"A\"=\"1\"\n"
        "\"Broken\"=\"unterminated\n"
        "\"Bin\"=hex:01,02,\\\n  03\n"
        "@=\"default\"\n"
        "\"Bad\"=dword:xyz\n";
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    ASSERT_TRUE(WriteFileAtomic(path, text));
    store.Reload();
    EXPECT_EQ(store.Value(kKey, QStringLiteral("A"))->data, QByteArray("1"));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Bin"))->data, QByteArray("\x01\x02\x03"));
    EXPECT_EQ(store.Value(kKey, QString())->data, QByteArray("default"));
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Broken")));
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Bad")));
    EXPECT_FALSE(store.Value(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Orphan")));
}

TEST_F(RegistryStoreTest, FailedSaveKeepsTheFileWhole)
{
    ASSERT_TRUE(store.CreateKey(kKey));
    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("A"), Sz("1")));
    const QByteArray before = *ReadFileBytes(path);
    // Point the store at a folder name: the write fails and nothing is half-written.
    const QString blocked = dir.filePath(QStringLiteral("sub"));
    store.Open(blocked);
    store.CreateKey(kKey);
    EXPECT_FALSE(store.LastSaveOk());
    EXPECT_EQ(*ReadFileBytes(path), before);
}
} // namespace
