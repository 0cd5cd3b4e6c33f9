// Cache pages: a temporary file beside the page, renamed over it.
#include "CacheFile.h"

bool WriteCacheFile(const QString& path, const QByteArray& bytes, FileWriteError* error)
{
    return ReplaceFile(path, bytes, FileKind::CachePage, error);
}
