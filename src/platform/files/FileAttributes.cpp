// A file's extended attributes, its access list among them, carried to its new file.
#include "platform/files/FileAttributes.h"

#ifndef Q_OS_WIN

#include <QList>

#include <cerrno>
#include <sys/types.h>
#include <sys/xattr.h>

namespace {

// What the system answers into a buffer (a list of names, a value), read whole: a buffer too
// small is made as large as the system then says it must be. False, with errno set, when the
// system refused.
template <typename Ask>
bool ReadWhole(Ask ask, QByteArray &out)
{
    QByteArray buffer(1024, Qt::Uninitialized);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t n = ask(buffer.data(), size_t(buffer.size()));
        if (n >= 0) {
            buffer.truncate(n);
            out = buffer;
            return true;
        }
        if (errno != ERANGE)
            return false;
        const ssize_t needed = ask(nullptr, 0);
        if (needed < 0)
            return false;
        buffer.resize(needed + 64);
    }
    errno = ERANGE;
    return false;
}

// The names of a file's attributes; a file system that keeps none has none. False, with errno
// set, when they cannot be listed.
template <typename List>
bool Names(List list, QList<QByteArray> &names)
{
    QByteArray all;
    if (!ReadWhole(list, all))
        return errno == ENOTSUP;
    for (const QByteArray &name : all.split('\0'))
        if (!name.isEmpty())
            names << name;
    return true;
}

} // namespace

bool CarryAttributes(const QByteArray &from, int to)
{
    QList<QByteArray> old, mine;
    if (!Names([&](char *list, size_t size) { return ::llistxattr(from.constData(), list, size); }, old)
        || !Names([&](char *list, size_t size) { return ::flistxattr(to, list, size); }, mine))
        return false;
    for (const QByteArray &name : old) {
        QByteArray value, have;
        if (!ReadWhole([&](char *v, size_t size) { return ::lgetxattr(from.constData(), name.constData(), v, size); },
                       value)) {
            if (errno == ENODATA)  // gone since it was listed
                continue;
            return false;
        }
        // One the new file has already with that value (a security label its folder gives
        // every new file) is left as it is: setting it again may be refused.
        if (mine.contains(name)
            && ReadWhole([&](char *v, size_t size) { return ::fgetxattr(to, name.constData(), v, size); }, have)
            && have == value)
            continue;
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    for (const QByteArray &name : mine)
        if (!old.contains(name) && ::fremovexattr(to, name.constData()) != 0 && errno != ENODATA)
            return false;
    return true;
}

#endif
