// Reading the names of Server.lst without copying a damaged file's long lines.
#include "messaging/news/ServerListFile.h"

#include "messaging/news/NewsClient.h"
#include "platform/AnsiText.h"

#include <algorithm>
#include <array>

namespace {

// Bytes a group name may not hold: blanks and control characters. windows-1252 gives
// every other byte a character at or above the blank, one character a byte.
constexpr std::array<bool, 256> NotInName = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table[' '] = true;
    table[0x7f] = true;
    return table;
}();

// Bytes of an open line worth holding: a name and the CR of its line end.
constexpr qsizetype MaxOpenBytes = NewsClient::MaxGroupNameChars + 1;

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
            bad += NotInName[*p];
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
