// The REGEDIT4 file store: key existence, key spelling, file format and reload.
#include "platform/AnsiText.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Every test uses this key path. Its parent keys, Software and Telvor, come into being through
// CreateKey alone, as the expected file text below shows.
const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5");

// Wraps the bytes as given in a REG_SZ value, with no encoding step, so callers pass text that is
// already encoded, such as EncodeAnsi's output for the accented path.
RegistryValue Sz(const QByteArray &b)
{
    return RegistryValue{REG_SZ, b};
}

// Each test gets its own temporary folder. The store is one shared instance, so each test re-opens
// it on a file that does not exist yet, and starts empty as on a first run.
class RegistryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("sub/registry.reg"));
        // The folder sub does not exist yet. The first successful save has to create it, since
        // FileIsRegedit4WithCrLf reads the file without making the folder first.
        RegistryStore::Instance().Open(path);
    }
    QTemporaryDir dir;
    QString path;
    // This is bound when the fixture is built, so it names the same instance that SetUp re-opened.
    RegistryStore &store = RegistryStore::Instance();
};

TEST_F(RegistryStoreTest, ValuesNeedAnExistingKey)
{
    // Without the key, the value is refused and nothing is saved: no file appears until a key is
    // created.
    EXPECT_FALSE(store.SetValue(kKey, QStringLiteral("Prompt"), Sz("1")));
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Prompt")));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(store.CreateKey(kKey));
    // Creating the deepest key also made each ancestor, so a partial path exists too.
    EXPECT_TRUE(store.KeyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\Telvor")));
    EXPECT_TRUE(store.SetValue(kKey, QStringLiteral("Prompt"), Sz("1")));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Prompt"))->data, QByteArray("1"));
}

TEST_F(RegistryStoreTest, KeysAndNamesIgnoreCaseAndTrailingBackslash)
{
    ASSERT_TRUE(store.CreateKey(kKey));
    // Differs in case on every segment and ends in a backslash, yet names the same key as kKey.
    const QString other = QStringLiteral("hkey_current_user\\SOFTWARE\\telvor\\brixantello5\\");
    EXPECT_TRUE(store.KeyExists(other));
    EXPECT_TRUE(store.SetValue(other, QStringLiteral("LASTGROUP"), Sz("3")));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("LastGroup"))->data, QByteArray("3"));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\Telvor")));   // no root
    // An empty segment between two backslashes makes the whole path invalid, so nothing is
    // created.
    EXPECT_FALSE(store.CreateKey(QStringLiteral("HKEY_CURRENT_USER\\a\\\\b")));
}

TEST_F(RegistryStoreTest, FileIsRegedit4WithCrLf)
{
    ASSERT_TRUE(store.CreateKey(kKey));
    ASSERT_TRUE(store.CreateKey(kKey + QStringLiteral("\\Groups")));
    store.SetValue(kKey, QStringLiteral("Path"), Sz(EncodeAnsi(QStringLiteral("C:\\Bri \"5\" caf\u00e9"))));
    // A DWORD's four bytes are little-endian: 0a 00 00 00 is written as dword:0000000a.
    store.SetValue(kKey, QStringLiteral("Count"), RegistryValue{REG_DWORD, QByteArray("\x0a\0\0\0", 4)});
    store.SetValue(kKey, QStringLiteral("Blob"), RegistryValue{REG_BINARY, QByteArray("\x01\xff", 2)});
    // A string holding CR LF cannot sit on one quoted line. It is written as hex(1) of its twelve
    // bytes, and it reloads as REG_SZ with the line break intact.
    store.SetValue(kKey, QStringLiteral("Q_Message"), Sz("line1\r\nline2"));
    store.SetValue(kKey + QStringLiteral("\\Groups"), QStringLiteral("Group0"), Sz("Tech"));
    // Each parent key gets an empty section. Every section ends with a blank line, and backslashes
    // and quotes in strings are escaped. The accented letter stays the single byte EncodeAnsi
    // produced.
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
    // The name is looked up in lower case and still finds Path.
    EXPECT_EQ(store.Value(kKey, QStringLiteral("path"))->data, QByteArray("C:\\Bri \"5\" caf\xe9"));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Count"))->type, REG_DWORD);
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Blob"))->data, QByteArray("\x01\xff", 2));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Q_Message"))->type, REG_SZ);
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Q_Message"))->data, QByteArray("line1\r\nline2"));
    // The in-memory text, as Latin-1, equals the saved bytes, so saving writes exactly ToRegText.
    EXPECT_EQ(store.ToRegText().toLatin1(), expected);
}

TEST_F(RegistryStoreTest, ReadsHandWrittenFilesAndSkipsBrokenLines)
{
    // LF endings, a value before any key, an unterminated string, a hex list continued onto the
    // next line, @ for the default value and a dword that is not hex.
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
    // The @ line is stored under the empty value name.
    EXPECT_EQ(store.Value(kKey, QString())->data, QByteArray("default"));
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Broken")));
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Bad")));
    // A value before the first key header belongs to no key, not even the root.
    EXPECT_FALSE(store.Value(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Orphan")));
}

TEST_F(RegistryStoreTest, FailedSaveKeepsTheFileWhole)
{
    ASSERT_TRUE(store.CreateKey(kKey));
    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("A"), Sz("1")));
    const QByteArray before = *ReadFileBytes(path);
    // Point the store at a folder name: the write fails and nothing is half-written.
    const QString blocked = dir.filePath(QStringLiteral("sub"));
    // This path is the folder that holds the file, so the save triggered by CreateKey cannot write
    // there. The earlier file stays byte for byte.
    store.Open(blocked);
    store.CreateKey(kKey);
    EXPECT_FALSE(store.LastSaveOk());
    EXPECT_EQ(*ReadFileBytes(path), before);
}

