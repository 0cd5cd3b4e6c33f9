// Things that stand where a file is expected and are no file: a folder, a named pipe (and a
// link to it), a socket, a character device. Made in a test's folder; the device where this
// account may make one, else the system's null device where this account may not write /dev
// (so that nothing in a test can replace it).
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

struct NotAFile
{
    QString path;
    QString kind;  // as NotAFileKind names it
};

inline QList<NotAFile> MakeNotFiles(const QString &folder)
{
    QList<NotAFile> found;
    const QDir dir(folder);
    const QString sub = dir.filePath(QStringLiteral("Folder.dat"));
    if (QDir().mkpath(sub))
        found << NotAFile{sub, QStringLiteral("it is a folder")};
    const QString pipe = dir.filePath(QStringLiteral("Pipe.dat"));
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0) {
        found << NotAFile{pipe, QStringLiteral("it is a named pipe (FIFO)")};
        const QString link = dir.filePath(QStringLiteral("LinkToPipe.dat"));
        if (QFile::link(pipe, link))
            found << NotAFile{link, QStringLiteral("it is a named pipe (FIFO)")};
    }
    const QString socketPath = dir.filePath(QStringLiteral("Socket.dat"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socketPath);
    if (fd >= 0 && size_t(name.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            found << NotAFile{socketPath, QStringLiteral("it is a socket")};
    }
    if (fd >= 0)
        ::close(fd);
    const QString device = dir.filePath(QStringLiteral("Device.dat"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        found << NotAFile{device, QStringLiteral("it is a character device")};
    else if (::access("/dev", W_OK) != 0)
        found << NotAFile{QStringLiteral("/dev/null"), QStringLiteral("it is a character device")};
    return found;
}

// A folder and a named pipe no one writes to: the two a reader meets in a file's place most,
// and must neither read nor wait on.
inline constexpr mode_t kFolderAndPipe[] = {S_IFDIR, S_IFIFO};

inline const char *KindWord(mode_t kind)
{
    return kind == S_IFDIR ? "folder" : "pipe";
}

// Makes a folder or a named pipe at path; false when the system refused.
inline bool MakeKindAt(const QString &path, mode_t kind)
{
    return kind == S_IFDIR ? QDir().mkdir(path) : ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The kind of what stands at path, links not followed (0 when nothing).
inline mode_t KindAt(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}
