// The replacement's temporary files: names within the system's limit, exclusive locked
// creation, and the sweep of what a killed writer left of the program's own files.
#include "platform/files/SaveLeftovers.h"

#include "platform/files/FileIdentity.h"
#include "platform/files/FilePlace.h"
#include "platform/files/FileReplace.h"
#include "platform/files/PathBytes.h"

#ifdef Q_OS_WIN

int RemoveSaveLeftovers(const QString &, const ProgramFiles &)
{
    return 0;
}

#else

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file's name beside the target: hidden, and marked as this program's, so
// that the leftover of a writer that was killed can be told from any other file. A copy of
// the old bytes kept while a file is written in place has another mark of the same length.
constexpr char kLeftoverMark[] = ".brixnew-";
constexpr char kKeptMark[] = ".brixold-";
constexpr qsizetype kMarkLength = sizeof kLeftoverMark - 1;
static_assert(sizeof kKeptMark == sizeof kLeftoverMark);
constexpr int kRandomLetters = 6;
// The dot before the name, the mark and the letters.
constexpr qsizetype kAddedLength = 1 + kMarkLength + kRandomLetters;

bool IsLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Exactly the names TemporaryName makes (with `mark`): a dot, at least one byte of any kind
// (a line break included), the mark and six letters or digits, which end the name.
bool IsMarkedName(const QByteArray &name, const char *mark)
{
    if (name.size() < kAddedLength + 1 || name[0] != '.')
        return false;
    const qsizetype letters = name.size() - kRandomLetters;
    for (qsizetype i = letters; i < name.size(); ++i)
        if (!IsLetterOrDigit(name[i]))
            return false;
    return std::memcmp(name.constData() + letters - kMarkLength, mark, size_t(kMarkLength)) == 0;
}

// The longest name the folder takes.
qsizetype NameMax(int folder)
{
    const long max = ::fpathconf(folder, _PC_NAME_MAX);
    return max > 0 ? qsizetype(max) : qsizetype(NAME_MAX);
}

// The part of a file's name its temporary name keeps: all of it, or, for a name too long for
// the folder with what is added, as much as fits (never cut inside a character, so that the
// name still reads as text and the sweep finds it).
QByteArray KeptPart(const QByteArray &name, qsizetype nameMax)
{
    const qsizetype room = qMax<qsizetype>(nameMax - kAddedLength, 1);
    if (name.size() <= room)
        return name;
    qsizetype cut = room;
    while (cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.left(cut);
}

// Six letters or digits no one can foretell.
QByteArray RandomLetters()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    quint64 random = QRandomGenerator::global()->generate64();
    QByteArray made;
    for (int i = 0; i < kRandomLetters; ++i, random /= 62)
        made += letters[random % 62];
    return made;
}

// ".<name>.brixnew-XXXXXX", the name as KeptPart keeps it.
QByteArray TemporaryName(const QByteArray &target, qsizetype nameMax)
{
    return '.' + KeptPart(target, nameMax) + kLeftoverMark + RandomLetters();
}

// Removes one leftover: a regular file of this user that no writer holds (its lock is
// free), still under that name once locked.
bool RemoveLeftover(int folder, const QByteArray &name)
{
    struct stat named {};
    if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
        || named.st_uid != ::geteuid())
        return false;
    int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::openat(folder, name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held {}, again {};
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = free && ::fstat(fd, &held) == 0 && SameFile(held, named)
                         && ::fstatat(folder, name.constData(), &again, AT_SYMLINK_NOFOLLOW) == 0
                         && SameFile(again, held) && ::unlinkat(folder, name.constData(), 0) == 0;
    ::close(fd);
    return removed;
}

// The names in the folder that have the form of a leftover or of a kept copy, whoever's file
// they are. Names are taken as the bytes the system holds, so that no name is lost to a
// decoding.
QList<QByteArray> MarkedNames(int folder)
{
    QList<QByteArray> found;
    const int fd = folder < 0 ? -1 : ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return found;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return found;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (IsMarkedName(name, kLeftoverMark) || IsMarkedName(name, kKeptMark))
            found << name;
    }
    ::closedir(dir);
    return found;
}

// Whether a leftover was made for a file the program writes in the folder.
bool IsOurs(const QByteArray &leftover, const ProgramFiles &ours, int folder)
{
    if (ours.ofKind && ours.ofKind(QFile::decodeName(MadeFor(leftover))))
        return true;
    for (const QString &name : ours.names)
        if (IsLeftoverOf(leftover, QFile::encodeName(name), folder))
            return true;
    return false;
}

// A folder's identity, for the folders read once in a run: the folder itself, at its path (a
// folder removed and made again may be given the same number).
QByteArray FolderKey(const FilePlace &place)
{
    struct stat status {};
    if (::fstat(place.Folder(), &status) != 0)
        return QByteArray();
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino)) + ':'
           + place.RealFolder();
}

} // namespace

QByteArray MadeFor(const QByteArray &leftover)
{
    return leftover.mid(1, leftover.size() - kAddedLength);
}

