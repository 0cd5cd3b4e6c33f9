// Where a path leads as the system follows it (links, "..", folders that are links), and
// what stands there when it is not a file.
#include "platform/files/FileReplace.h"

#include <QFileInfo>

#ifdef Q_OS_WIN

// Does nothing on Windows, where links are followed by QFileInfo alone below.
void SetLinkFollower(long) {}

QString FinalLinkTarget(const QString &path, FileWriteError *why)
{
    QFileInfo info(path);
    // At most 40 links are followed; a longer chain, or a link that leads back to itself, is still
    // a link after the loop and is reported as LinkLoop with an empty path.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    if (why)
        *why = info.isSymLink() ? FileWriteError::LinkLoop : FileWriteError::None;
    return info.isSymLink() ? QString() : info.filePath();
}

QString NotAFileKind(const QString &path)
{
    return QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : QString();
}

#else

#include "platform/files/FilePlace.h"

#include <QFile>

#include <sys/stat.h>

QString FinalLinkTarget(const QString &path, FileWriteError *why)
{
    FilePlace place;
    const FileWriteError cause = PlaceFile(QFile::encodeName(path), LastLink::Follow, place);
    // Only these two causes are reported; any other failure still returns the path as far as the
    // walk reached.
    const bool unfollowed = cause == FileWriteError::LinkInSharedFolder || cause == FileWriteError::LinkLoop;
    if (why)
        *why = unfollowed ? cause : FileWriteError::None;
    if (path.isEmpty() || unfollowed)
        return QString();
    // With no folder opened, the path is given back as shown.
    if (place.Folder() < 0)
        return QFile::decodeName(place.Shown());
    const QByteArray folder = place.RealFolder();
    // A path naming the folder itself comes back as the real folder with one trailing slash, as
    // "/a/b" gives "/a/b/".
    if (place.Name() == ".")
        return QFile::decodeName(folder.endsWith('/') ? folder : folder + '/');
    // Joins with exactly one slash: folder "/" and name "f" give "/f".
    return QFile::decodeName(folder.endsWith('/') ? folder + place.Name() : folder + '/' + place.Name());
}

QString NotAFileKind(const QString &path)
{
    FilePlace place;
    // Nothing is said of a path that is empty, cannot be reached or names nothing.
    if (path.isEmpty() || PlaceFile(QFile::encodeName(path), LastLink::Follow, place) != FileWriteError::None
        || !place.Exists())
        return QString();
    const mode_t mode = place.Status().st_mode;
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISCHR(mode))
        return QStringLiteral("it is a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("it is a block device");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket");
    return QStringLiteral("it is not a file");
}

#endif
