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

} // namespace

ServerListRead ServerListNames(QByteArrayView bytes, qsizetype maxNames, qsizetype maxChars)
{
    ServerListRead read;
    qsizetype roomNames = std::max<qsizetype>(0, maxNames);
    qsizetype roomChars = std::max<qsizetype>(0, maxChars);
    bool full = roomNames == 0;
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    // One pass over the bytes with no copy and no call per line: a file of millions of
    // empty or one-letter lines costs a few milliseconds. A line's bad bytes are counted
    // as it goes, so its end decides at once.
    const unsigned char* line = begin;
    qsizetype bad = 0;
    for (const unsigned char* p = begin;; ++p) {
        if (p < end && *p != '\n') {
            bad += NotInName[*p];
            continue;
        }
        qsizetype length = p - line;
        if (length > 0 && p[-1] == '\r') {
            // The CR of a CR LF ending (or of the last line) is no part of the name.
            --length;
            --bad;
        }
        if (length > 0) {
            if (bad > 0 || length > NewsClient::MaxGroupNameChars) {
                ++read.refused;
            } else if (!full && length <= roomChars) {
                read.names << DecodeAnsi(QByteArray::fromRawData(reinterpret_cast<const char*>(line), length));
                roomChars -= length;
                full = --roomNames == 0;
            } else {
                // The first name that does not fit closes the list, as adding names does.
                full = true;
                ++read.leftOut;
            }
        }
        if (p >= end)
            break;
        line = p + 1;
        bad = 0;
    }
    return read;
}
