// What a write in place cut short leaves, and what becomes of it: put back at the start or
// before the next save where its copy says the write was cut, left where it finished or the
// file was written since; a copy that cannot be put back or judged is the user's at once, under
// a name of its own that nothing reads or removes again; the last save that finished is never
// undone; only the user's own copies are taken, and no name another account holds is taken or
// in the way.
#include "DiskFault.h"
#include "WriterTestSupport.h"

#include "platform/files/AnsiText.h"
#include "platform/files/CutWriteNote.h"
#include "platform/files/FileReplace.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kOther = 65534;
const ProgramFiles kSet{{QStringLiteral("Set0.dat")}, {}};

// The copies of old bytes a write in place of Set0.dat keeps beside it, hidden.
QStringList KeptCopies(const QString &folder)
{
    return Entries(folder).filter(QRegularExpression(QStringLiteral("^\\.Set0\\.dat\\.brixold-[A-Za-z0-9]{6}$")));
}

// What is kept for the user beside Set0.dat, under names of its own.
QStringList KeptForTheUser(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("Set0.dat.damaged-*")}, QDir::Files, QDir::Name);
}

QString Today(const QString &file)
{
    return DamagedCopyPath(file, QDate::currentDate());
}

// A path's last name: a folder the start walks to is named as the system holds it.
QString NameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

