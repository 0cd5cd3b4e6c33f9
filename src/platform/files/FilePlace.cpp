// A path walked as the system walks it, to its folder's descriptor and the name in it.
#include "platform/files/FilePlace.h"

#ifndef Q_OS_WIN

#include "platform/files/PathBytes.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// The most links at a path's end the system follows one after another (its limit for a whole
// path; a chain that goes round in a circle meets it too).
constexpr int kMaxLinks = 40;

long g_follower = -1;

uid_t Follower()
{
    return g_follower < 0 ? ::geteuid() : uid_t(g_follower);
}

// The system's rule for a link in a shared folder (one that everyone may write, with its sticky
// bit set: /tmp): it is followed only by its owner, or where the folder's owner owns it. Anyone
// may put a link there, and it would lead another account's write to a file of its choosing.
// The system judges so only the link a path ends in, never a folder on its way, and may be set
// not to judge at all; it is held here either way.
bool MayFollow(const struct stat &link, const struct stat &folder)
{
    return link.st_uid == Follower() || (folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)
           || link.st_uid == folder.st_uid;
}

QByteArray LinkText(int folder, const QByteArray &name, int &number)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.constData(), text.data(), size_t(text.size()));
        if (n < 0) {
            number = errno;
            return QByteArray();
        }
        if (n < text.size()) {
            text.truncate(n);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// A path cut into its folder and its last name. A path that ends in a slash, ".", or ".."
// names a folder: its folder is the whole path and its name ".".
void Split(const QByteArray &path, QByteArray &folder, QByteArray &name)
{
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const QByteArray trimmed = path.left(end);
    const qsizetype slash = trimmed.lastIndexOf('/');
    name = trimmed.mid(slash + 1);
    if (trimmed == "/" || end < path.size() || name == "." || name == "..") {
        folder = trimmed;
        name = ".";
        return;
    }
    folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : trimmed.left(slash);
}

int Close(int fd)
{
    return fd >= 0 ? ::close(fd) : 0;
}

// A folder that could not be opened, given as the system holds the part of it that exists
// (links and ".." there resolved), the rest as written: where a first save makes it.
QByteArray AsFarAsItExists(int base, const QByteArray &folderText, const QByteArray &shown)
{
    const bool absolute = folderText.startsWith('/');
    QByteArray there = folderText;
    QByteArray rest;
    for (;;) {
        if (there == "." || there == "/")
            return shown;  // the folder it started from, or the root, is not there either
        const qsizetype slash = there.lastIndexOf('/');
        const QByteArray name = there.mid(slash + 1);
        there = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : there.left(slash);
        if (!name.isEmpty())
            rest = rest.isEmpty() ? name : JoinInFolder(name, rest);
        const int fd = ::openat(absolute ? AT_FDCWD : base, JoinInFolder(there, ".").constData(),
                                O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        FilePlace found;
        found.Hold(fd, there, ".");
        return JoinInFolder(found.RealFolder(), rest);
    }
}

} // namespace

FileWriteError WriteErrorOf(int number)
{
    switch (number) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileWriteError::DiskFull;
    case EFBIG:
        return FileWriteError::TooLarge;
    case EACCES:
    case EPERM:
        return FileWriteError::Denied;
    case EROFS:
        return FileWriteError::ReadOnlyFileSystem;
    case ENAMETOOLONG:
        return FileWriteError::NameTooLong;
    case ENOENT:
    case ENOTDIR:
        return FileWriteError::PathNotFound;
    case ELOOP:
        return FileWriteError::LinkLoop;
    case EISDIR:
        return FileWriteError::NotAFile;
    case EEXIST:
        return FileWriteError::AlreadyThere;
    default:
        return FileWriteError::Failed;
    }
}

FilePlace::~FilePlace()
{
    Close(m_folder);
}

FilePlace::FilePlace(FilePlace &&other) noexcept
    : m_folder(std::exchange(other.m_folder, -1)), m_shownFolder(std::move(other.m_shownFolder)),
      m_name(std::move(other.m_name)), m_exists(other.m_exists), m_status(other.m_status)
{
}

FilePlace &FilePlace::operator=(FilePlace &&other) noexcept
{
    if (this != &other) {
        Close(m_folder);
        m_folder = std::exchange(other.m_folder, -1);
        m_shownFolder = std::move(other.m_shownFolder);
        m_name = std::move(other.m_name);
        m_exists = other.m_exists;
        m_status = other.m_status;
    }
    return *this;
}

