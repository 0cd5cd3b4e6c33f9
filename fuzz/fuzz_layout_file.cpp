// Fuzzes the reader of the saved column order with arbitrary bytes: it never reads past the
// end, and what it read writes back into bytes that read the same.
#include "core/ColumnLayout.h"

#include <QByteArray>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly `size` bytes on the heap, so a read past the end is caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ColumnLayoutTable table = DecodeColumnLayout(bytes);
    const QByteArray again = EncodeColumnLayout(table);
    if (again.size() < ColumnLayoutRows * 12)
        std::abort();
    const ColumnLayoutTable reread = DecodeColumnLayout(again);
    for (int i = 0; i < ColumnLayoutRows; ++i) {
        // Characters outside windows-1252 cannot come out of the reader, so nothing is lost.
        if (reread[size_t(i)].Position != table[size_t(i)].Position || reread[size_t(i)].Spare != table[size_t(i)].Spare ||
            reread[size_t(i)].Column != table[size_t(i)].Column || reread[size_t(i)].Header != table[size_t(i)].Header)
            std::abort();
    }
    return 0;
}
