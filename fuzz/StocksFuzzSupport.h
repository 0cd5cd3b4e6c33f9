// Shared body of the data-file reader fuzzers: decoding any bytes must stay inside the
// input, and a decoded table must survive a save and a second read unchanged.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

template <class Table, class Decode, class Encode>
int FuzzDataFile(const uint8_t *data, size_t size, Decode decode, Encode encode)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Table first{};
    decode(bytes, first);
    const QByteArray saved = encode(first);
    Table second{};
    decode(saved, second);
    if (encode(second) != saved)
        std::abort();
    return 0;
}