struct stat StatusOf(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool SameInode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Set0.dat in `folder` holding `bytes`, with a second name: every save of it is written in place.
QString LinkedSet(const QString &folder, const QByteArray &bytes)
{
    const QString set = folder + QStringLiteral("/Set0.dat");
    if (!MadeByHand(set, bytes)
        || ::link(QFile::encodeName(set).constData(), QFile::encodeName(set + QStringLiteral(".bak")).constData()) != 0)
        return QString();
    return set;
}

// A copy named as the writer names one kept for `file` in `folder`, holding `bytes`, owned by
// `uid` where that is given (root only may).
QString PlantCopy(const QString &folder, const QString &file, const QString &letters, const QByteArray &bytes,
                  uid_t uid = uid_t(-1))
{
    const QString copy = folder + QStringLiteral("/.") + file + QStringLiteral(".brixold-") + letters;
    if (!MadeByHand(copy, bytes))
        return QString();
    if (uid != uid_t(-1) && ::chown(QFile::encodeName(copy).constData(), uid, uid) != 0)
        return QString();
    return copy;
}

// A copy as a write of `bytes` over `old` keeps it: the old bytes, then its note.
QString PlantNotedCopy(const QString &folder, const QString &file, const QString &letters, const QByteArray &old,
                       const QByteArray &bytes)
{
    return PlantCopy(folder, file, letters, old + NoteOfWrite(old, bytes));
}

// The file as a write of `bytes` over `old` leaves it when stopped after `written` bytes.
QByteArray CutAt(const QByteArray &old, const QByteArray &bytes, qsizetype written)
{
    QByteArray file = old;
    if (file.size() < written)
        file.resize(written);
    file.replace(0, written, bytes.left(written));
    return file;
}

// A save of `path` in a child whose disk fails once the file itself is to change: `fail` puts
// the fault in place. Reports whether it was written, its cause and the cause's words.
QVariantMap SaveOnAFailingDisk(const QString &path, const QByteArray &bytes, const std::function<void()> &fail)
{
    // The limit is the fault where the disk fails so; its signal is caught, as the program catches it.
    const DiskFault::Setup caught = [](bool &refused) { return DiskFault::LimitFileSize(qint64(1) << 30, refused); };
    const DiskFault::Report report = DiskFault::RunInChild({caught}, [&] {
        bool failing = false;
        SetReplaceFileProbe([&](const QByteArray &file) {
            if (!failing && !file.contains(".brixnew-") && !file.contains(".brixold-")) {
                failing = true;
                fail();
            }
        });
        FileWriteError error = FileWriteError::None;
        const bool written = WriteFileAtomic(path, bytes, &error);
        return QVariantMap{{QStringLiteral("written"), written},
                           {QStringLiteral("error"), int(error)},
                           {QStringLiteral("text"), FileWriteErrorText(error, path)}};
    });
    QVariantMap out = report.values;
    out[QStringLiteral("problem")] = report.ran ? QString() : report.problem;
    return out;
}

// Once the file itself is to change, the disk takes no more than 100 bytes of any file.
void LimitTo100Bytes()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void FailEveryFlush()
{
    bool refused = false;
    DiskFault::FailFlushes(refused);
}

// What the user was given stays so: a save of the file goes through, a start says nothing, and
// the copy is still there, the same file holding the same bytes.
void ExpectItStaysTheUsers(const QString &folder, const QString &kept, const QByteArray &bytes)
{
    const struct stat before = StatusOf(kept);
    QList<CutWrite> said;
    SetCutWriteNotice([&said](const CutWrite &cut) { said << cut; });
    const QString set = folder + QStringLiteral("/Set0.dat");
    EXPECT_TRUE(WriteFileAtomic(set, "a later save"));
    said << PutBackCutWrites(folder, kSet);
    SetCutWriteNotice({});
    EXPECT_TRUE(said.isEmpty()) << said.value(0).file.toStdString();
    EXPECT_EQ(ReadFileBytes(set), QByteArray("a later save"));
    EXPECT_EQ(ReadFileBytes(kept), bytes);
    EXPECT_TRUE(SameInode(StatusOf(kept), before));
    EXPECT_EQ(KeptCopies(folder), QStringList());
}

// A write in place killed part way leaves its old bytes beside the file, a copy no sweep of
// leftovers takes, with a note of what the write was to leave. The start puts them back in the
// file (still the same file: its other name shows them), or the next save of that file does
// before it writes, though the run read the folder before the kill; it says so, keeps what the
// cut write left under a name of its own, and the copy goes.
TEST(CutWritePutBack, AWriteInPlaceCutShortIsPutBackAtTheStartOrBeforeTheNextSave)
{
    const QByteArray old = Pattern('o', 900);
    for (const bool atTheStart : {true, false}) {
        SCOPED_TRACE(atTheStart ? "put back at the start" : "put back by the next save");
        QTemporaryDir dir;
        const QString path = LinkedSet(dir.path(), "before this run");
        ASSERT_FALSE(path.isEmpty());
        const QString other = path + QStringLiteral(".bak");
        ASSERT_TRUE(WriteFileAtomic(path, old));  // this run's save: the folder is read
        ASSERT_TRUE(KillASavePartWay(path));
        const QStringList kept = KeptCopies(dir.path());
        ASSERT_EQ(kept.size(), 1) << Entries(dir.path()).join(QLatin1Char(' ')).toStdString();
        const QByteArray copy = ReadFileBytes(dir.filePath(kept.first())).value_or(QByteArray());
        EXPECT_TRUE(copy.startsWith(old) && copy.size() > old.size()) << "no note";
        EXPECT_NE(ReadFileBytes(path), old) << "the write was not cut";
        RemoveSaveLeftovers(dir.path(), kSet);
        EXPECT_EQ(KeptCopies(dir.path()), kept);
        const std::optional<QByteArray> cut = ReadFileBytes(path);

        QList<CutWrite> said;
        if (atTheStart) {
            said = PutBackCutWrites(dir.path(), kSet);
            EXPECT_EQ(ReadFileBytes(path), old);
            EXPECT_EQ(ReadFileBytes(other), old) << "not the same file";
        } else {
            SetCutWriteNotice([&said](const CutWrite &cut) { said << cut; });
            EXPECT_TRUE(WriteFileAtomic(path, "the next save"));
            SetCutWriteNotice({});
            EXPECT_EQ(ReadFileBytes(other), QByteArray("the next save"));
        }
        EXPECT_EQ(KeptCopies(dir.path()), QStringList());
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(QFileInfo(said[0].file).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
        EXPECT_EQ(said[0].error, FileWriteError::None);
        EXPECT_FALSE(said[0].unsure);
        EXPECT_EQ(said[0].copy, QString());
        EXPECT_EQ(NameOf(said[0].aside), NameOf(Today(path)));
        EXPECT_EQ(ReadFileBytes(said[0].aside), cut) << "what the cut write left is not kept";
        ExpectItStaysTheUsers(dir.path(), said[0].aside, *cut);
    }
}

// A copy whose writer still holds it is a write under way, not one cut short: neither the
// start nor another save puts it back.
TEST(CutWritePutBack, ACopyAWriterHoldsIsNotPutBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LayOut.dat"));
    const QByteArray old = "before the write", bytes = "the write under way";
    ASSERT_TRUE(MadeByHand(path, CutAt(old, bytes, 6)));
    const QString copy = PlantNotedCopy(dir.path(), QStringLiteral("LayOut.dat"), QStringLiteral("Ab3dE9"), old, bytes);
    const int held = ::open(QFile::encodeName(copy).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const ProgramFiles ours{{QStringLiteral("LayOut.dat")}, {}};
    EXPECT_TRUE(PutBackCutWrites(dir.path(), ours).isEmpty());
    EXPECT_EQ(ReadFileBytes(path), CutAt(old, bytes, 6));
    ::close(held);
    EXPECT_EQ(PutBackCutWrites(dir.path(), ours).size(), 1);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// A save whose disk fails part way (every flush answers EIO) and cannot write the old bytes A
// back hands their copy to the user at once; the next save, C, finishes; a save D is killed
// part way. The next start puts C back, the last save that finished, never A; without the kill
// it changes nothing. The copy of A stays the user's through every later save and start.
TEST(CutWritePutBack, TheLastSaveThatFinishedIsNeverUndone)
{
    const QByteArray a = Pattern('a', 900), b = Pattern('b', 5000), c = Pattern('c', 2000);
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "save D killed part way" : "no save after C");
        QTemporaryDir dir;
        const QString path = LinkedSet(dir.path(), a);
        ASSERT_FALSE(path.isEmpty());
        const QVariantMap failed = SaveOnAFailingDisk(path, b, FailEveryFlush);
        ASSERT_EQ(failed[QStringLiteral("problem")].toString(), QString());
        EXPECT_FALSE(failed[QStringLiteral("written")].toBool());
        EXPECT_EQ(failed[QStringLiteral("error")].toInt(), int(FileWriteError::CopyKeptAside));
        const QStringList given = KeptForTheUser(dir.path());
        ASSERT_EQ(given, QStringList{QFileInfo(Today(path)).fileName()});
        EXPECT_EQ(ReadFileBytes(Today(path)), a);
        EXPECT_TRUE(failed[QStringLiteral("text")].toString().endsWith(QStringLiteral("kept as ") + Today(path)))
            << failed[QStringLiteral("text")].toString().toStdString();
        EXPECT_EQ(KeptCopies(dir.path()), QStringList());

        QList<CutWrite> said;
        SetCutWriteNotice([&said](const CutWrite &cut) { said << cut; });
        EXPECT_TRUE(WriteFileAtomic(path, c));
        SetCutWriteNotice({});
        EXPECT_TRUE(said.isEmpty());
        if (killed) {
            ASSERT_TRUE(KillASavePartWay(path));
        }
        said = PutBackCutWrites(dir.path(), kSet);
        EXPECT_EQ(ReadFileBytes(path), c);
        EXPECT_EQ(ReadFileBytes(path + QStringLiteral(".bak")), c);
        EXPECT_EQ(ReadFileBytes(Today(path)), a);
        ASSERT_EQ(said.size(), killed ? 1 : 0);
        if (killed) {
            EXPECT_EQ(said[0].error, FileWriteError::None);
            EXPECT_EQ(NameOf(said[0].aside), NameOf(DamagedCopyPath(path, QDate::currentDate(), 2)));
        }
        EXPECT_TRUE(PutBackCutWrites(dir.path(), kSet).isEmpty()) << "said again";
        ExpectItStaysTheUsers(dir.path(), Today(path), a);
    }
}

// Runs `work` as the account the files are another's for: root gives the folder's files to
// that account and runs it as that account; any other account runs it as itself.
DiskFault::Report AsTheFilesOwner(const QString &folder, const std::function<QVariantMap()> &work)
{
    if (::geteuid() != 0) {
        DiskFault::Report report;
        report.values = work();
        report.ran = true;
        return report;
    }
    for (const QString &name : Entries(folder) + QStringList{QStringLiteral(".")})
        ::lchown(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), kOther, kOther);
    return DiskFault::RunInChild({[](bool &refused) { return DiskFault::BecomeUser(kOther, kOther, refused); }}, work);
}

QVariantMap ToMap(const QList<CutWrite> &said)
{
    QVariantList list;
    for (const CutWrite &cut : said)
        list << QVariantMap{{QStringLiteral("copy"), cut.copy},     {QStringLiteral("aside"), cut.aside},
                            {QStringLiteral("error"), int(cut.error)}, {QStringLiteral("unsure"), cut.unsure},
                            {QStringLiteral("unread"), cut.unread}};
    return {{QStringLiteral("said"), list}};
}

// A copy of old bytes that could not go back, for each cause that keeps them out (the save's
// own put-back refused by the disk's limit or by a failing disk; the start's, where what the
// file holds cannot be kept aside first, where the file cannot be read, where the copy cannot
// be read): it is the user's at once, under the first free name of the day, and said with it;
// no hidden copy stays. A later save of the file and a later start leave it as it is.
TEST(CutWritePutBack, ACopyThatCannotGoBackIsTheUsersAndStaysSo)
{
    const QByteArray old = Pattern('o', 900);
    const struct
    {
        const char *what;
        bool atTheStart;  // else the save's own put-back
        std::function<void()> fail;       // the save's disk, once the file is to change
        std::function<void(const QString &folder, const QString &copy)> before;  // the start's
        bool limited;     // the start runs with a file size limit below what the file holds
        FileWriteError error;
        bool unread;
    } cases[] = {
        {"the save's disk takes 100 bytes", false, LimitTo100Bytes, {}, false, FileWriteError::CopyKeptAside, false},
        {"the save's disk fails every flush", false, FailEveryFlush, {}, false, FileWriteError::CopyKeptAside, false},
        {"the start cannot keep what the file holds aside", true, {}, {}, true, FileWriteError::TooLarge, false},
        {"the start cannot read the file", true, {},
         [](const QString &folder, const QString &) {
             ::chmod(QFile::encodeName(folder + QStringLiteral("/Set0.dat")).constData(), 0200);
         },
         false, FileWriteError::None, true},
        {"the start cannot read the copy", true, {},
         [](const QString &, const QString &copy) { ::chmod(QFile::encodeName(copy).constData(), 0200); }, false,
         FileWriteError::None, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = LinkedSet(dir.path(), old);
        ASSERT_FALSE(path.isEmpty());
        if (!c.atTheStart) {
            const QVariantMap failed = SaveOnAFailingDisk(path, Pattern('n', 5000), c.fail);
            ASSERT_EQ(failed[QStringLiteral("problem")].toString(), QString());
            EXPECT_FALSE(failed[QStringLiteral("written")].toBool());
            EXPECT_EQ(failed[QStringLiteral("error")].toInt(), int(c.error));
            EXPECT_EQ(failed[QStringLiteral("text")].toString(),
                      QStringLiteral("the write stopped part way and the file could not be put back as it was; what it "
                                     "held is kept as ")
                          + Today(path));
        } else {
            ASSERT_TRUE(KillASavePartWay(path));
            const QStringList kept = KeptCopies(dir.path());
            ASSERT_EQ(kept.size(), 1);
            const std::optional<QByteArray> cut = ReadFileBytes(path);
            if (c.before)
                c.before(dir.path(), dir.filePath(kept.first()));
            const auto start = [&] { return ToMap(PutBackCutWrites(dir.path(), kSet)); };
            const DiskFault::Report report =
                c.limited ? DiskFault::RunInChild({[](bool &refused) { return DiskFault::LimitFileSize(4096, refused); }},
                                                  start)
                          : AsTheFilesOwner(dir.path(), start);
            ASSERT_TRUE(report.ran) << report.problem.toStdString();
            const QVariantList said = report.values[QStringLiteral("said")].toList();
            ASSERT_EQ(said.size(), 1);
            const QVariantMap one = said[0].toMap();
            EXPECT_EQ(NameOf(one[QStringLiteral("copy")].toString()), NameOf(Today(path)));
            EXPECT_EQ(one[QStringLiteral("aside")].toString(), QString());
            EXPECT_EQ(one[QStringLiteral("error")].toInt(), int(c.error));
            EXPECT_EQ(one[QStringLiteral("unread")].toBool(), c.unread);
            ::chmod(QFile::encodeName(path).constData(), 0600);
            ::chmod(QFile::encodeName(Today(path)).constData(), 0600);
            EXPECT_EQ(ReadFileBytes(path), cut) << "the file was changed";
        }
        EXPECT_EQ(KeptForTheUser(dir.path()), QStringList{QFileInfo(Today(path)).fileName()});
        EXPECT_EQ(KeptCopies(dir.path()), QStringList());
        // An unread copy keeps its note: nothing of it could be read to take it off.
        const QByteArray given = ReadFileBytes(Today(path)).value_or(QByteArray());
        EXPECT_TRUE(c.unread ? given.startsWith(old) : given == old);
        ExpectItStaysTheUsers(dir.path(), Today(path), given);
    }
}

// A copy without a note, as an earlier version of the program left it, cannot tell a save cut
// short from one that finished, and is never put back: it goes without a word where the file
// holds its bytes; else the file is left as it is and the copy is the user's, said as a save that
// may have been cut short. A shorter file is no proof: an earlier version also left such a copy
// where a save failed, and said the old bytes were kept there. So is a copy longer than the writer makes (a
// copy without a note is read to 64 MB and no further), and the note-less copy below a cut
// write of this version: the start puts back what the last save left, never the older bytes.
TEST(CutWritePutBack, ACopyAnEarlierVersionLeftNeverUndoesASaveThatMayHaveFinished)
{
    const QByteArray old = Pattern('o', 900), whole = Pattern('n', 5000);
    const struct
    {
        const char *what;
        std::optional<QByteArray> file;  // what the file holds; none: it is gone
        QByteArray copy;
        bool handed;
    } cases[] = {
        {"the file holds the copy's bytes", old, old, false},
        {"the file is shorter", Pattern('n', 300), old, true},
        {"a whole file longer than the copy", whole, old, true},
        {"new bytes over the head of the old ones", CutAt(old, whole, 200), old, true},
        {"the file is gone", std::nullopt, old, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Set0.dat"));
        if (c.file) {
            ASSERT_TRUE(MadeByHand(path, *c.file));
        }
        PlantCopy(dir.path(), QStringLiteral("Set0.dat"), QStringLiteral("EARLY0"), c.copy);
        const QList<CutWrite> said = PutBackCutWrites(dir.path(), kSet);
        EXPECT_EQ(ReadFileBytes(path), c.file);
        EXPECT_EQ(KeptCopies(dir.path()), QStringList());
        ASSERT_EQ(said.size(), c.handed ? 1 : 0);
        if (!c.handed)
            continue;
        EXPECT_TRUE(said[0].unsure);
        EXPECT_EQ(said[0].error, FileWriteError::None);
        EXPECT_EQ(NameOf(said[0].copy), NameOf(Today(path)));
        EXPECT_EQ(ReadFileBytes(said[0].copy), c.copy);
        if (c.file) {
            ExpectItStaysTheUsers(dir.path(), said[0].copy, c.copy);
        }
    }

    // Beneath a write of this version cut short.
    {
        QTemporaryDir dir;
        const QString path = LinkedSet(dir.path(), Pattern('x', 700));
        ASSERT_FALSE(path.isEmpty());
        // Planted after the kill: the killed save would have handed it to the user before it wrote.
        ASSERT_TRUE(KillASavePartWay(path));
        const QString earlier = PlantCopy(dir.path(), QStringLiteral("Set0.dat"), QStringLiteral("EARLY0"), "before both");
        const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(earlier).constData(), past, 0), 0);
        const QList<CutWrite> said = PutBackCutWrites(dir.path(), kSet);
        EXPECT_EQ(ReadFileBytes(path), Pattern('x', 700));
        ASSERT_EQ(said.size(), 2);
        EXPECT_FALSE(said[0].unsure);
        EXPECT_EQ(said[0].error, FileWriteError::None);
        EXPECT_TRUE(said[1].unsure);
        EXPECT_EQ(ReadFileBytes(said[1].copy), QByteArray("before both"));
        EXPECT_EQ(KeptCopies(dir.path()), QStringList());
    }

    // 64 MB without a note is read and judged; one byte more is not read.
    for (const qint64 size : {kMaxCopiedBytes, kMaxCopiedBytes + 1}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Set0.dat"));
        ASSERT_TRUE(MadeByHand(path, QByteArray()));
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(kMaxCopiedBytes)), 0);
        const QString copy = PlantCopy(dir.path(), QStringLiteral("Set0.dat"), QStringLiteral("ZEROES"), QByteArray());
        ASSERT_EQ(::truncate(QFile::encodeName(copy).constData(), off_t(size)), 0);
        const QList<CutWrite> said = PutBackCutWrites(dir.path(), kSet);
        EXPECT_EQ(QFileInfo(path).size(), kMaxCopiedBytes);
        EXPECT_FALSE(QFileInfo::exists(copy));
        ASSERT_EQ(said.size(), size > kMaxCopiedBytes ? 1 : 0);
        if (said.isEmpty())
            continue;
        EXPECT_TRUE(said[0].unsure);
        EXPECT_EQ(said[0].error, FileWriteError::TooLargeToPutBack);
        EXPECT_EQ(QFileInfo(said[0].copy).size(), size);
    }
}

