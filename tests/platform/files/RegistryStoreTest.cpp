// The REGEDIT4 file store: key existence, key spelling, file format and reload.
#include "DiskFault.h"
#include "NotAFile.h"
#include "platform/files/AnsiText.h"
#include "platform/files/Registry.h"
#include "SettingsWriteFault.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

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

// One bad line costs that line only: the values after it stay in their key, and every
// line the store does not understand is written back by the next save.
TEST_F(RegistryStoreTest, ABadLineIsSkippedAndUnknownLinesSurviveASave)
{
    QByteArray text = "REGEDIT4\r\n\r\n; kept by the user\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5\r\n";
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
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Lost")));
    EXPECT_EQ(store.ParseNotes().size(), 3) << store.ParseNotes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(store.ParseNotes().value(0).startsWith(QStringLiteral("line 5:")));

    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("New"), Sz("1")));
    const QByteArray after = *ReadFileBytes(path);
    EXPECT_GT(after.size(), text.size());
    for (const QByteArray &line : {QByteArray("; kept by the user\r\n"), QByteArray("\"Broken\"=\"unterminated\r\n"),
                                   QByteArray("; a comment among the values\r\n"), QByteArray("[Not a key\r\n\"Lost\"=")})
        EXPECT_TRUE(after.contains(line)) << line.constData();
    store.Reload();
    EXPECT_EQ(store.Value(kKey, QStringLiteral("V0"))->data, QByteArray(2000, 'a'));
    ASSERT_TRUE(store.Value(kKey, QStringLiteral("New")));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("New"))->data, QByteArray("1"));
}

// Kept lines are written back one by one with CR LF, a value stored later goes before a
// kept key line, and a kept line that reads as continued hex data keeps the blank line that
// stops it from taking the next line.
TEST_F(RegistryStoreTest, KeptLinesAreWrittenBackLineByLine)
{
    const QByteArray text = "REGEDIT4\n\n[" + kKey.toLatin1() + "]\n"
                            "junk one\njunk two\n\"X\"=hex:zz,\\\n  01\njunk three\n"
                            "\"Z\"=hex:qq,\\\n\njunk four\n"
                            "[Bad\n\"Y\"=\"kept\"\n";
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    ASSERT_TRUE(WriteFileAtomic(path, text));
    store.Reload();
    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("New"), Sz("1")));
    const QByteArray expected = "REGEDIT4\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Telvor]\r\n\r\n"
                                "[" + kKey.toLatin1() + "]\r\n"
                                "junk one\r\njunk two\r\n\"X\"=hex:zz,\\\r\n  01\r\njunk three\r\n"
                                "\"Z\"=hex:qq,\\\r\n\r\njunk four\r\n"
                                "\"New\"=\"1\"\r\n"
                                "[Bad\r\n\"Y\"=\"kept\"\r\n\r\n";
    EXPECT_EQ(*ReadFileBytes(path), expected);
    store.Reload();
    EXPECT_EQ(store.ToRegText().toLatin1(), expected);
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("Y")));
}

