// Fuzzes the headline extractor with arbitrary page bytes.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/files/AnsiText.h"
#include "update/TaskText.h"
#include "update/UpdateTasks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = DecodeAnsi(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // As Parse_News reads a page: its lines joined.
    const QStringList lines = NewsHeadlineLines(JoinLines(page));
    for (const QString& line : lines) {
        // Every line is one quoted record ending in ";" and holds no line break,
        // so the headline file keeps one line per row.
        if (!line.startsWith(QLatin1Char('"')) || !line.endsWith(QLatin1String(";\""))
            || line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            std::abort();
    }
    return 0;
}
