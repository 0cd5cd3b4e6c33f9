// The gathering of a long piece of work's refused saves: only the work's own, only files
// whose last save failed, each with its last cause and whether it was there before.
#include "core/ErrorLog.h"
#include "core/FileNotSaved.h"
#include "CoreTestEnv.h"
#include "platform/files/AnsiText.h"
#include "platform/MsgBox.h"

#include <QDir>
#include <QFile>

namespace {

class FileNotSavedTest : public CoreTestEnv
{
protected:
    void SetUp() override
    {
        CoreTestEnv::SetUp();
        ASSERT_TRUE(WriteFileAtomic(Path("Set0.dat"), QByteArray("old")));
        ASSERT_TRUE(WriteFileAtomic(Path("Portfolio.dat"), QByteArray("old")));
    }
    QString Path(const char* name) const { return home.filePath(QString::fromLatin1(name)); }
};

// What a step does to the file named; ReadAgain: what showed it was read again from a file.
enum class Step { Refused, Saved, LoggedOnly, ReadAgain };

QStringList Described(const QList<FileNotSavedEntry>& files, const QString& home)
{
    QStringList out;
    for (const FileNotSavedEntry& file : files)
        out << QStringLiteral("%1 %2%3%4")
                   .arg(QDir(home).relativeFilePath(file.path), FileWriteErrorText(file.error),
                        file.existed ? QStringLiteral(" existed") : QString(),
                        file.shown ? QStringLiteral(" shown") : QString());
    return out;
}

TEST_F(FileNotSavedTest, OnlyTheWorksFilesWhoseLastSaveFailedAreNamed)
{
    using E = FileWriteError;
    const QString full = FileWriteErrorText(E::DiskFull), large = FileWriteErrorText(E::TooLarge);
    struct Event
    {
        Step step;
        const char* file;
        E error = E::DiskFull;
        bool shown = false;
    };
    const struct
    {
        const char* what;
        QList<Event> events;
        QStringList named;
    } cases[] = {
        {"a refusal, with its cause", {{Step::Refused, "Set0.dat", E::DiskFull, true}},
         {QStringLiteral("Set0.dat %1 existed shown").arg(full)}},
        {"the last refusal's cause and what it left",
         {{Step::Refused, "Set0.dat", E::DiskFull, true}, {Step::Refused, "Set0.dat", E::TooLarge, false}},
         {QStringLiteral("Set0.dat %1 existed").arg(large)}},
        {"saved after its refusal", {{Step::Refused, "Set0.dat"}, {Step::Saved, "Set0.dat"}}, {}},
        {"saved many times after its first refusal",
         {{Step::Refused, "Portfolio.dat"}, {Step::Saved, "Portfolio.dat"}, {Step::Saved, "Portfolio.dat"}}, {}},
        {"refused again after a save",
         {{Step::Refused, "Set0.dat"}, {Step::Saved, "Set0.dat"}, {Step::Refused, "Set0.dat", E::TooLarge}},
         {QStringLiteral("Set0.dat %1 existed").arg(large)}},
        {"another file's save", {{Step::Refused, "Set0.dat"}, {Step::Saved, "Portfolio.dat"}},
         {QStringLiteral("Set0.dat %1 existed").arg(full)}},
        {"saved under another spelling of its name", {{Step::Refused, "sub/../Set0.dat"}, {Step::Saved, "Set0.dat"}},
         {}},
        {"a file that was not there", {{Step::Refused, "News/ACME.txt"}},
         {QStringLiteral("News/ACME.txt %1").arg(full)}},
        {"in the order of the first refusal",
         {{Step::Refused, "Set0.dat"}, {Step::Refused, "Portfolio.dat"}, {Step::Refused, "Set0.dat"}},
         {QStringLiteral("Set0.dat %1 existed").arg(full), QStringLiteral("Portfolio.dat %1 existed").arg(full)}},
        {"a save of the user's own (an export), said in its own box", {{Step::LoggedOnly, "Quotes.csv"}}, {}},
        {"shown, then read again from its file",
         {{Step::Refused, "Set0.dat", E::DiskFull, true}, {Step::Refused, "Portfolio.dat", E::DiskFull, true},
          {Step::ReadAgain, "sub/../Set0.dat"}},
         {QStringLiteral("Set0.dat %1 existed").arg(full), QStringLiteral("Portfolio.dat %1 existed shown").arg(full)}},
        {"read again, then refused again with its bytes shown",
         {{Step::Refused, "Set0.dat", E::DiskFull, true}, {Step::ReadAgain, "Set0.dat"},
          {Step::Refused, "Set0.dat", E::DiskFull, true}},
         {QStringLiteral("Set0.dat %1 existed shown").arg(full)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilesNotSavedGathering gathering;
        for (const Event& e : c.events) {
            const QString path = Path(e.file);
            if (e.step == Step::Refused) {
                LogFileNotSaved(e.error, path, QStringLiteral("Test"), QStringLiteral("Work"));
                GatherFileNotSaved(path, e.error, e.shown);
            } else if (e.step == Step::Saved) {
                NoteFileSaved(path);
            } else if (e.step == Step::ReadAgain) {
                NoteFileNoLongerShown(path);
            } else {
                LogFileNotSaved(e.error, path, QStringLiteral("Test"), QStringLiteral("User"));
            }
        }
        EXPECT_EQ(Described(gathering.Files(), home.path()), c.named);
    }
}

// The log names each cause with the run-time's number and description for it, and the
// cause in words: no cause goes unsaid under a number that does not fit it.
TEST_F(FileNotSavedTest, TheLogGivesEachCauseItsOwnNumberAndWords)
{
    using E = FileWriteError;
    const struct
    {
        E cause;
        int number;
        const char* description;
    } cases[] = {
        {E::DiskFull, 61, "Disk full"},
        {E::Denied, 70, "Permission denied"},
        {E::FolderNotWritable, 70, "Permission denied"},
        {E::LinkInSharedFolder, 70, "Permission denied"},
        {E::ReadOnlyFileSystem, 70, "Permission denied"},
        {E::Unchangeable, 70, "Permission denied"},
        {E::FolderUnchangeable, 70, "Permission denied"},
        {E::NameTooLong, 52, "Bad file name or number"},
        {E::NotCreatable, 75, "Path/File access error"},
        {E::PathNotFound, 76, "Path not found"},
        {E::LinkLoop, 76, "Path not found"},
        {E::NotAFile, 75, "Path/File access error"},
        {E::NotReadNotSavedOver, 75, "Path/File access error"},
        {E::TooLarge, 75, "Path/File access error"},
        {E::Failed, 75, "Path/File access error"},
        {E::CopyKeptAside, 75, "Path/File access error"},
    };
    const QString path = Path("Set0.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(FileWriteErrorText(c.cause).toStdString());
        QFile::remove(ErrorLogPath());
        LogFileNotSaved(c.cause, path, QStringLiteral("Test"), QStringLiteral("Work"));
        const QString log = ReadAnsiFile(ErrorLogPath());
        EXPECT_TRUE(log.contains(QStringLiteral("Description:   %1: %2 (%3)\r\n")
                                     .arg(QLatin1String(c.description), QDir::toNativeSeparators(path),
                                          FileWriteErrorText(c.cause))))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Number:        %1\r\n").arg(c.number))) << log.toStdString();
    }
}

// The box says what stays as it was only where it did: a write cut part way that could not
// be put back changed the file, and its cause says where the old bytes are.
TEST_F(FileNotSavedTest, TheBoxSaysWhatStaysOnlyWhereItStayed)
{
    const QString path = Path("Portfolio.dat");
    const QString kept = QStringLiteral("The portfolio keeps the transactions it had.");
    for (const FileWriteError cause : {FileWriteError::Denied, FileWriteError::CopyKeptAside}) {
        SCOPED_TRACE(FileWriteErrorText(cause).toStdString());
        MsgBoxScript boxes;
        SayFileNotSaved(path, kept, cause);
        ASSERT_EQ(boxes.Calls().size(), 1);
        const QString said = FileNotSavedSentence(path, cause);
        EXPECT_EQ(boxes.Calls()[0].prompt,
                  cause == FileWriteError::CopyKeptAside ? said : said + QStringLiteral("\r\n") + kept);
    }
}

// Nothing is kept outside a gathering; the innermost gathers, and a save counts for all.
TEST_F(FileNotSavedTest, GatheringsNestAndASaveCountsForEach)
{
    GatherFileNotSaved(Path("Set0.dat"), FileWriteError::DiskFull, false);
    FilesNotSavedGathering outer;
    EXPECT_TRUE(outer.Files().isEmpty()) << "a refusal before the gathering is not its";
    GatherFileNotSaved(Path("Set0.dat"), FileWriteError::DiskFull, false);
    {
        FilesNotSavedGathering inner;
        GatherFileNotSaved(Path("Portfolio.dat"), FileWriteError::DiskFull, false);
        EXPECT_EQ(inner.Files().size(), 1);
        NoteFileSaved(Path("Set0.dat"));
    }
    EXPECT_TRUE(outer.Files().isEmpty()) << "saved while the inner one gathered";
}

} // namespace