// A settings file that cannot be read in full is never replaced: the store says why and
// takes no change.
TEST_F(RegistryStoreTest, AFileThatCannotBeReadIsNeverSavedOver)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    const QString big = dir.filePath(QStringLiteral("sub/big.reg"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REGEDIT4\r\n\r\n");
        ASSERT_TRUE(f.resize(16 * 1024 * 1024 + 1));
    }
    const QString folder = dir.filePath(QStringLiteral("sub/folder.reg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString unreadable = dir.filePath(QStringLiteral("sub/unreadable.reg"));
    ASSERT_TRUE(WriteFileAtomic(unreadable, "REGEDIT4\r\n"));
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool root = QFile(unreadable).open(QIODevice::ReadOnly);
    // A folder this user may not search: the system will not say whether the file is there.
    const QString hidden = dir.filePath(QStringLiteral("sub/locked/registry.reg"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub/locked"))));
    ASSERT_TRUE(WriteFileAtomic(hidden, "REGEDIT4\r\n"));
    QFile::setPermissions(dir.filePath(QStringLiteral("sub/locked")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString circle = dir.filePath(QStringLiteral("sub/circle.reg"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("sub/round.reg")), circle));
    ASSERT_TRUE(QFile::link(circle, dir.filePath(QStringLiteral("sub/round.reg"))));

    // A path no file can have is no first run: a name, or the whole path, longer than the
    // system takes.
    QString deep = dir.path();
    while (QFile::encodeName(deep).size() <= 4096)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    const QString tooLong = QStringLiteral("its name, or the path to it, is longer than the system allows");

    // Each cause said once, in words that follow "cannot be read: ", and again as the cause
    // of every save refused.
    const struct
    {
        QString file;
        QString problem;
    } cases[] = {{big, QStringLiteral("it is larger than 16 MB")},
                 {folder, QStringLiteral("it is a folder")},
                 {unreadable, QStringLiteral("its permissions do not let this user open it")},
                 {hidden, QStringLiteral("the system says \"Permission denied\"")},
                 {circle, QStringLiteral("it goes through too many levels of links (more than the system follows, or links that lead round in a circle)")},
                 {dir.filePath(QString(252, QLatin1Char('n')) + QStringLiteral(".reg")), tooLong},
                 {deep + QStringLiteral("/registry.reg"), tooLong}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.problem.toStdString());
        if ((c.file == unreadable || c.file == hidden) && root)
            continue;  // permissions do not stop this user
        const QFileInfo before(c.file);
        store.Open(c.file);
        EXPECT_EQ(store.LoadProblem(), c.problem);
        EXPECT_FALSE(store.CreateKey(kKey));
        EXPECT_FALSE(store.LastSaveOk());
        EXPECT_EQ(store.LastSaveProblem(), c.problem);
        EXPECT_FALSE(store.KeyExists(kKey)) << "a change the file did not take is not kept either";
        const QFileInfo after(c.file);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.isDir(), before.isDir());
    }
    EXPECT_TRUE(QFileInfo(circle).isSymLink());
    QFile::setPermissions(dir.filePath(QStringLiteral("sub/locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    store.Open(dir.filePath(QStringLiteral("sub/none.reg")));
    EXPECT_TRUE(store.LoadProblem().isEmpty()) << "a missing file is a first run";
}

// A settings file that is a link to a file not made yet (dotfiles linked before the first
// run) is a first run too: the first save makes the link's target, in a folder of its own
// if need be, and the link stays a link.
TEST_F(RegistryStoreTest, ALinkToAFileNotMadeYetIsAFirstRunAndTheSaveWritesItsTarget)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    const QString link = dir.filePath(QStringLiteral("sub/linked.reg"));
    const QString target = dir.filePath(QStringLiteral("dotfiles/brix/registry.reg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../dotfiles/brix/registry.reg"), link));
    store.Open(link);
    EXPECT_EQ(store.LoadProblem(), QString());
    ASSERT_TRUE(store.CreateKey(kKey));
    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("RunOnce"), Sz("1")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(*ReadFileBytes(target), EncodeAnsi(store.ToRegText()));
    store.Reload();
    EXPECT_EQ(store.Value(kKey, QStringLiteral("RunOnce"))->data, QByteArray("1"));
}
// A settings file that is a relative link with ".." in a folder that is itself a link leads
// where the system takes it: from the folder the link really is in. On a first run the
// folder made for it is that one's, and nothing is made beside the path as written.
TEST_F(RegistryStoreTest, ALinkIsFollowedFromTheFolderItReallyIsInOnAFirstRunToo)
{
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("real/conf")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("home")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/conf"), dir.filePath(QStringLiteral("home/cfg"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("../dotfiles/brix/registry.reg"), dir.filePath(QStringLiteral("real/conf/registry.reg"))));
    const QString link = dir.filePath(QStringLiteral("home/cfg/registry.reg"));
    const QString target = dir.filePath(QStringLiteral("real/dotfiles/brix/registry.reg"));
    store.Open(link);
    EXPECT_EQ(store.LoadProblem(), QString());
    ASSERT_TRUE(store.CreateKey(kKey));
    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("RunOnce"), Sz("1")));
    EXPECT_EQ(ReadFileBytes(target), EncodeAnsi(store.ToRegText()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("home/dotfiles")))) << "a folder made by text";
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("real/conf/registry.reg"))).isSymLink());
    store.Reload();
    EXPECT_EQ(store.Value(kKey, QStringLiteral("RunOnce"))->data, QByteArray("1"));
}

