// The one writer: every door's write, on the file the system finds at the end of its path.
#include "platform/files/FileReplace.h"

#include "platform/files/CutWriteNote.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSaveFile>
#include <QTemporaryFile>
#else
#include "platform/files/FileInPlace.h"
#include "platform/files/FileLook.h"
#include "platform/files/FilePlace.h"
#include "platform/files/FileWriting.h"
#include "platform/files/PathBytes.h"
#include "platform/files/SaveLeftovers.h"
#include "platform/files/WriteRefusal.h"

#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool Fail(FileWriteError *error, FileWriteError why)
{
    if (error)
        *error = why;
    return false;
}

#ifdef Q_OS_WIN

// QSaveFile keeps a failed flush of its buffer from commit() in some versions: the buffer
// is flushed, and checked, before the commit.
bool Replace(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error)
{
    QSaveFile file(kind == FileKind::UserFile ? FinalLinkTarget(path) : path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, file.error() == QFileDevice::PermissionsError ? FileWriteError::Denied
                                                                          : FileWriteError::Failed);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return Fail(error, FileWriteError::Failed);
    }
    if (!file.commit())
        return Fail(error, FileWriteError::Failed);
    return true;
}

#else

// A new file that cannot be made beside the old one: its folder refused it.
FileWriteError WhyNotMade(int number)
{
    return number == EACCES || number == EPERM ? FileWriteError::FolderNotWritable : WriteErrorOf(number);
}

// The system refuses this user a new name in the folder (its permissions, or a mark).
bool FolderTakesNoNewFile(int number)
{
    return number == EACCES || number == EPERM;
}

// What one call of a door asks of the writer.
struct Job
{
    const QByteArray &bytes;
    bool userFile;
    bool newOnly;           // made only where nothing stands: never over a file that is there
    const FileLook *lookOf; // the file a copy aside stands for; null: the old file's, or none
};

std::function<void(const CutWrite &)> &CutWriteNotice()
{
    static std::function<void(const CutWrite &)> notice;
    return notice;
}

// A put-back as it is said: nothing is said where the last write finished, never changed the
// file, or the file was written by other means since; its copies simply go.
struct PutBackOutcome
{
    bool busy = false;                            // a writer holds a copy: nothing was done
    bool said = false;
    FileWriteError error = FileWriteError::None;  // None: put back; else why not
    QByteArray copy;                              // the copy the bytes came from
    QByteArray aside;                             // the name what the file held is kept by
    QList<QByteArray> copies;                     // this user's copies the put-back took
};

CutWrite CutWriteOf(const FilePlace &place, const PutBackOutcome &outcome)
{
    CutWrite cut;
    cut.file = QFile::decodeName(place.Shown());
    cut.copy = QFile::decodeName(JoinInFolder(place.ShownFolder(), outcome.copy));
    if (!outcome.aside.isEmpty())
        cut.aside = QFile::decodeName(JoinInFolder(place.ShownFolder(), outcome.aside));
    cut.error = outcome.error;
    return cut;
}

FileWriteError WriteAt(const FilePlace &place, const Job &job);

// Another name in the same folder, held by its own descriptor.
bool PlaceBeside(const FilePlace &place, const QByteArray &name, FilePlace &beside)
{
    const int folder = ::fcntl(place.Folder(), F_DUPFD_CLOEXEC, 0);
    if (folder < 0)
        return false;
    beside.Hold(folder, place.ShownFolder(), name);
    beside.Restat();
    return true;
}

