// Reading the names of Server.lst without copying a damaged file's long lines, a slice at
// a time.
#include "messaging/news/ServerListFile.h"

#include "messaging/news/GroupNameBytes.h"
#include "messaging/news/NewsClient.h"
#include "platform/files/AnsiText.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <array>

namespace {

// Bytes of an open line worth holding: a name and the CR of its line end.
constexpr qsizetype MaxOpenBytes = NewsClient::MaxGroupNameChars + 1;

// Bytes read and scanned between two looks at the clock: a few milliseconds of one-letter
// names (two thousand of them) in the slowest build.
constexpr qint64 PieceBytes = 4 * 1024;
// The time one turn of the event loop gives the read; the rest of the turn is the window's.
constexpr int SliceMs = 10;

} // namespace

ServerListScan::ServerListScan(qsizetype maxNames, qsizetype maxChars)
    : m_roomNames(std::max<qsizetype>(0, maxNames))
    , m_roomChars(std::max<qsizetype>(0, maxChars))
    , m_full(m_roomNames == 0)
{
}

void ServerListScan::Feed(QByteArrayView piece)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(piece.data());
    const auto* const end = begin + piece.size();
    // One pass over the bytes with no copy and no call per byte: a file of millions of
    // empty or one-letter lines costs a few milliseconds. A line's bad bytes are counted
    // as it goes, so its end decides at once.
    const unsigned char* line = begin;
    qsizetype bad = m_openBad;
    for (const unsigned char* p = begin; p < end; ++p) {
        if (*p != '\n') {
            bad += NotInGroupName[*p];
            continue;
        }
        EndLine(line, p - line, bad);
        line = p + 1;
        bad = 0;
    }
    // The rest begins a line a later piece ends.
    const qsizetype rest = end - line;
    m_openLength += rest;
    m_openBad = bad;
    if (rest > 0)
        m_openCr = end[-1] == '\r';
    if (m_openLength <= MaxOpenBytes)
        m_open.append(reinterpret_cast<const char*>(line), rest);
    else
        m_open.clear();
}

ServerListRead ServerListScan::Finish()
{
    if (m_openLength > 0)
        EndLine(nullptr, 0, m_openBad);
    return std::move(m_read);
}

void ServerListScan::EndLine(const unsigned char* start, qsizetype length, qsizetype bad)
{
    const qsizetype opened = m_openLength;
    qsizetype total = opened + length;
    // The CR of a CR LF ending (or of the last line) is no part of the name.
    if (total > 0 && (length > 0 ? start[length - 1] == '\r' : m_openCr)) {
        --total;
        --bad;
    }
    if (total > 0) {
        if (bad > 0 || total > NewsClient::MaxGroupNameChars) {
            ++m_read.refused;
        } else if (!m_full && total <= m_roomChars) {
            const char* bytes = reinterpret_cast<const char*>(start);
            if (opened > 0) {
                m_open.append(bytes, length);
                bytes = m_open.constData();
            }
            m_read.names << DecodeAnsi(QByteArray::fromRawData(bytes, total));
            m_roomChars -= total;
            m_full = --m_roomNames == 0;
        } else {
            // The first name that does not fit closes the list, as adding names does.
            m_full = true;
            ++m_read.leftOut;
        }
    }
    if (opened > 0) {
        m_openLength = 0;
        m_openBad = 0;
        m_openCr = false;
        m_open.clear();
    }
}

ServerListRead ServerListNames(QByteArrayView bytes, qsizetype maxNames, qsizetype maxChars)
{
    ServerListScan scan(maxNames, maxChars);
    scan.Feed(bytes);
    return scan.Finish();
}

ServerListReader::ServerListReader(qsizetype maxNames, qsizetype maxChars, QObject* parent)
    : QObject(parent)
    , m_maxNames(maxNames)
    , m_maxChars(maxChars)
    , m_scan(maxNames, maxChars)
{
    // Its own, so that the window the reader works for stops it when it closes.
    m_turns.setParent(this);
    m_turns.setInterval(0);
    connect(&m_turns, &QTimer::timeout, this, &ServerListReader::ReadSome);
}

ServerListReader::Start ServerListReader::Read(const QString& path, qint64 maxBytes)
{
    Stop();
    m_file.setFileName(path);
    // A folder or a pipe in the list's place is not opened (a pipe would keep the window
    // waiting for a writer).
    if (!OpenFileForReading(m_file, nullptr, QIODevice::Unbuffered))
        return Start::NotOpened;
    if (m_file.size() > maxBytes) {
        m_file.close();
        return Start::TooLarge;
    }
    m_left = maxBytes;
    m_scan = ServerListScan(m_maxNames, m_maxChars);
    m_read = {};
    m_piece.resize(PieceBytes);
    m_turns.start();
    return Start::Reading;
}

void ServerListReader::Stop()
{
    m_turns.stop();
    m_file.close();
}

void ServerListReader::ReadSome()
{
    const QDeadlineTimer deadline(SliceMs);
    do {
        // A file that grew since it was opened is read up to the size allowed.
        const qint64 got = m_left > 0 ? m_file.read(m_piece.data(), std::min<qint64>(m_piece.size(), m_left)) : 0;
        if (got <= 0) {
            Stop();
            m_read = m_scan.Finish();
            emit Finished();
            return;
        }
        m_scan.Feed(QByteArrayView(m_piece.constData(), got));
        m_left -= got;
    } while (!deadline.hasExpired());
}