// A settings path where a pipe, a device, a socket or a folder stands is named by its kind,
// never opened so that the load waits (a pipe no one writes to), and never replaced: no
// change is taken. A circle of links on the way is said as a circle.
TEST_F(RegistryStoreTest, ASettingsPathThatIsNoFileIsNamedByItsKindAndNeverReplaced)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    QList<NotAFile> cases = MakeNotFiles(dir.filePath(QStringLiteral("sub")));
    ASSERT_GE(cases.size(), 5);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("sub/there")), dir.filePath(QStringLiteral("sub/here"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("sub/here")), dir.filePath(QStringLiteral("sub/there"))));
    cases << NotAFile{dir.filePath(QStringLiteral("sub/here/registry.reg")),
                      QStringLiteral("it goes through too many levels of links (more than the system follows, or links that lead round in a circle)")};
    const QString pipe = dir.filePath(QStringLiteral("sub/Pipe.dat"));
    for (const NotAFile &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const mode_t kind = KindAt(c.path);
        const DiskFault::PipeRescue rescue(pipe);
        store.Open(c.path);
        EXPECT_EQ(store.LoadProblem(), c.kind);
        EXPECT_FALSE(store.CreateKey(kKey));
        EXPECT_FALSE(store.LastSaveOk());
        EXPECT_EQ(store.LastSaveProblem(), c.kind);
        EXPECT_FALSE(store.KeyExists(kKey));
        EXPECT_FALSE(rescue.Rescued()) << "the load waited on the pipe";
        EXPECT_EQ(KindAt(c.path), kind);
    }
}

// Whatever stops the write, each kind of change is refused and undone: the store reads as
// the file has it, and the next save that succeeds does not write the refused change.
TEST_F(RegistryStoreTest, AChangeTheFileRefusesIsUndoneWhateverStoppedTheWrite)
{
    using Fault = SettingsWriteFault::Kind;
    const QString child = kKey + QStringLiteral("\\Child");
    // Each with its cause, for the box that says the change was not saved. (A file the user
    // may write in a folder the user may not is written in place: no refusal.)
    const std::pair<Fault, FileWriteError> faults[] = {{Fault::FolderIsAFile, FileWriteError::PathNotFound},
                                                       {Fault::ReadOnlyFile, FileWriteError::Denied}};
    for (const auto &[kind, cause] : faults) {
        SCOPED_TRACE(int(kind));
        QFile::remove(path);
        store.Open(path);
        ASSERT_TRUE(store.CreateKey(kKey));
        ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("Old"), Sz("1")));
        ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("Gone"), Sz("x")));
        const QString before = store.ToRegText();
        {
            SettingsWriteFault fault(path, kind);
            if (!fault.Blocks())
                continue;  // permissions do not stop this user
            EXPECT_FALSE(store.SetValue(kKey, QStringLiteral("Old"), Sz("2")));
            EXPECT_FALSE(store.SetValue(kKey, QStringLiteral("New"), Sz("3")));
            EXPECT_FALSE(store.CreateKey(child));
            EXPECT_FALSE(store.DeleteValue(kKey, QStringLiteral("Gone")));
            EXPECT_FALSE(store.LastSaveOk());
            EXPECT_EQ(store.LastSaveError(), cause);
            EXPECT_EQ(store.LastSaveProblem(), FileWriteErrorText(cause));
            EXPECT_EQ(store.ToRegText().toStdString(), before.toStdString());
            EXPECT_EQ(store.Value(kKey, QStringLiteral("Old"))->data, QByteArray("1"));
            EXPECT_FALSE(store.Value(kKey, QStringLiteral("New")));
            EXPECT_FALSE(store.KeyExists(child));
            EXPECT_TRUE(store.Value(kKey, QStringLiteral("Gone")));
        }
        ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("Later"), Sz("4")));
        EXPECT_EQ(store.LastSaveError(), FileWriteError::None);
        EXPECT_EQ(store.LastSaveProblem(), QString());
        store.Reload();
        EXPECT_EQ(store.Value(kKey, QStringLiteral("Old"))->data, QByteArray("1"));
        EXPECT_FALSE(store.Value(kKey, QStringLiteral("New")));
        EXPECT_FALSE(store.KeyExists(child));
        EXPECT_TRUE(store.Value(kKey, QStringLiteral("Gone")));
        EXPECT_EQ(store.Value(kKey, QStringLiteral("Later"))->data, QByteArray("4"));
    }
}

// On a disk that takes only part of the new file (a file size limit, a full tmpfs) the change
// is refused and undone, the file keeps every byte, and a reload reads the old value.
class RegistryOnARefusingDisk : public RegistryStoreTest, public ::testing::WithParamInterface<DiskFault::Kind>
{
};

