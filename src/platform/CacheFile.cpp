// Cache pages: a temporary file beside the page, renamed over it.
#include "CacheFile.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN

bool WriteAndReplace(const QString& temporary, const QString& path, const QByteArray& bytes)
{
    QFile file(temporary);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ok = ok && file.write(bytes) == bytes.size();
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    std::error_code error;
    // A rename replaces the old page in one step (QFile::rename would not replace it).
    if (ok)
        std::filesystem::rename(std::filesystem::path(temporary.toStdWString()),
                                std::filesystem::path(path.toStdWString()), error);
    return ok && !error;
}

#else

// The plain system calls: one page costs an open, a write, a close and a rename.
bool WriteAndReplace(const QString& temporary, const QString& path, const QByteArray& bytes)
{
    const QByteArray from = QFile::encodeName(temporary);
    const int fd = ::open(from.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data += n;
        left -= n;
    }
    const bool closed = ::close(fd) == 0;
    return left == 0 && closed && std::rename(from.constData(), QFile::encodeName(path).constData()) == 0;
}

#endif

} // namespace

bool WriteCacheFile(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".part");
    if (WriteAndReplace(temporary, path, bytes))
        return true;
    QFile::remove(temporary);
    return false;
}