// Whether the regular file `name` in the place's folder holds exactly `bytes`.
bool Holds(const FilePlace &place, const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::openat(place.Folder(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    QByteArray held;
    const bool same = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == bytes.size()
                      && ReadAllBytes(fd, bytes.size(), bytes.size(), held) == 0 && held == bytes;
    ::close(fd);
    return same;
}

// What a file held before a cut write was put back in it, kept beside it as a damaged data file
// is kept (the first free name of the day, or the one that holds these very bytes already),
// with the file's look, or private: no bytes are lost to the put-back. Its name in `name`.
FileWriteError KeepAside(const FilePlace &place, const QByteArray &bytes, const FileLook &look, QByteArray &name)
{
    const QDate today = QDate::currentDate();
    for (int n = 1; n < 1000; ++n) {
        name = place.Name() + QFile::encodeName(DamagedCopyPath(QString(), today, n));
        FilePlace aside;
        if (!PlaceBeside(place, name, aside))
            return WriteErrorOf(errno);
        if (aside.Exists()) {
            if (Holds(place, name, bytes))
                return FileWriteError::None;
            continue;
        }
        const Job job{bytes, true, true, &look};
        const FileWriteError why = WriteAt(aside, job);
        if (why != FileWriteError::AlreadyThere)
            return why;
    }
    name.clear();
    return FileWriteError::AlreadyThere;
}

// Puts back in the file at `place` what the last write in place cut short there changed, as
// this user's copies beside it named in `copies` say (PlanPutBack), keeping aside what the file
// held; a file gone since is made again from them. The copies go once the file is whole.
PutBackOutcome PutBack(const FilePlace &place, const QList<QByteArray> &copies)
{
    PutBackOutcome outcome;
    const PutBackPlan plan = PlanPutBack(place, copies);
    outcome.busy = plan.busy;
    outcome.copies = plan.copies;
    outcome.copy = plan.copy;
    if (plan.busy)
        return outcome;
    if (plan.error != FileWriteError::None) {
        outcome.said = true;
        outcome.error = plan.error;
        return outcome;
    }
    if (!plan.putBack) {
        RemoveCopies(place, plan);
        return outcome;
    }
    outcome.said = true;
    FileWriteError why = FileWriteError::None;
    if (plan.fileThere && !plan.held.isEmpty())
        why = KeepAside(place, plan.held, FileLook{plan.file, place.Named()}, outcome.aside);
    if (why != FileWriteError::None) {
        outcome.aside.clear();
    } else if (plan.fileThere) {
        const int failure = PutBackInPlace(place, plan);
        why = failure ? WriteErrorOf(failure) : FileWriteError::None;
    } else {
        const FileLook look{plan.copyStatus, place.Named(plan.copy)};
        why = WriteAt(place, Job{plan.bytes, true, true, &look});
    }
    if (why == FileWriteError::None)
        RemoveCopies(place, plan);
    else
        LeaveCopyForTheUser(place, plan);
    outcome.error = why;
    return outcome;
}

// A write of this file in place that was cut short is put back before the file is written
// again, and said. Copies that could not be put back go once the new bytes are there
// (RemoveStaleCopies): those bytes are the file's from then on.
QList<QByteArray> PutBackBeforeTheSave(const FilePlace &place)
{
    const QList<QByteArray> copies = SweepOnce(place);
    if (copies.isEmpty())
        return {};
    const PutBackOutcome outcome = PutBack(place, copies);
    if (outcome.busy || !outcome.said)
        return {};
    if (CutWriteNotice())
        CutWriteNotice()(CutWriteOf(place, outcome));
    return outcome.error != FileWriteError::None ? outcome.copies : QList<QByteArray>();
}

void RemoveStaleCopies(const FilePlace &place, const QList<QByteArray> &copies)
{
    for (const QByteArray &copy : copies)
        ::unlinkat(place.Folder(), copy.constData(), 0);
}

// The user's file written in place, for one a new file cannot stand in for or be made beside.
FileWriteError ReplaceInPlace(const FilePlace &place, const QByteArray &bytes, bool copyBeside)
{
    const InPlaceOutcome outcome = WriteInPlace(place, bytes, copyBeside);
    if (outcome.copyKept)
        return FileWriteError::CopyKeptAside;
    if (outcome.leftCut)
        return FileWriteError::LeftCut;
    if (outcome.error)
        return WhyRefused(outcome.copyNotMade ? WhyNotMade(outcome.error) : WriteErrorOf(outcome.error), place);
    return FileWriteError::None;
}

// The new bytes in the file `fd` (made private, or with its final mode at once), which is then
// closed: given its look first where it was made private, then written and flushed where
// asked. 0, kLookNotCarried (the look could not all be given: the file is no wider than it),
// or the number of the error.
int Fill(int fd, const QByteArray &watched, const Job &job, const FileLook *look, bool madePrivate)
{
    RunProbe(watched);
    int failure = madePrivate ? GiveLook(fd, look, job.userFile, watched) : 0;
    // Only a replacement must carry the whole look; a copy or a page may be narrower.
    const bool mustCarry = job.userFile && look && !job.lookOf;
    if (failure == kLookNotCarried && !mustCarry)
        failure = 0;
    if (!failure)
        failure = WriteAll(fd, job.bytes, watched);
    if (!failure && job.userFile && SyncData(fd) != 0)
        failure = errno;
    // A close can be the first to report a write the disk did not take.
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    return failure;
}

// A cache page's temporary file is made with its old mode at once (a new page: 0666), the umask
// taking from it what it takes: the new bytes are never open to anyone the old page was not,
// and the page is spared a mode to set and a umask to know. Only a page whose owner or group
// is not what this writer's new files get (a page written once by root, a folder whose files
// take its group) is made private and given them as a user's file is; a user's file always.
bool MadePrivate(bool userFile, bool exists, const struct stat &old)
{
    return userFile || (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()));
}

// The temporary file under the file's name: renamed over it, or, for a file that must be new,
// put there only where nothing stands. 0, or the number of the error.
int PutInPlace(const FilePlace &place, const QByteArray &temporary, bool newOnly)
{
    if (newOnly)
        return RenameToFreeName(place, temporary, place.Name());
    const int folder = place.Folder();
    return ::renameat(folder, temporary.constData(), folder, place.Name().constData()) == 0 ? 0 : errno;
}

// A new file in a folder marked append-only, where a temporary file could never be removed
// or renamed: made under its own name, private until it has its look. A failure part way
// leaves it empty (the folder keeps every name made in it).
FileWriteError WriteUnderItsName(const FilePlace &place, const Job &job)
{
    const int fd = ::openat(place.Folder(), place.Name().constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return WhyRefused(errno == EEXIST ? FileWriteError::AlreadyThere : WhyNotMade(errno), place);
    const int again = ::dup(fd);
    const int failure = Fill(fd, place.Shown(), job, job.lookOf, true);
    if (failure && again >= 0)
        while (::ftruncate(again, 0) != 0 && errno == EINTR) {
        }
    if (again >= 0)
        ::close(again);
    if (failure)
        return WhyRefused(WriteErrorOf(failure), place);
    SyncFolder(place);
    return FileWriteError::None;
}

// Every door's write, on the file at the place the walk found.
FileWriteError WriteAt(const FilePlace &place, const Job &job)
{
    const struct stat &old = place.Status();
    if (place.Exists()) {
        // A page's link is replaced as a new page would be.
        if (!S_ISREG(old.st_mode) && !(S_ISLNK(old.st_mode) && !job.userFile))
            return FileWriteError::NotAFile;
        if (job.newOnly)
            return FileWriteError::AlreadyThere;
        if (job.userFile && ::faccessat(place.Folder(), place.Name().constData(), W_OK, 0) != 0)
            return WhyRefused(WriteErrorOf(errno), place);
    }
    const bool exists = place.Exists() && S_ISREG(old.st_mode);
    QList<QByteArray> stale;
    if (job.userFile && exists)
        stale = PutBackBeforeTheSave(place);
    else
        SweepOnce(place);
    const auto done = [&](FileWriteError why) {
        if (why == FileWriteError::None)
            RemoveStaleCopies(place, stale);
        return why;
    };
    // A page's attributes are not carried: only a user's file needs a name for them.
    const FileLook oldLook{old, job.userFile && exists ? place.Named() : QByteArray()};
    const FileLook *look = job.lookOf ? job.lookOf : exists ? &oldLook : nullptr;

    const FolderMarks marks = MarksOfFolder(place);
    const bool folderMarked = marks.appendOnly || marks.immutable;
    // A second name of the file would keep the old bytes were a new file put in its place.
    if (job.userFile && exists && (old.st_nlink > 1 || folderMarked))
        return done(ReplaceInPlace(place, job.bytes, !folderMarked));
    if (folderMarked) {
        if (marks.immutable || !job.userFile)
            return FileWriteError::FolderUnchangeable;
        return done(WriteUnderItsName(place, job));
    }

    for (int attempt = 1;; ++attempt) {
        QByteArray temporary;
        const bool madePrivate = MadePrivate(job.userFile, exists, old);
        const mode_t made = madePrivate ? 0600 : exists ? mode_t(old.st_mode & 0666) : 0666;
        const int fd = CreateTemporary(place, temporary, made);
        if (fd < 0) {
            const int number = errno;
            if (job.userFile && exists && FolderTakesNoNewFile(number))
                return done(ReplaceInPlace(place, job.bytes, false));
            return WhyRefused(WhyNotMade(number), place);
        }
        int failure = Fill(fd, JoinInFolder(place.ShownFolder(), temporary), job, look, madePrivate);
        if (failure == kLookNotCarried) {
            ::unlinkat(place.Folder(), temporary.constData(), 0);
            return done(ReplaceInPlace(place, job.bytes, true));
        }
        if (!failure) {
            failure = PutInPlace(place, temporary, job.newOnly);
            // The close let the lock go: another writer's sweep of leftovers may have taken
            // the whole file in that moment (or before the lock was had). Its name is gone
            // with it, and the bytes are written again; a folder that went is then said.
            if (failure == ENOENT && attempt < 3)
                continue;
        }
        if (failure) {
            ::unlinkat(place.Folder(), temporary.constData(), 0);
            return WhyRefused(WriteErrorOf(failure), place);
        }
        break;
    }
    if (job.userFile)
        SyncFolder(place);
    return done(FileWriteError::None);
}

// Every door's write, on the file at the end of `path` as the system finds it.
FileWriteError Write(const QByteArray &path, const Job &job)
{
    FilePlace place;
    const FileWriteError unreached = PlaceFile(path, job.userFile ? LastLink::Follow : LastLink::Keep, place);
    if (unreached != FileWriteError::None)
        return WhyRefused(unreached, place);
    return WriteAt(place, job);
}

FileWriteError Finish(FileWriteError why, FileWriteError *error)
{
    if (error)
        *error = why;
    return why;
}

#endif

} // namespace

#ifdef Q_OS_WIN

bool ReplaceFile(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error)
{
    if (error)
        *error = FileWriteError::None;
    if (path.isEmpty())
        return Fail(error, FileWriteError::PathNotFound);
    return Replace(path, bytes, kind, error);
}

bool WriteNewFile(const QString &path, const QByteArray &bytes, FileWriteError *error)
{
    if (QFileInfo::exists(path))
        return Fail(error, FileWriteError::AlreadyThere);
    return ReplaceFile(path, bytes, FileKind::UserFile, error);
}

bool CopyFileAside(const QString &from, const QString &to, FileWriteError *error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(error, FileWriteError::Failed);
    return WriteNewFile(to, source.readAll(), error);
}

void SetCutWriteNotice(std::function<void(const CutWrite &)>) {}

QList<CutWrite> PutBackCutWrites(const QString &, const ProgramFiles &)
{
    return {};
}

#else

bool ReplaceFile(const QString &path, const QByteArray &bytes, FileKind kind, FileWriteError *error)
{
    const Job job{bytes, kind == FileKind::UserFile, false, nullptr};
    return Finish(Write(QFile::encodeName(path), job), error) == FileWriteError::None;
}

bool WriteNewFile(const QString &path, const QByteArray &bytes, FileWriteError *error)
{
    const Job job{bytes, true, true, nullptr};
    return Finish(Write(QFile::encodeName(path), job), error) == FileWriteError::None;
}

// The source is read through the descriptor it was judged by, and its look taken from there.
bool CopyFileAside(const QString &from, const QString &to, FileWriteError *error)
{
    FilePlace source;
    FileWriteError why = PlaceFile(QFile::encodeName(from), LastLink::Follow, source);
    if (why == FileWriteError::None && !source.Exists())
        why = FileWriteError::PathNotFound;
    else if (why == FileWriteError::None && !S_ISREG(source.Status().st_mode))
        why = FileWriteError::NotAFile;
    if (why != FileWriteError::None)
        return Fail(error, why);
    const int fd = ::openat(source.Folder(), source.Name().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, WriteErrorOf(errno));
    FileLook look{{}, source.Named()};
    QByteArray bytes;
    int failure = ::fstat(fd, &look.status) != 0 ? errno : 0;
    for (char piece[65536]; !failure;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failure = errno;
        if (n <= 0)
            break;
        bytes.append(piece, n);
    }
    ::close(fd);
    if (failure)
        return Fail(error, WriteErrorOf(failure));
    const Job job{bytes, true, true, &look};
    return Finish(Write(QFile::encodeName(to), job), error) == FileWriteError::None;
}

void SetCutWriteNotice(std::function<void(const CutWrite &)> notice)
{
    CutWriteNotice() = std::move(notice);
}

QList<CutWrite> PutBackCutWrites(const QString &folder, const ProgramFiles &ours)
{
    QList<CutWrite> found;
    FilePlace here;
    if (folder.isEmpty()
        || PlaceFile(JoinInFolder(QFile::encodeName(folder), "."), LastLink::Follow, here) != FileWriteError::None)
        return found;
    // The copies by the file each was kept for: one of the program's, by its whole name.
    QHash<QByteArray, QList<QByteArray>> byFile;
    QList<QByteArray> files;
    for (const QByteArray &copy : KeptCopiesIn(here.Folder())) {
        QByteArray file;
        for (const QString &name : ours.names)
            if (IsLeftoverOf(copy, QFile::encodeName(name), here.Folder()))
                file = QFile::encodeName(name);
        if (file.isEmpty() && ours.ofKind && ours.ofKind(QFile::decodeName(MadeFor(copy))))
            file = MadeFor(copy);
        if (file.isEmpty())
            continue;
        if (!byFile.contains(file))
            files << file;
        byFile[file] << copy;
    }
    for (const QByteArray &file : files) {
        FilePlace place;
        // The copy is beside the file it was kept for, never a link: a name that is a link
        // now is left alone.
        if (PlaceFile(JoinInFolder(here.RealFolder(), file), LastLink::Keep, place) != FileWriteError::None
            || (place.Exists() && !S_ISREG(place.Status().st_mode)))
            continue;
        const PutBackOutcome outcome = PutBack(place, byFile.value(file));
        if (outcome.said)
            found << CutWriteOf(place, outcome);
    }
    return found;
}

#endif

QString DamagedCopyPath(const QString &path, const QDate &day, int n)
{
    QString copy = path + QStringLiteral(".damaged-") + day.toString(QStringLiteral("yyyyMMdd"));
    if (n > 1)
        copy += QLatin1Char('-') + QString::number(n);
    return copy;
}

QString FileWriteErrorText(FileWriteError error)
{
    switch (error) {
    case FileWriteError::DiskFull:
        return QStringLiteral("the disk is full");
    case FileWriteError::TooLarge:
        return QStringLiteral("the file is too large for this system's file size limit");
    case FileWriteError::Denied:
        return QStringLiteral("this user may not write to the file, or replace it");
    case FileWriteError::PathNotFound:
        return QStringLiteral("its folder does not exist");
    case FileWriteError::ReadOnlyFileSystem:
        return QStringLiteral("the file system it is on is mounted read-only");
    case FileWriteError::Unchangeable:
        return QStringLiteral("the file is marked unchangeable (immutable or append-only)");
    case FileWriteError::FolderUnchangeable:
        return QStringLiteral("its folder is marked unchangeable (immutable or append-only)");
    case FileWriteError::NameTooLong:
        return QStringLiteral("its name, or the path to it, is longer than the system allows");
    case FileWriteError::NotCreatable:
        return QStringLiteral("its folder is there, but the file system it is on makes no new files");
    case FileWriteError::NotAFile:
        return QStringLiteral("it is not a file but a folder, a device, a pipe or a socket");
    case FileWriteError::LinkLoop:
        return QStringLiteral("it goes through too many levels of links (more than the system follows, or links "
                              "that lead round in a circle)");
    case FileWriteError::AlreadyThere:
        return QStringLiteral("a file of that name is there already");
    case FileWriteError::LeftCut:
        return QStringLiteral("the write stopped part way and the file could not be put back as it was");
    case FileWriteError::FolderNotWritable:
        return QStringLiteral("this user may not write to its folder (a save writes the new file there, beside the "
                              "old one)");
    case FileWriteError::DamagedNotKept:
        return QStringLiteral("it is damaged and could not be copied aside, so a save would lose what could not be "
                              "read of it");
    case FileWriteError::NotReadNotSavedOver:
        return QStringLiteral("it could not be read, so a save would replace what it holds with what was never "
                              "read from it");
    case FileWriteError::LinkInSharedFolder:
        return QStringLiteral("it goes through a link in a shared folder that another account owns");
    case FileWriteError::CopyKeptAside:
        return QStringLiteral("the write stopped part way and the file could not be put back as it was; what it "
                              "held is kept beside it, in a hidden file of its name with \".brixold-\" and six "
                              "letters added");
    case FileWriteError::TooLargeToPutBack:
        return QStringLiteral("the copy of what it held, or what it holds now, is larger than the program puts back "
                              "(%1 MB)")
            .arg(kMaxCopiedBytes / (1024 * 1024));
    case FileWriteError::None:
    case FileWriteError::Failed:
        break;
    }
    return QStringLiteral("the system refused the write");
}

#ifdef Q_OS_WIN

FileWriteError FolderWriteProblem(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/write-check-XXXXXX"));
    if (!probe.open())
        return QFileInfo(folder).isDir() ? FileWriteError::FolderNotWritable : FileWriteError::PathNotFound;
    if (probe.write(QByteArray(4096, '\0')) != 4096 || !probe.flush())
        return FileWriteError::Failed;
    return FileWriteError::None;
}

void SetReplaceFileProbe(std::function<void(const QByteArray &)>) {}
void SetReplaceFileLookProbe(std::function<void(const QByteArray &)>) {}

void ReadUmaskAgain() {}

void SetReplaceFileGroupRefused(bool) {}

#else

// The write-check is made as a replacement's temporary file would be, so that a check cut
// short by a kill leaves only what the sweep removes.
FileWriteError FolderWriteProblem(const QString &folder)
{
    if (folder.isEmpty())
        return FileWriteError::PathNotFound;
    FilePlace place;
    const FileWriteError unreached =
        PlaceFile(JoinInFolder(QFile::encodeName(folder), WriteCheckName), LastLink::Keep, place);
    if (unreached != FileWriteError::None)
        return WhyRefused(unreached, place);
    QByteArray name;
    const int fd = CreateTemporary(place, name, 0600);
    if (fd < 0)
        return WhyRefused(WhyNotMade(errno), place);
    int failure = WriteAll(fd, QByteArray(4096, '\0'), QByteArray());
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = errno;
    ::unlinkat(place.Folder(), name.constData(), 0);
    return failure ? WriteErrorOf(failure) : FileWriteError::None;
}

#endif
