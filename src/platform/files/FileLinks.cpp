// Where a path leads as the system follows it (links, "..", folders that are links), and
// what stands there when it is not a file.
#include "platform/files/FileReplace.h"

#include <QFileInfo>

#ifdef Q_OS_WIN

void SetLinkFollower(long) {}

QString FinalLinkTarget(const QString &path, FileWriteError *why)
{
    QFileInfo info(path);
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

#include "platform/files/PathBytes.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most links one path may pass, as the system counts them on its way.
constexpr int kMaxLinks = 40;

long g_follower = -1;

uid_t Follower()
{
    return g_follower < 0 ? ::geteuid() : uid_t(g_follower);
}

// The system's rule for a link in a shared folder (one that everyone may write, with its
// sticky bit set: /tmp): it is followed only by its owner, or where the folder's owner owns
// it. Anyone may put a link there, and it would lead another account's write to a file of
// its choosing. The system may be set to hold the rule or not; it is held here either way.
bool MayFollow(const struct stat &link, const struct stat &folder)
{
    return link.st_uid == Follower() || (folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)
           || link.st_uid == folder.st_uid;
}

QByteArray LinkText(const QByteArray &link)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(link.constData(), text.data(), size_t(text.size()));
        if (n < 0)
            return QByteArray();
        if (n < text.size()) {
            text.truncate(n);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The names still to walk, the next one last.
void PushNames(QList<QByteArray> &names, const QByteArray &path)
{
    const QList<QByteArray> parts = path.split('/');
    for (qsizetype i = parts.size() - 1; i >= 0; --i)
        if (!parts[i].isEmpty())
            names << parts[i];
}

// `place` with the names not walked after it, as written: where the walk cannot go on, the
// system says why when the path is used.
QByteArray WithRest(QByteArray place, const QList<QByteArray> &names)
{
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        place = JoinInFolder(place, names[i]);
    return place;
}

QByteArray CurrentFolder()
{
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    if (!::getcwd(folder.data(), size_t(folder.size())))
        return QByteArray();
    folder.truncate(qstrlen(folder.constData()));
    return folder;
}

// The path walked name by name as the system walks it: each folder is the real one reached so
// far (so that ".." leaves the folder a link really is in), and each link met, on the way or
// at the end, is judged by the rule for shared folders and then followed from that folder (an
// absolute one from the root). Where a name is missing or the walk cannot go on, the rest is
// given as written.
QByteArray Walk(const QByteArray &path, FileWriteError &why)
{
    QByteArray place = path.startsWith('/') ? QByteArray("/") : CurrentFolder();
    if (place.isEmpty())
        return path;
    QList<QByteArray> names;
    PushNames(names, path);
    struct stat folder {};
    bool folderKnown = false;
    int links = 0;
    while (!names.isEmpty()) {
        const QByteArray name = names.takeLast();
        if (name == ".")
            continue;
        if (name == "..") {
            place = FolderOf(place);
            folderKnown = false;
            continue;
        }
        const QByteArray here = JoinInFolder(place, name);
        struct stat st {};
        if (::lstat(here.constData(), &st) != 0)
            return WithRest(here, names);
        if (S_ISLNK(st.st_mode)) {
            if (!folderKnown && ::stat(place.constData(), &folder) != 0)
                return WithRest(here, names);
            folderKnown = true;
            if (!MayFollow(st, folder)) {
                why = FileWriteError::LinkInSharedFolder;
                return QByteArray();
            }
            if (++links > kMaxLinks) {
                why = FileWriteError::LinkLoop;
                return QByteArray();
            }
            const QByteArray text = LinkText(here);
            if (text.isEmpty())
                return WithRest(here, names);
            if (text.startsWith('/')) {
                place = "/";
                folderKnown = false;
            }
            PushNames(names, text);
            continue;
        }
        if (names.isEmpty())
            return here;
        if (!S_ISDIR(st.st_mode))
            return WithRest(here, names);
        place = here;
        folder = st;
        folderKnown = true;
    }
    return place;
}

} // namespace

void SetLinkFollower(long uid)
{
    g_follower = uid;
}

QString FinalLinkTarget(const QString &path, FileWriteError *why)
{
    FileWriteError cause = FileWriteError::None;
    QByteArray target = QFile::encodeName(path);
    if (!target.isEmpty()) {
        const bool folder = target.endsWith('/');
        target = Walk(target, cause);
        if (folder && !target.isEmpty() && !target.endsWith('/'))
            target += '/';
    }
    if (why)
        *why = cause;
    return QFile::decodeName(target);
}

QString NotAFileKind(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("it is a character device");
    if (S_ISBLK(st.st_mode))
        return QStringLiteral("it is a block device");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("it is a named pipe (FIFO)");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("it is a socket");
    return QStringLiteral("it is not a file");
}

#endif