TEST_P(RegistryOnARefusingDisk, AChangeIsRefusedAndTheFileKeepsItsBytes)
{
    ASSERT_TRUE(store.CreateKey(kKey));
    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("Notes"), Sz(QByteArray(6000, 'n'))));  // past the room
    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("LastGroup"), Sz("3")));
    const QByteArray before = *ReadFileBytes(path);
    DISK_FAULT_RUN(report, GetParam(), dir.path(), 4096, [&] {
        QVariantMap out;
        out[QStringLiteral("stored")] = store.SetValue(kKey, QStringLiteral("LastGroup"), Sz("7"));
        out[QStringLiteral("lastSaveOk")] = store.LastSaveOk();
        out[QStringLiteral("in memory")] = store.Value(kKey, QStringLiteral("LastGroup"))->data;
        out[QStringLiteral("kept")] = ReadFileBytes(path) == before;
        store.Reload();
        out[QStringLiteral("reloaded")] = store.Value(kKey, QStringLiteral("LastGroup"))->data;
        out[QStringLiteral("files")] = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files);
        return out;
    });
    EXPECT_FALSE(report.values[QStringLiteral("stored")].toBool());
    EXPECT_FALSE(report.values[QStringLiteral("lastSaveOk")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("in memory")].toByteArray(), QByteArray("3"));
    EXPECT_TRUE(report.values[QStringLiteral("kept")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("reloaded")].toByteArray(), QByteArray("3"));
    EXPECT_EQ(report.values[QStringLiteral("files")].toStringList(), QStringList{QStringLiteral("registry.reg")});
}

DISK_FAULT_INSTANTIATE(RegistryOnARefusingDisk);

// A file the reader takes may grow when written back (line ends made CR LF, short hex and
// dword forms written in full, a text with a tab written as hex, parent keys added): what
// cannot be kept under the cap is set aside in a copy of the file, the rest is written,
// and the next start reads it again with nothing more set aside.
TEST_F(RegistryStoreTest, AFileJustUnderTheCapIsWrittenBackSoThatItCanBeReadAgain)
{
    constexpr qsizetype cap = RegistryStore::MaxFileBytes;
    const QByteArray head = "REGEDIT4\r\n\r\n[" + kKey.toLatin1() + "]\r\n\"RunOnce\"=\"1\"\r\n\"Thanks\"=\"1\"\r\n\r\n";
    auto random = [] {
        std::mt19937 gen(40);
        QByteArray b(cap - 100, Qt::Uninitialized);
        for (char &c : b)
            c = char(gen());
        return b;
    };
    auto hugeValue = [&] {
        QByteArray b = head + "[" + kKey.toLatin1() + "\\Big]\r\n\"Big\"=\"";
        b += QByteArray((cap - b.size() - 100) / 2 * 2, '\t').replace("\t\t", "\tx");
        return b + "\"\r\n\"Small\"=\"kept\"\r\n";
    };
    auto padded = [&] {
        QByteArray b = head;
        while (b.size() < cap - 100)
            b += "junk line\n";
        return b;
    };
    auto shortForms = [&] {  // nothing but good values, each written back longer
        QByteArray b = head + "[" + kKey.toLatin1() + "\\Blobs]\r\n";
        const QByteArray line = "=hex:" + QByteArray("1,").repeated(32 * 1024) + "1\r\n";
        for (int i = 0; b.size() + line.size() + 10 < cap; ++i)
            b += "\"B" + QByteArray::number(i) + "\"" + line;
        return b;
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool userValuesKept;    // RunOnce and Thanks
        const char *setAside;   // in the note
        const char *goneValue;  // a value left out, under kKey + "\\Big"
    } cases[] = {
        {"random bytes", random(), false, "lines not understood", nullptr},
        {"one huge value", hugeValue(), true, "1 value (\"Big\" in [", "Big"},
        {"valid file padded with junk", padded(), true, "lines not understood", nullptr},
        {"short forms", shortForms(), true, "values (", nullptr},
    };
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.bytes.size(), cap);
        QDir sub(dir.filePath(QStringLiteral("sub")));
        for (const QString &f : sub.entryList(QDir::Files))
            sub.remove(f);
        ASSERT_TRUE(WriteFileAtomic(path, c.bytes));

        store.Open(path);
        EXPECT_EQ(store.LoadProblem(), QString());
        const QString copy = path + QStringLiteral(".damaged-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        EXPECT_EQ(ReadFileBytes(copy), c.bytes) << "the file as it was is kept beside it";
        EXPECT_EQ(store.SetAsideCopy(), copy) << "the start tells the user where";
        ASSERT_FALSE(store.ParseNotes().isEmpty());
        EXPECT_LE(store.ParseNotes().size(), 102) << "malformed lines are summed up, not listed by the million";
        const QString note = store.ParseNotes().last();
        EXPECT_TRUE(note.contains(QDir::toNativeSeparators(copy))) << note.toStdString();
        EXPECT_TRUE(note.contains(QLatin1String(c.setAside))) << note.toStdString();
        const auto written = ReadFileBytes(path, cap);
        ASSERT_TRUE(written) << "what the store wrote is a file it reads";
        EXPECT_TRUE(written->startsWith("REGEDIT4\r\n\r\n"));
        if (c.userValuesKept) {
            EXPECT_EQ(store.Value(kKey, QStringLiteral("RunOnce"))->data, QByteArray("1"));
            EXPECT_EQ(store.Value(kKey, QStringLiteral("Thanks"))->data, QByteArray("1"));
        }
        if (c.goneValue) {
            EXPECT_FALSE(store.Value(kKey + QStringLiteral("\\Big"), QLatin1String(c.goneValue)));
            EXPECT_EQ(store.Value(kKey + QStringLiteral("\\Big"), QStringLiteral("Small"))->data, QByteArray("kept"));
        }

        // The program goes on saving, and starts again on what it wrote.
        ASSERT_TRUE(store.CreateKey(kKey));
        ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("Path"), Sz("/home/u")));
        EXPECT_LE(QFileInfo(path).size(), cap);
        const QByteArray second = *ReadFileBytes(path, cap);
        store.Reload();
        EXPECT_EQ(store.LoadProblem(), QString());
        EXPECT_EQ(store.Value(kKey, QStringLiteral("Path"))->data, QByteArray("/home/u"));
        for (const QString &n : store.ParseNotes())
            EXPECT_FALSE(n.contains(QLatin1String("kept as"))) << n.toStdString();
        EXPECT_EQ(store.SetAsideCopy(), QString());
        EXPECT_EQ(sub.entryList({QStringLiteral("*.damaged-*")}, QDir::Files).size(), 1);
        EXPECT_EQ(ReadFileBytes(path, cap), second) << "a start that changes nothing writes nothing";
    }
}

