// Cache pages: a temporary file beside the page, renamed over it.
#include "CacheFile.h"

#include "platform/FileReplace.h"

bool WriteCacheFile(const QString& path, const QByteArray& bytes)
{
    return ReplaceFile(path, bytes, FileKind::CachePage);
}