// A write in place killed once the file held every new byte (before its copy went), or a file
// written since by other means (a backup put back, an editor): the file stays as it is, and the
// copy goes without a word, at the start and before a save alike. A file that holds the old
// bytes again was never changed: nothing to say either.
TEST(CutWritePutBack, AFinishedSaveOrAFileWrittenSinceIsLeftAsItIs)
{
    const QByteArray old = Pattern('o', 900);
    const QByteArray saved = Pattern('n', 1024 * 1024);  // what KillASavePartWay saves
    const struct
    {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"the save finished", saved},
        {"the old bytes", old},
        {"put back from a backup", Pattern('b', 900)},
        {"written by an editor", QByteArray("a portfolio of my own\n")},
    };
    for (const auto &c : cases) {
        for (const bool atTheStart : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (atTheStart ? ", at the start" : ", before a save"));
            QTemporaryDir dir;
            const QString path = LinkedSet(dir.path(), old);
            ASSERT_FALSE(path.isEmpty());
            ASSERT_TRUE(KillASavePartWay(path));
            ASSERT_EQ(KeptCopies(dir.path()).size(), 1);
            ASSERT_TRUE(MadeByHand(path, c.file));  // as the write, or the user, left it
            QList<CutWrite> said;
            if (atTheStart) {
                said = PutBackCutWrites(dir.path(), kSet);
                EXPECT_EQ(ReadFileBytes(path), c.file);
            } else {
                SetCutWriteNotice([&said](const CutWrite &cut) { said << cut; });
                EXPECT_TRUE(WriteFileAtomic(path, "the next save"));
                SetCutWriteNotice({});
            }
            EXPECT_TRUE(said.isEmpty());
            EXPECT_EQ(KeptCopies(dir.path()), QStringList());
            EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("Set0.dat"), QStringLiteral("Set0.dat.bak")}));
        }
    }
}

