// Cache pages: a temporary file beside the page, renamed over it.
#include "CacheFile.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path NativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

bool WriteCacheFile(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".part");
    QFile file(temporary);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ok = ok && file.write(bytes) == bytes.size();
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    std::error_code error;
    // A rename replaces the old page in one step (QFile::rename would not replace it).
    if (ok)
        std::filesystem::rename(NativePath(temporary), NativePath(path), error);
    if (!ok || error) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}
