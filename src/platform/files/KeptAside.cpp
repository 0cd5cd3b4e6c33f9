// What the writer keeps beside a file for the user, each under a name of its own made new.
#include "platform/files/KeptAside.h"

#ifndef Q_OS_WIN

#include "platform/files/FileIdentity.h"
#include "platform/files/FileLook.h"
#include "platform/files/FilePlace.h"
#include "platform/files/FileWriting.h"
#include "platform/files/PathBytes.h"
#include "platform/files/SaveLeftovers.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The numbered names of a day, then names drawn at random from a range no account can fill:
// a name taken by chance among those means one more draw.
constexpr int kNumbered = 99;
constexpr int kDrawn = 1000;
constexpr quint32 kDrawnRange = 1000000000;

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

// The copy cut to its old bytes, where it is still the copy that was taken.
// The copy opened for writing, where its name still holds it; -1 where not.
int OpenIfStill(int folder, const CopyToHand &copy)
{
    const int fd = ::openat(folder, copy.name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && SameFile(now, copy.status))
        return fd;
    ::close(fd);
    return -1;
}

void RemoveIfStill(int folder, const QByteArray &name, const struct stat &status)
{
    struct stat now {};
    if (::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, status))
        ::unlinkat(folder, name.constData(), 0);
}

QMutex g_keptLock;

QHash<QString, CopyNoted> &KeptCopies()
{
    static QHash<QString, CopyNoted> kept;
    return kept;
}

} // namespace

FileWriteError UnderAFreeName(const FilePlace &near, const QByteArray &fileName,
                              const std::function<FileWriteError(const FilePlace &)> &make, QByteArray &name)
{
    const QDate today = QDate::currentDate();
    for (int tried = 1; tried <= kNumbered + kDrawn; ++tried) {
        const int n =
            tried <= kNumbered ? tried : kNumbered + 1 + int(QRandomGenerator::global()->bounded(kDrawnRange));
        name = fileName + QFile::encodeName(DamagedCopyPath(QString(), today, n));
        FilePlace candidate;
        if (!PlaceBeside(near, name, candidate))
            return WriteErrorOf(errno);
        if (candidate.Exists())
            continue;
        const FileWriteError why = make(candidate);
        if (why != FileWriteError::AlreadyThere)
            return why;
    }
    name.clear();
    return FileWriteError::AlreadyThere;
}

FileWriteError KeepBeside(const FilePlace &place, const QByteArray &bytes, const FileLook &look, QByteArray &name)
{
    return UnderAFreeName(
        place, place.Name(), [&](const FilePlace &aside) { return WriteNewFileAt(aside, bytes, look); }, name);
}

QByteArray HandOver(const FilePlace &place, const CopyToHand &copy)
{
    const int folder = place.Folder();
    QByteArray name;
    // Renamed first, its note taken off after through a descriptor opened before: where no name
    // can be given it keeps its note, and the next save or start judges it by that; a note left
    // on a copy already the user's (a kill in between) is only bytes past the old ones.
    if (copy.status.st_nlink == 1 && (!copy.noted || copy.old)) {
        const int fd = copy.noted ? OpenIfStill(folder, copy) : -1;
        if (!copy.noted || fd >= 0) {
            const FileWriteError renamed = UnderAFreeName(
                place, place.Name(),
                [&](const FilePlace &to) {
                    const int failure = RenameToFreeName(place, copy.name, to.Name());
                    return failure == 0        ? FileWriteError::None
                           : failure == EEXIST ? FileWriteError::AlreadyThere
                                               : FileWriteError::Failed;
                },
                name);
            if (renamed == FileWriteError::None) {
                if (fd >= 0 && ::ftruncate(fd, off_t(copy.old->size())) == 0)
                    SyncData(fd);
                if (fd >= 0)
                    ::close(fd);
                SyncFolder(place);
                return name;
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    const FileLook look{copy.status, place.Named(copy.name)};
    if (copy.old && KeepBeside(place, *copy.old, look, name) == FileWriteError::None) {
        RemoveIfStill(folder, copy.name, copy.status);
        SyncFolder(place);
        return name;
    }
    return copy.name;
}

void NoteCopyKept(const FilePlace &place, const QByteArray &name, bool handed)
{
    const QByteArray folder = place.RealFolder();
    const QString file = QFile::decodeName(folder.endsWith('/') ? folder + place.Name() : folder + '/' + place.Name());
    const QMutexLocker locked(&g_keptLock);
    KeptCopies().insert(file, {QFile::decodeName(JoinInFolder(place.ShownFolder(), name)), handed});
}

CopyNoted CopyKeptOf(const QString &path)
{
    const QString file = FinalLinkTarget(path);
    const QMutexLocker locked(&g_keptLock);
    return KeptCopies().value(file);
}

#endif