// Once loaded, a change that would make the file larger than the reader takes is refused
// and undone: the file stays as it was, the store as the file has it.
TEST_F(RegistryStoreTest, AChangeThatWouldPassTheCapIsRefusedAndUndone)
{
    ASSERT_TRUE(store.CreateKey(kKey));
    const QByteArray nearCap(RegistryStore::MaxFileBytes - 1000, 'x');
    ASSERT_TRUE(store.SetValue(kKey, QStringLiteral("Big"), Sz(nearCap)));
    const QByteArray before = *ReadFileBytes(path, RegistryStore::MaxFileBytes);

    EXPECT_FALSE(store.SetValue(kKey, QStringLiteral("More"), Sz(QByteArray(2000, 'y'))));
    EXPECT_FALSE(store.LastSaveOk());
    EXPECT_FALSE(store.Value(kKey, QStringLiteral("More")));
    EXPECT_FALSE(store.SetValue(kKey, QStringLiteral("Big"), Sz(nearCap + QByteArray(2000, 'y'))));
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Big"))->data, nearCap);
    EXPECT_FALSE(store.CreateKey(kKey + QLatin1Char('\\') + QString(1000, QLatin1Char('k'))));
    EXPECT_FALSE(store.KeyExists(kKey + QLatin1Char('\\') + QString(1000, QLatin1Char('k'))));
    EXPECT_EQ(ReadFileBytes(path, RegistryStore::MaxFileBytes), before);

    // What still fits is saved as before.
    EXPECT_TRUE(store.SetValue(kKey, QStringLiteral("Small"), Sz("1")));
    EXPECT_TRUE(store.LastSaveOk());
    store.Reload();
    EXPECT_EQ(store.Value(kKey, QStringLiteral("Small"))->data, QByteArray("1"));
}

// A key line of many levels creates every parent, and each is written as a line of its own:
// a short line can stand for more text than the cap. Nothing then is saved over the file.
TEST_F(RegistryStoreTest, KeysTooDeepToWriteBackLeaveTheFileAsItWas)
{
    QByteArray deep = "REGEDIT4\r\n\r\n[" + kKey.toLatin1();
    for (int i = 0; i < 20000; ++i)
        deep += "\\a";
    deep += "]\r\n\"V\"=\"1\"\r\n";
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    ASSERT_TRUE(WriteFileAtomic(path, deep));
    store.Open(path);
    EXPECT_EQ(store.LoadProblem(), QString());
    EXPECT_TRUE(store.KeyExists(kKey + QStringLiteral("\\a\\A\\a")));
    EXPECT_FALSE(store.CreateKey(kKey + QStringLiteral("\\Other")));
    EXPECT_EQ(ReadFileBytes(path), deep);
    EXPECT_TRUE(store.ParseNotes().last().contains(QLatin1String("not saved over"))) << store.ParseNotes().last().toStdString();
    EXPECT_EQ(store.Value(kKey + QStringLiteral("\\a"), QStringLiteral("V")), std::nullopt);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("sub"))).entryList({QStringLiteral("*.damaged-*")}).size());
}
} // namespace