// A file of a folder that everyone may write, its sticky bit set (/tmp), where any account may
// put a file of the copies' names beside the user's: another account's copy is never put back
// nor made the file where it is missing, and is said at no start; a lock another account holds
// on one, or one as long as a disk (sparse), stops no put-back of the user's own copy, which
// goes on as it would alone. The user's own copies are all taken: one as long as a disk is not
// read, and one a backup gave a second name is judged by its note, or handed to the user where
// it has none; each is said, never passed over.
TEST(CutWritePutBack, OnlyTheUsersOwnCopyIsPutBack)
{
    const bool root = ::geteuid() == 0;
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const ProgramFiles ours{{QStringLiteral("Portfolio.dat"), QStringLiteral("Set0.dat")}, {}};
    const QString portfolio = shared + QStringLiteral("/Portfolio.dat");
    ASSERT_TRUE(MadeByHand(portfolio, "the user's portfolio"));
    QList<CutWrite> said;
    SetCutWriteNotice([&said](const CutWrite &cut) { said << cut; });
    const auto silent = qScopeGuard([] { SetCutWriteNotice({}); });

    if (root) {
        const QString planted = PlantCopy(shared, QStringLiteral("Portfolio.dat"), QStringLiteral("AAAAAA"), "planted", kOther);
        ASSERT_FALSE(planted.isEmpty());
        for (int start = 1; start <= 2; ++start) {
            EXPECT_TRUE(PutBackCutWrites(shared, ours).isEmpty()) << "start " << start;
            EXPECT_EQ(ReadFileBytes(portfolio), QByteArray("the user's portfolio"));
        }
        // Before a save: the save goes on over the user's own bytes, and fails over them alone.
        EXPECT_TRUE(WriteFileAtomic(portfolio, "saved"));
        EXPECT_EQ(ReadFileBytes(portfolio), QByteArray("saved"));
        EXPECT_TRUE(said.isEmpty());
        ASSERT_TRUE(QFile::remove(portfolio));
        EXPECT_TRUE(PutBackCutWrites(shared, ours).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(portfolio)) << "another account's copy made the file";
        EXPECT_TRUE(QFileInfo::exists(planted));
    } else {
        std::cout << "[  SKIPPED ] rows of another account's copy: only root may give a file to another account"
                  << std::endl;
    }

    // The user's own write in place of a set, cut short, beside another account's copies of it.
    const QByteArray old = Pattern('o', 900);
    const QString set = LinkedSet(shared, old);
    ASSERT_FALSE(set.isEmpty());
    ASSERT_TRUE(KillASavePartWay(set));
    const std::optional<QByteArray> cut = ReadFileBytes(set);
    QStringList planted;
    int held = -1;
    if (root) {
        planted << PlantCopy(shared, QStringLiteral("Set0.dat"), QStringLiteral("000000"), "locked", kOther)
                << PlantCopy(shared, QStringLiteral("Set0.dat"), QStringLiteral("zzzzzz"), QByteArray(), kOther);
        ASSERT_FALSE(planted.contains(QString()));
        held = ::open(QFile::encodeName(planted[0]).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        ASSERT_EQ(::truncate(QFile::encodeName(planted[1]).constData(), off_t(64) << 30), 0);
    }
    const auto release = qScopeGuard([held] {
        if (held >= 0)
            ::close(held);
    });
    said = PutBackCutWrites(shared, ours);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].error, FileWriteError::None);
    EXPECT_EQ(ReadFileBytes(set), old);
    EXPECT_EQ(ReadFileBytes(set + QStringLiteral(".bak")), old) << "not the same file";
    EXPECT_EQ(ReadFileBytes(said[0].aside), cut);
    const QStringList theirs = planted.isEmpty() ? QStringList()
                                                 : QStringList{QStringLiteral(".Set0.dat.brixold-000000"),
                                                               QStringLiteral(".Set0.dat.brixold-zzzzzz")};
    EXPECT_EQ(KeptCopies(shared), theirs);
    EXPECT_TRUE(PutBackCutWrites(shared, ours).isEmpty()) << "said again";

    // The user's own copy, as long as a disk: never read, said by its cause, and the user's.
    const QString huge = PlantCopy(shared, QStringLiteral("Set0.dat"), QStringLiteral("HUGE00"), QByteArray());
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), off_t(64) << 30), 0);
    said = PutBackCutWrites(shared, ours);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].unsure);
    EXPECT_EQ(said[0].error, FileWriteError::TooLargeToPutBack);
    EXPECT_EQ(QFileInfo(said[0].copy).size(), qint64(64) << 30);
    EXPECT_FALSE(QFileInfo::exists(huge));
    EXPECT_EQ(ReadFileBytes(set), old);
    ::unlink(QFile::encodeName(said[0].copy).constData());

    // Copies of the user's a backup gave a second name: the one with a note is judged by it and
    // put back; the one without is the user's; the backup keeps its names.
    const QString backup = dir.filePath(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkdir(backup));
    const QByteArray bytes = Pattern('n', 2000);
    ASSERT_TRUE(MadeByHand(set, CutAt(old, bytes, 300)));
    const QString noted = PlantNotedCopy(shared, QStringLiteral("Set0.dat"), QStringLiteral("NOTED0"), old, bytes);
    const QString plain = PlantCopy(shared, QStringLiteral("Set0.dat"), QStringLiteral("PLAIN0"), "other bytes");
    for (const QString &copy : {noted, plain})
        ASSERT_EQ(::link(QFile::encodeName(copy).constData(),
                         QFile::encodeName(backup + QLatin1Char('/') + QFileInfo(copy).fileName()).constData()),
                  0);
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(plain).constData(), past, 0), 0);
    said = PutBackCutWrites(shared, ours);
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0].error, FileWriteError::None);
    EXPECT_FALSE(said[0].unsure);
    EXPECT_EQ(ReadFileBytes(set), old);
    EXPECT_TRUE(said[1].unsure);
    EXPECT_EQ(ReadFileBytes(said[1].copy), QByteArray("other bytes"));
    EXPECT_EQ(KeptCopies(shared), theirs);
    EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A shared folder where another account holds the day's names for what is kept beside the
