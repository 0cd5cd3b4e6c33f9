// A group name judged on its windows-1252 bytes, before any decoding: the reader takes a
// name with no blank and no control character, as NewsClient::ValidGroupName does on text.
#pragma once

#include <QByteArrayView>

#include <array>

// Bytes a group name may not hold: blanks and control characters. windows-1252 gives every
// other byte a character at or above the blank, one character a byte.
inline constexpr std::array<bool, 256> NotInGroupName = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[size_t(c)] = true;
    table[' '] = true;
    table[0x7f] = true;
    return table;
}();

// True when the bytes decode to a name ValidGroupName takes (its length aside).
inline bool GroupNameBytesValid(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return false;
    int bad = 0;
    for (const char byte : bytes)
        bad += NotInGroupName[static_cast<unsigned char>(byte)];
    return bad == 0;
}
