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
#include "platform/files/CutWritePutBack.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/FileInPlace.h"
#include "platform/files/FileLook.h"
#include "platform/files/FilePlace.h"
#include "platform/files/FileWriting.h"
#include "platform/files/KeptAside.h"
#include "platform/files/PathBytes.h"
#include "platform/files/SaveLeftovers.h"
#include "platform/files/WriteRefusal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QMutex>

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
    return FolderTakesNoNewName(number) ? FileWriteError::FolderNotWritable : WriteErrorOf(number);
}

// What one call of a door asks of the writer.
struct Job
{
    const QByteArray &bytes;
    bool userFile;
    bool newOnly;           // made only where nothing stands: never over a file that is there
    const FileLook *lookOf; // the file a copy aside stands for; null: the old file's, or none
};

// The user's file written in place, for one a new file cannot stand in for or be made beside:
// what lies beside it is looked at first, so that it has at most one copy at a time. A copy of
// its old bytes that could not be put back is the user's at once, under a name of its own.
FileWriteError ReplaceInPlace(const FilePlace &place, const QByteArray &bytes, bool copyBeside)
{
    PutBackBeforeTheSave(place, true);
    const InPlaceOutcome outcome = WriteInPlace(place, bytes, copyBeside);
    if (!outcome.copy.isEmpty()) {
        const QByteArray kept = HandOver(place, {outcome.copy, outcome.copyStatus, &outcome.old, true});
        NoteCopyKept(place, kept, kept != outcome.copy);
        return FileWriteError::CopyKeptAside;
    }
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
// or renamed, or on a file system that puts no file under a new name without a risk of
// replacing another: made under its own name, only where nothing stands, private until it has
// its look. A failure part way removes it, or leaves it empty where the folder keeps every name
// made in it.
FileWriteError WriteUnderItsName(const FilePlace &place, const Job &job)
{
    const int fd = ::openat(place.Folder(), place.Name().constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return WhyRefused(errno == EEXIST ? FileWriteError::AlreadyThere : WhyNotMade(errno), place);
    const int again = ::dup(fd);
    const int failure = Fill(fd, place.Shown(), job, job.lookOf, true);
    if (failure && again >= 0) {
        struct stat made {}, named {};
        const bool ours = ::fstat(again, &made) == 0
                          && ::fstatat(place.Folder(), place.Name().constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
                          && SameFile(named, made);
        if (!ours || ::unlinkat(place.Folder(), place.Name().constData(), 0) != 0)
            while (::ftruncate(again, 0) != 0 && errno == EINTR) {
            }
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
    // A page's attributes are not carried: only a user's file needs a name for them.
    const FileLook oldLook{old, job.userFile && exists ? place.Named() : QByteArray()};
    const FileLook *look = job.lookOf ? job.lookOf : exists ? &oldLook : nullptr;

    const FolderMarks marks = MarksOfFolder(place);
    const bool folderMarked = marks.appendOnly || marks.immutable;
    // A second name of the file would keep the old bytes were a new file put in its place.
    if (job.userFile && exists && (old.st_nlink > 1 || folderMarked))
        return ReplaceInPlace(place, job.bytes, !folderMarked);
    if (job.userFile && exists)
        PutBackBeforeTheSave(place, false);
    else
        LookBeside(place, false);
    if (folderMarked) {
        if (marks.immutable || !job.userFile)
            return FileWriteError::FolderUnchangeable;
        return WriteUnderItsName(place, job);
    }

    for (int attempt = 1;; ++attempt) {
        QByteArray temporary;
        const bool madePrivate = MadePrivate(job.userFile, exists, old);
        const mode_t made = madePrivate ? 0600 : exists ? mode_t(old.st_mode & 0666) : 0666;
        const int fd = CreateTemporary(place, temporary, made);
        if (fd < 0) {
            const int number = errno;
            if (job.userFile && exists && FolderTakesNoNewName(number))
                return ReplaceInPlace(place, job.bytes, false);
            return WhyRefused(WhyNotMade(number), place);
        }
        int failure = Fill(fd, JoinInFolder(place.ShownFolder(), temporary), job, look, madePrivate);
        if (failure == kLookNotCarried) {
            ::unlinkat(place.Folder(), temporary.constData(), 0);
            return ReplaceInPlace(place, job.bytes, true);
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
            // A file system that can put no file under a new name without a risk of replacing
            // another (renamed only over what is there, and no second name): the new file is
            // made under its own name at once, as in an append-only folder.
            if (failure == kNoNameKeeps)
                return WriteUnderItsName(place, job);
            return WhyRefused(WriteErrorOf(failure), place);
        }
        break;
    }
    if (job.userFile)
        SyncFolder(place);
    return FileWriteError::None;
}

// The bytes of the file at `from`, read through the descriptor it was judged by, and its look
// taken from there.
FileWriteError ReadSource(const QString &from, QByteArray &bytes, FileLook &look)
{
    FilePlace source;
    FileWriteError why = PlaceFile(QFile::encodeName(from), LastLink::Follow, source);
    if (why == FileWriteError::None && !source.Exists())
        why = FileWriteError::PathNotFound;
    else if (why == FileWriteError::None && !S_ISREG(source.Status().st_mode))
        why = FileWriteError::NotAFile;
    if (why != FileWriteError::None)
        return why;
    const int fd = ::openat(source.Folder(), source.Name().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return WriteErrorOf(errno);
    look.named = source.Named();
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
    return failure ? WriteErrorOf(failure) : FileWriteError::None;
}

// A copy KeepCopyAside made in this run: a second call for the same bytes names it again.
struct KeptThisRun
{
    QString copy;
    QByteArray sum;
    struct stat status {};
};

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

bool KeepCopyAside(const QString &path, QString *kept, FileWriteError *error)
{
    const QDate today = QDate::currentDate();
    for (int n = 1; n < 1000; ++n) {
        const QString copy = DamagedCopyPath(path, today, n);
        FileWriteError why = FileWriteError::None;
        if (CopyFileAside(path, copy, &why)) {
            if (kept)
                *kept = copy;
            return true;
        }
        if (why != FileWriteError::AlreadyThere)
            return Fail(error, why);
    }
    return Fail(error, FileWriteError::AlreadyThere);
}

QString FileWriteErrorText(FileWriteError error, const QString &)
{
    return FileWriteErrorText(error);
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

bool CopyFileAside(const QString &from, const QString &to, FileWriteError *error)
{
    QByteArray bytes;
    FileLook look;
    const FileWriteError unread = ReadSource(from, bytes, look);
    if (unread != FileWriteError::None)
        return Fail(error, unread);
    const Job job{bytes, true, true, &look};
    return Finish(Write(QFile::encodeName(to), job), error) == FileWriteError::None;
}

bool KeepCopyAside(const QString &path, QString *kept, FileWriteError *error)
{
    QByteArray bytes;
    FileLook look;
    FileWriteError why = ReadSource(path, bytes, look);
    if (why != FileWriteError::None)
        return Fail(error, why);
    const QByteArray sum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    static QMutex lock;
    static QHash<QString, KeptThisRun> keptThisRun;  // by the file's path
    {
        const QMutexLocker locked(&lock);
        const auto earlier = keptThisRun.constFind(path);
        struct stat now {};
        if (earlier != keptThisRun.cend() && earlier->sum == sum
            && ::lstat(QFile::encodeName(earlier->copy).constData(), &now) == 0 && Unchanged(now, earlier->status)) {
            if (kept)
                *kept = earlier->copy;
            return Finish(FileWriteError::None, error) == FileWriteError::None;
        }
    }
    FilePlace near;
    why = PlaceFile(QFile::encodeName(path), LastLink::Keep, near);
    QByteArray name;
    if (why == FileWriteError::None)
        why = KeepBeside(near, bytes, look, name);
    if (why != FileWriteError::None)
        return Fail(error, WhyRefused(why, near));
    KeptThisRun made{QFile::decodeName(JoinInFolder(near.ShownFolder(), name)), sum, {}};
    if (::fstatat(near.Folder(), name.constData(), &made.status, AT_SYMLINK_NOFOLLOW) == 0) {
        const QMutexLocker locked(&lock);
        keptThisRun.insert(path, made);
    }
    if (kept)
        *kept = made.copy;
    return Finish(FileWriteError::None, error) == FileWriteError::None;
}

FileWriteError WriteNewFileAt(const FilePlace &place, const QByteArray &bytes, const FileLook &look)
{
    return WriteAt(place, Job{bytes, true, true, &look});
}

QString FileWriteErrorText(FileWriteError error, const QString &path)
{
    const CopyNoted copy = error == FileWriteError::CopyKeptAside && !path.isEmpty() ? CopyKeptOf(path) : CopyNoted();
    if (copy.path.isEmpty())
        return FileWriteErrorText(error);
    if (!copy.handed)
        return QStringLiteral("the write stopped part way and the file could not be put back as it was; what it "
                              "held is left beside it as %1, which the file's next save, or the program's next "
                              "start, puts back where it can")
            .arg(QDir::toNativeSeparators(copy.path));
    return QStringLiteral("the write stopped part way and the file could not be put back as it was; what it held "
                          "is kept as %1")
        .arg(QDir::toNativeSeparators(copy.path));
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
                              "held is kept beside it, under its name with \".damaged-\" and the day's date added");
    case FileWriteError::TooLargeToPutBack:
        return QStringLiteral("the copy is larger than any the program makes (%1 MB), so it was not read")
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
