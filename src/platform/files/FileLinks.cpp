// Where a path leads as the system follows it (links, "..", folders that are links), and
// what stands there when it is not a file.
#include "platform/files/FileReplace.h"

#include <QFileInfo>

#ifdef Q_OS_WIN

QString FinalLinkTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QString() : info.filePath();
}

QString NotAFileKind(const QString &path)
{
    return QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : QString();
}

#else

#include "platform/files/PathBytes.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinks = 128;

QByteArray RealPath(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return QByteArray();
    QByteArray result(real);
    std::free(real);
    return result;
}

// The path with its folders resolved as the system resolves them: the longest leading folder
// that exists is given as its real path (links and ".." followed), the names after it as
// written. A path whose missing part holds "." or ".." (which the system cannot follow past a
// missing folder), or that cannot be resolved for another reason, is given as it was: the
// system then says why at its use.
QByteArray RealPlace(const QByteArray &path)
{
    qsizetype slash = path.lastIndexOf('/');
    if (slash == 0 || path.isEmpty())
        return path;
    QByteArray folder = FolderOf(path);
    QByteArray rest = path.mid(slash + 1);
    for (;;) {
        while (folder.size() > 1 && folder.endsWith('/'))
            folder.chop(1);
        const QByteArray real = RealPath(folder);
        if (!real.isEmpty())
            return JoinInFolder(real, rest);
        if (errno != ENOENT)
            return path;
        slash = folder.lastIndexOf('/');
        const QByteArray name = folder.mid(slash + 1);
        if (name.isEmpty() || name == "." || name == ".." || slash == 0)
            return path;
        rest = name + '/' + rest;
        folder = FolderOf(folder);
    }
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

} // namespace

// Each hop reads the link's own text; a relative one is joined to the real folder the link
// is in (a text join to the path as written would take ".." from another folder when that
// folder is itself a link), and nothing is cleaned by text.
QString FinalLinkTarget(const QString &path)
{
    QByteArray current = QFile::encodeName(path);
    if (current.isEmpty())
        return QString();
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0) {
            if (errno == ELOOP)
                return QString();
            return QFile::decodeName(RealPlace(current));
        }
        if (!S_ISLNK(st.st_mode))
            return QFile::decodeName(RealPlace(current));
        if (hop == kMaxLinks)
            return QString();
        const QByteArray text = LinkText(current);
        if (text.isEmpty())
            return QFile::decodeName(RealPlace(current));
        if (text.startsWith('/')) {
            current = text;
            continue;
        }
        const QByteArray folder = FolderOf(current);
        const QByteArray real = RealPath(folder);
        current = JoinInFolder(real.isEmpty() ? folder : real, text);
    }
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
