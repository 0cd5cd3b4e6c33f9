// windows-1252 conversion and the file read/write helpers built on it.
#include "platform/files/AnsiText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

#ifndef Q_OS_WIN
#include "platform/files/FilePlace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// The 0x80..0x9F block of windows-1252; the five unassigned bytes keep their C1 code so
// that every byte survives a decode and encode unchanged. Fixed here so that the
// conversion never depends on which codecs the Qt build carries.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline char16_t FromAnsi(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
}

inline char ToAnsi(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return char(0x80 + i);
    return '?';
}
} // namespace

QString DecodeAnsi(const QByteArray &bytes)
{
    // Latin-1 widening is Qt's vectorised path; only bytes 0x80..0x9F differ from it.
    QString out = QString::fromLatin1(bytes);
    const unsigned char *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QChar *d = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        // Eight plain ASCII bytes at once are skipped.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, s + i, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        if (s[i] >= 0x80 && s[i] < 0xA0) {
            if (!d)
                d = out.data();
            d[i] = QChar(FromAnsi(s[i]));
        }
    }
    return out;
}

QStringList CharactersOutsideAnsi(const QString &text)
{
    QStringList found;
    for (const uint code : QStringView(text).toUcs4()) {
        if (code == '?' || (code <= 0xFFFF && ToAnsi(char16_t(code)) != '?'))
            continue;
        const char32_t c = code;
        const QString one = QString::fromUcs4(&c, 1);
        // A mark that shows nothing (a direction mark, a joiner) is named by its number.
        const QChar::Category category = QChar::category(c);
        const bool shows = QChar::isPrint(c) && category != QChar::Other_Format && category != QChar::Separator_Space;
        const QString named = shows ? QStringLiteral("\"%1\"").arg(one)
                                    : QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        if (!found.contains(named))
            found << named;
    }
    return found;
}

QByteArray EncodeAnsi(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    const QChar *s = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = ToAnsi(s[i].unicode());
    return out;
}

// Anything but a regular file is refused before it is opened, and the open itself never
// waits (a pipe with no writer); the kind is asked again of what was opened, should the name
// have changed hands in between.
bool OpenFileForReading(QFile &f, FileReadError *reason, QIODevice::OpenMode mode)
{
    FileReadError ignored = FileReadError::None;
    FileReadError &error = reason ? *reason : ignored;
    const QString path = f.fileName();
    mode |= QIODevice::ReadOnly;
#ifdef Q_OS_WIN
    if (!f.exists()) {
        error = FileReadError::NotFound;
        return false;
    }
    if (QFileInfo(path).isDir()) {
        error = FileReadError::NotAFile;
        return false;
    }
    error = f.open(mode) ? FileReadError::None : FileReadError::ReadFailed;
    return error == FileReadError::None;
#else
    // The file is found as the writer finds it: a link at the path's end that the system's rule
    // for shared folders refuses is not read through either.
    FilePlace place;
    const FileWriteError unreached = PlaceFile(QFile::encodeName(path), LastLink::Follow, place);
    if (unreached != FileWriteError::None || !place.Exists()) {
        error = unreached == FileWriteError::None || unreached == FileWriteError::PathNotFound ? FileReadError::NotFound
                : unreached == FileWriteError::NameTooLong ? FileReadError::NameTooLong
                                                            : FileReadError::ReadFailed;
        return false;
    }
    error = FileReadError::NotAFile;
    if (!S_ISREG(place.Status().st_mode))
        return false;
    const int fd = ::openat(place.Folder(), place.Name().constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? FileReadError::NotFound : FileReadError::ReadFailed;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = FileReadError::ReadFailed;
    if (!f.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    error = FileReadError::None;
    return true;
#endif
}

std::optional<QByteArray> ReadFileBytes(const QString &path, qint64 cap, FileReadError *error)
{
    auto fail = [error](FileReadError e) -> std::optional<QByteArray> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (path.isEmpty())
        return fail(FileReadError::NotFound);
    QFile f(path);
    FileReadError opened = FileReadError::None;
    if (!OpenFileForReading(f, &opened))
        return fail(opened);
    if (f.size() > cap)
        return fail(FileReadError::TooLarge);
    // Read straight into a buffer sized for the file (not for the cap); a file that grew
    // meanwhile is read on in pieces up to the cap.
    QByteArray bytes(qsizetype(f.size()), Qt::Uninitialized);
    qsizetype used = 0;
    while (used < bytes.size()) {
        const qint64 got = f.read(bytes.data() + used, bytes.size() - used);
        if (got <= 0)
            break;
        used += got;
    }
    bytes.truncate(used);
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(qMin<qint64>(qint64(1) << 20, cap + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > cap)
            return fail(FileReadError::TooLarge);
    }
    if (f.error() != QFileDevice::NoError)
        return fail(FileReadError::ReadFailed);
    if (error)
        *error = FileReadError::None;
    return bytes;
}

QString FileReadProblem(const QString &path, FileReadError error, qint64 cap)
{
    if (error == FileReadError::NameTooLong)
        return QStringLiteral("its name, or the path to it, is longer than the system allows");
    FileWriteError unfollowed = FileWriteError::LinkLoop;
    const QString target = FinalLinkTarget(path, &unfollowed);
    if (target.isEmpty())
        return FileWriteErrorText(unfollowed);
    const QString kind = NotAFileKind(target);
    if (!kind.isEmpty())
        return kind;
    if (error == FileReadError::TooLarge)
        return QStringLiteral("it is larger than %1 MB").arg(cap / (1024 * 1024));
    if (error == FileReadError::NotFound)
        return QStringLiteral("it does not exist");
    // QFile reports a refused open as a plain open error, so the permissions are asked of
    // the system first, for this very user. A file the system would not even look at (behind
    // a folder this user may not search) is said by the open's own error.
    const QFileInfo info(target);
    if (info.exists() && !info.isReadable())
        return QStringLiteral("its permissions do not let this user open it");
#ifdef Q_OS_WIN
    QFile file(target);
    if (file.open(QIODevice::ReadOnly))
        return QStringLiteral("the system stopped the read part way");
    return QStringLiteral("the system says \"%1\"").arg(file.errorString());
#else
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return QStringLiteral("the system stopped the read part way");
    }
    return QStringLiteral("the system says \"%1\"").arg(qt_error_string(errno));
#endif
}

QString ReadAnsiFile(const QString &path, qint64 cap, FileReadError *error)
{
    const auto bytes = ReadFileBytes(path, cap, error);
    return bytes ? DecodeAnsi(*bytes) : QString();
}

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, FileWriteError *error)
{
    return ReplaceFile(path, bytes, FileKind::UserFile, error);
}

bool WriteAnsiFileAtomic(const QString &path, const QString &text, FileWriteError *error)
{
    return WriteFileAtomic(path, EncodeAnsi(text), error);
}

#ifdef Q_OS_WIN

bool AppendFileBytes(const QString &path, const QByteArray &bytes, FileWriteError *)
{
    // Unbuffered, so that the write itself says how much the disk took.
    QFile f(path);
    if (QFileInfo(path).isDir() || !f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 start = f.size();
    if (f.write(bytes) == bytes.size() && f.flush()) {
        f.close();
        return f.error() == QFileDevice::NoError;
    }
    // An entry is there whole or not at all: what part of it the disk took is cut off.
    f.resize(start);
    return false;
}

#endif

bool AppendAnsiFile(const QString &path, const QString &text)
{
    return AppendFileBytes(path, EncodeAnsi(text));
}
