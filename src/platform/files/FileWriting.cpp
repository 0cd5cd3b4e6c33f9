// The writer's steps on an open file: every byte written, flushed, and the tests' probe.
#include "platform/files/FileWriting.h"

#ifndef Q_OS_WIN

#include "platform/files/FileReplace.h"
#include "platform/files/FilePlace.h"

#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// Each probe lives in a function-local static, so it exists before its first use; an empty
// function means no probe is set.
std::function<void(const QByteArray &)> &Probe()
{
    static std::function<void(const QByteArray &)> probe;
    return probe;
}

std::function<void(const QByteArray &)> &LookProbe()
{
    static std::function<void(const QByteArray &)> probe;
    return probe;
}

} // namespace

void RunProbe(const QByteArray &watched)
{
    if (Probe() && !watched.isEmpty())
        Probe()(watched);
}

void SetReplaceFileProbe(std::function<void(const QByteArray &temporary)> probe)
{
    Probe() = std::move(probe);
}

void RunLookProbe(const QByteArray &watched)
{
    if (LookProbe() && !watched.isEmpty())
        LookProbe()(watched);
}

void SetReplaceFileLookProbe(std::function<void(const QByteArray &file)> probe)
{
    LookProbe() = std::move(probe);
}

int WriteAll(int fd, const QByteArray &bytes, const QByteArray &watched)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        RunProbe(watched);
        // Each piece is at most 1 << 30 bytes, so 3 GiB goes in at least three writes, each after
        // the probe; EINTR retries the same piece.
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(left, qint64(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write that takes nothing and reports no error would loop forever, so it is reported as
        // EIO.
        if (n == 0)
            return EIO;
        data += n;
        left -= n;
    }
    return 0;
}

int ReadAllBytes(int fd, qint64 sizeHint, qint64 cap, QByteArray &bytes)
{
    // One byte past the hint lets a short read reveal the end: hint 100, cap 1000 gives 101 bytes,
    // and a 100-byte file ends on a read of 0.
    bytes.resize(qBound<qint64>(0, sizeHint, cap) + 1);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > cap)
                return EFBIG;
            // Growth stops at cap + 1, so a longer file fills that last byte and returns EFBIG
            // above.
            bytes.resize(qMin<qint64>(bytes.size() * 2, cap + 1));
        }
        // pread at offset `have` reads from the start whatever the descriptor's own offset is.
        const ssize_t n = ::pread(fd, bytes.data() + have, size_t(bytes.size() - have), off_t(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        have += n;
    }
    bytes.truncate(have);
    return have > cap ? EFBIG : 0;
}

int SyncData(int fd)
{
#if defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    // fdatasync skips metadata such as times but still flushes a changed length.
    return ::fdatasync(fd);
#else
    return ::fsync(fd);
#endif
}

void SyncFolder(const FilePlace &place)
{
    const int fd = place.OpenFolderForReading();
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

#endif