void FilePlace::Reset()
{
    Close(m_folder);
    m_folder = -1;
    m_shownFolder.clear();
    m_name.clear();
    m_exists = false;
    m_status = {};
}

void FilePlace::Hold(int folder, const QByteArray &shownFolder, const QByteArray &name)
{
    Close(m_folder);
    m_folder = folder;
    Show(shownFolder, name);
}

void FilePlace::Show(const QByteArray &shownFolder, const QByteArray &name)
{
    m_shownFolder = shownFolder;
    m_name = name;
    m_exists = false;
    m_status = {};
}

void FilePlace::Found(const struct stat &status)
{
    m_exists = true;
    m_status = status;
}

bool FilePlace::Restat()
{
    m_exists = m_folder >= 0 && ::fstatat(m_folder, m_name.constData(), &m_status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!m_exists)
        m_status = {};
    return m_exists;
}

QByteArray FilePlace::Shown() const
{
    if (m_name == ".")
        return m_shownFolder.endsWith('/') ? m_shownFolder : m_shownFolder + '/';
    return JoinInFolder(m_shownFolder, m_name);
}

QByteArray FilePlace::RealFolder() const
{
    if (m_folder < 0)
        return m_shownFolder;
    QByteArray real(PATH_MAX, Qt::Uninitialized);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_folder);
    const ssize_t n = ::readlink(self.constData(), real.data(), size_t(real.size()));
    if (n <= 0 || n >= real.size() || real[0] != '/')
        return m_shownFolder;
    real.truncate(n);
    return real;
}

QByteArray FilePlace::Named(const QByteArray &name) const
{
    if (m_folder >= 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_folder);
        struct stat there {}, held {};
        // The entry is the folder itself where /proc is mounted; a chroot without it has none.
        if (::stat(self.constData(), &there) == 0 && ::fstat(m_folder, &held) == 0 && there.st_dev == held.st_dev
            && there.st_ino == held.st_ino)
            return JoinInFolder(self, name);
    }
    return JoinInFolder(m_shownFolder, name);
}

int FilePlace::OpenFolderForReading() const
{
    if (m_folder < 0) {
        errno = EBADF;
        return -1;
    }
    return ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void SetLinkFollower(long uid)
{
    g_follower = uid;
}

FileWriteError PlaceFile(const QByteArray &path, LastLink last, FilePlace &place, int *number)
{
    int ignored = 0;
    int &error = number ? *number : ignored;
    error = 0;
    place.Reset();
    if (path.isEmpty()) {
        error = ENOENT;
        return FileWriteError::PathNotFound;
    }
    // The folder a relative link's text starts from: the one the link is in.
    int base = AT_FDCWD;
    QByteArray baseShown;
    QByteArray text = path;
    FilePlace previous;  // holds `base` open while the next folder is opened from it
    for (int links = 0;;) {
        QByteArray folderText, name;
        Split(text, folderText, name);
        const bool absolute = text.startsWith('/');
        const QByteArray shown = absolute || baseShown.isEmpty() ? folderText
                                 : folderText == "."                ? baseShown
                                                                     : JoinInFolder(baseShown, folderText);
        // "/." keeps the folder's own name from being the path's end: a link there is a folder
        // on the way, followed as the system follows it.
        const int folder = ::openat(absolute ? AT_FDCWD : base, JoinInFolder(folderText, ".").constData(),
                                    O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            error = errno;
            place.Show(error == ENOENT ? AsFarAsItExists(absolute ? AT_FDCWD : base, folderText, shown) : shown, name);
            return WriteErrorOf(error);
        }
        place.Hold(folder, shown, name);
        struct stat status {};
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            error = errno;
            return error == ENOENT ? FileWriteError::None : WriteErrorOf(error);
        }
        place.Found(status);
        if (!S_ISLNK(status.st_mode) || last == LastLink::Keep)
            return FileWriteError::None;
        struct stat folderStatus {};
        if (::fstat(folder, &folderStatus) != 0) {
            error = errno;
            return WriteErrorOf(error);
        }
        if (!MayFollow(status, folderStatus))
            return FileWriteError::LinkInSharedFolder;
        if (++links > kMaxLinks) {
            error = ELOOP;
            return FileWriteError::LinkLoop;
        }
        text = LinkText(folder, name, error);
        if (text.isEmpty())
            return WriteErrorOf(error ? error : ENOENT);
        previous = std::move(place);
        base = previous.Folder();
        baseShown = previous.ShownFolder();
    }
}

#endif