// user's set ("-1" holding the very bytes that are to be kept, "-2" to "-99" other bytes, a pipe
// and a link among them): none is taken, opened or changed, and nothing waits on them. What a
// put-back keeps aside, a damaged file's copy and the old bytes a failed save hands over go
// under names of their own past those.
TEST(CutWritePutBack, NoNameAnotherAccountHoldsIsTakenOrInTheWay)
{
    const bool root = ::geteuid() == 0;
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QByteArray old = Pattern('o', 900);
    const QString set = LinkedSet(shared, old);
    ASSERT_FALSE(set.isEmpty());
    ASSERT_TRUE(KillASavePartWay(set));
    const QByteArray cut = ReadFileBytes(set).value_or(QByteArray());

    QStringList held;
    const QDate today = QDate::currentDate();
    for (int n = 1; n <= 99; ++n) {
        const QString name = DamagedCopyPath(set, today, n);
        held << QFileInfo(name).fileName();
        if (n == 50) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0666), 0);
        } else if (n == 60) {
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), name));
        } else {
            ASSERT_TRUE(MadeByHand(name, n == 1 ? cut : n == 2 ? old : QByteArray("another account's")));
        }
        if (root) {
            ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), kOther, kOther), 0);
        }
    }
    if (!root)
        std::cout << "[  SKIPPED ] the names as another account's: only root may give a file to another account; "
                     "they are this account's own"
                  << std::endl;
    std::vector<struct stat> before;
    for (const QString &name : held)
        before.push_back(StatusOf(shared + QLatin1Char('/') + name));
    const auto untouched = [&] {
        for (qsizetype i = 0; i < held.size(); ++i) {
            SCOPED_TRACE(held[i].toStdString());
            const QString path = shared + QLatin1Char('/') + held[i];
            const struct stat now = StatusOf(path);
            EXPECT_TRUE(SameInode(now, before[size_t(i)]));
            EXPECT_EQ(now.st_mtim.tv_nsec, before[size_t(i)].st_mtim.tv_nsec);
            EXPECT_EQ(now.st_size, before[size_t(i)].st_size);
        }
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));
    };
    const auto mine = [&](const QString &path) {
        const QString name = QFileInfo(path).fileName();
        EXPECT_FALSE(held.contains(name)) << name.toStdString();
        EXPECT_TRUE(name.contains(QRegularExpression(QStringLiteral("^Set0\\.dat\\.damaged-[0-9]{8}-[0-9]{3,}$"))))
            << name.toStdString();
        EXPECT_EQ(StatusOf(path).st_uid, ::geteuid());
    };

    const QList<CutWrite> said = PutBackCutWrites(shared, kSet);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].error, FileWriteError::None);
    EXPECT_EQ(ReadFileBytes(set), old);
    mine(said[0].aside);
    EXPECT_EQ(ReadFileBytes(said[0].aside), cut);
    untouched();

    QString kept;
    FileWriteError error = FileWriteError::None;
    ASSERT_TRUE(KeepCopyAside(set, &kept, &error)) << FileWriteErrorText(error).toStdString();
    mine(kept);
    EXPECT_EQ(ReadFileBytes(kept), old);
    QString again;
    ASSERT_TRUE(KeepCopyAside(set, &again));
    EXPECT_EQ(again, kept) << "the same bytes kept twice in a run";
    untouched();

    const QVariantMap failed = SaveOnAFailingDisk(set, Pattern('n', 5000), LimitTo100Bytes);
    ASSERT_EQ(failed[QStringLiteral("problem")].toString(), QString());
    EXPECT_EQ(failed[QStringLiteral("error")].toInt(), int(FileWriteError::CopyKeptAside));
    const QString text = failed[QStringLiteral("text")].toString();
    const QString handed = text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1);
    mine(handed);
    EXPECT_EQ(ReadFileBytes(handed), old);
    EXPECT_EQ(KeptCopies(shared), QStringList());
    untouched();
}

} // namespace