// The name whole, or cut as the writer cuts it for the longest name most file systems take or
// for the folder's own limit.
bool IsLeftoverOf(const QByteArray &leftover, const QByteArray &name, int folder)
{
    const QByteArray kept = MadeFor(leftover);
    if (kept == name)
        return true;
    if (kept.size() >= name.size() || !name.startsWith(kept))
        return false;
    return KeptPart(name, NAME_MAX) == kept || KeptPart(name, NameMax(folder)) == kept;
}

QByteArray KeptName(const QByteArray &temporary)
{
    QByteArray kept = temporary;
    const qsizetype at = kept.lastIndexOf(kLeftoverMark);
    if (at >= 0)
        kept.replace(at, kMarkLength, kKeptMark);
    kept.replace(kept.size() - kRandomLetters, kRandomLetters, RandomLetters());
    return kept;
}

QList<QByteArray> KeptCopiesIn(int folder)
{
    QList<QByteArray> kept;
    for (const QByteArray &name : MarkedNames(folder))
        if (IsMarkedName(name, kKeptMark))
            kept << name;
    return kept;
}

int RenameToFreeName(const FilePlace &place, const QByteArray &from, const QByteArray &to)
{
    const int folder = place.Folder();
    if (::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename so: a second name, which is never made over another,
    // then the first one goes. Where it makes no second name either, nothing is renamed.
    if (::linkat(folder, from.constData(), folder, to.constData(), 0) == 0) {
        ::unlinkat(folder, from.constData(), 0);
        return 0;
    }
    return errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP ? kNoNameKeeps : errno;
}

bool FolderTakesNoNewName(int number)
{
    return number == EACCES || number == EPERM;
}

// Created exclusively, so that nothing already there, a link included, is written through.
// It is locked for as long as it is open, which tells a sweep of leftovers that a writer
// holds it. A sweep that took the file from under its name before the lock (or after its
// close, before its rename) makes the rename fail with ENOENT, and the caller writes it again.
// The name is first made for the longest name most file systems take; the folder's own limit
// is asked for only when the system refuses a name as too long (asking costs a call that a
// save of a short name need not make).
int CreateTemporary(const FilePlace &place, QByteArray &name, mode_t mode)
{
    const int folder = place.Folder();
    qsizetype nameMax = NAME_MAX;
    bool limitAsked = false;
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = TemporaryName(place.Name(), nameMax);
        const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == ENAMETOOLONG && !limitAsked) {
                limitAsked = true;
                const qsizetype folderMax = NameMax(folder);
                if (folderMax < nameMax) {
                    nameMax = folderMax;
                    continue;
                }
                errno = ENAMETOOLONG;
            }
            if (errno == EEXIST || errno == EINTR)
                continue;
            return -1;
        }
        // A file system without locks has no sweep either: the file stays unlocked.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::unlinkat(folder, name.constData(), 0);
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// What a killed run left of this very file goes before the new bytes need the room. A folder
// is read at its first write in this run; what looked like a leftover or a kept copy then is
// kept in mind until a write of the file it was made for takes it (it is usually nothing).
QList<QByteArray> LookBeside(const FilePlace &place, bool fresh)
{
    static QMutex lock;
    static QHash<QByteArray, QList<QByteArray>> unmatched;  // folder -> marked names there
    const int folder = place.Folder();
    const QByteArray key = FolderKey(place);
    QList<QByteArray> names;
    if (key.isEmpty())
        return names;
    const auto takeOut = [&](QList<QByteArray> &from) {
        QList<QByteArray> taken;
        for (qsizetype i = 0; i < from.size();) {
            if (IsLeftoverOf(from[i], place.Name(), folder))
                taken << from.takeAt(i);
            else
                ++i;
        }
        return taken;
    };
    {
        const QMutexLocker locked(&lock);
        auto found = unmatched.find(key);
        const bool read = found == unmatched.end();
        if (read)
            found = unmatched.insert(key, MarkedNames(folder));
        names = takeOut(*found);
        if (fresh && !read) {
            QList<QByteArray> now = MarkedNames(folder);
            names = takeOut(now);
        }
    }
    QList<QByteArray> kept;
    for (const QByteArray &name : names) {
        if (IsMarkedName(name, kKeptMark))
            kept << name;
        else
            RemoveLeftover(folder, name);
    }
    return kept;
}

int RemoveSaveLeftovers(const QString &folder, const ProgramFiles &ours)
{
    if (folder.isEmpty())
        return 0;
    FilePlace place;
    if (PlaceFile(JoinInFolder(QFile::encodeName(folder), "."), LastLink::Follow, place) != FileWriteError::None)
        return 0;
    int removed = 0;
    for (const QByteArray &name : MarkedNames(place.Folder()))
        if (IsMarkedName(name, kLeftoverMark) && IsOurs(name, ours, place.Folder())
            && RemoveLeftover(place.Folder(), name))
            ++removed;
    return removed;
}

#endif