// One bad line costs that line only: the values after it stay in their key, and every
// line the store does not understand is written back by the next save.
TEST_F(RegistryStoreTest, ABadLineIsSkippedAndUnknownLinesSurviveASave)
{
    QByteArray text = "REGEDIT4\r\n\r\n; kept by the user\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5\r\n";
    // Ninety large values come before the broken line. Value i repeats letter 'a' + i % 26, so V89
    // holds 2000 'l's, since 89 % 26 = 11.
    for (int i = 0; i < 90; ++i)
        text += "\"V" + QByteArray::number(i) + "\"=\"" + QByteArray(2000, char('a' + i % 26)) + "\"\r\n";
    text += "\"Broken\"=\"unterminated\r\n"
            "; a comment among the values\r\n"
            "\"After\"=\"kept\"\r\n\r\n"
            "[Not a key\r\n"
            "\"Lost\"=\"kept as it stands\"\r\n";
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    ASSERT_TRUE(WriteFileAtomic(path, text));
    store.Reload();
    EXPECT_EQ(store.Value(kKey, QStringLiteral("V89"))->data, QByteArray(2000, char('a' + 89 % 26)));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("After"))->data, QByteArray("kept"));
    // Lost follows a header that cannot be read as a key, so no key gets it, but its line is kept
    // as text.
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Lost")));
    // Three notes: the header without its bracket, the unterminated string and the unreadable
    // header. Comment lines give none.
    EXPECT_EQ(store.ParseNotes().size(), 3) << store.ParseNotes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(store.ParseNotes().value(0).startsWith(QStringLiteral("line 5:")));

    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("New"), Sz("1")));
    const QByteArray after = *ReadFileBytes(path);
    // The save adds New and writes back every unknown line, so the file only grows.
    EXPECT_GT(after.size(), text.size());
    for (const QByteArray &line : {QByteArray("; kept by the user\r\n"), QByteArray("\"Broken\"=\"unterminated\r\n"),
                                   QByteArray("; a comment among the values\r\n"), QByteArray("[Not a key\r\n\"Lost\"=")})
        EXPECT_TRUE(after.contains(line)) << line.constData();
    store.Reload();
    // Value 0 repeats 'a' + 0 % 26, that is 'a'.
    EXPECT_EQ(store.Value(kKey, QStringLiteral("V0"))->data, QByteArray(2000, 'a'));
    ASSERT_TRUE(store.Value(kKey, QStringLiteral("New")));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("New"))->data, QByteArray("1"));
}

// A settings file that cannot be read in full is never replaced: the store says why and
// keeps its values in memory only.
TEST_F(RegistryStoreTest, AFileThatCannotBeReadIsNeverSavedOver)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    const QString big = dir.filePath(QStringLiteral("sub/big.reg"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REGEDIT4\r\n\r\n");
        // 16 MB plus one byte, padded with zeros, is just over the size limit.
        ASSERT_TRUE(f.resize(16 * 1024 * 1024 + 1));
    }
    const QString folder = dir.filePath(QStringLiteral("sub/folder.reg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString unreadable = dir.filePath(QStringLiteral("sub/unreadable.reg"));
    ASSERT_TRUE(WriteFileAtomic(unreadable, "REGEDIT4\r\n"));
    // Owner may write but not read. If the open still succeeds, as it does for root, that case is
    // skipped.
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool root = QFile(unreadable).open(QIODevice::ReadOnly);

    const struct
    {
        QString file;
        QString problem;
    } cases[] = {{big, QStringLiteral("it is larger than 16 MB")},
                 {folder, QStringLiteral("it is a folder")},
                 {unreadable, QStringLiteral("it cannot be read")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.problem.toStdString());
        if (c.file == unreadable && root)
            continue;  // permissions do not stop this user
        const QFileInfo before(c.file);
        store.Open(c.file);
        EXPECT_EQ(store.LoadProblem(), c.problem);
        // Creating the key is refused because saving over the file is, yet the key is kept in
        // memory.
        EXPECT_FALSE(store.CreateKey(kKey));
        EXPECT_FALSE(store.LastSaveOk());
        EXPECT_TRUE(store.KeyExists(kKey)) << "kept in memory";
        const QFileInfo after(c.file);
        // Same size and same kind of entry: the store wrote nothing to the file or folder.
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.isDir(), before.isDir());
    }
    // A file that does not exist is not a problem, just an empty store.
    store.Open(dir.filePath(QStringLiteral("sub/none.reg")));
    EXPECT_TRUE(store.LoadProblem().isEmpty()) << "a missing file is a first run";
}
} // namespace
