// Fuzzes the recommendation-value extractor with arbitrary page bytes.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/files/AnsiText.h"
#include "update/UpdateTasks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = DecodeAnsi(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const std::optional<QString> text = RecommendationText(page);
    if (text) {
        // The value never runs into a tag.
        if (text->contains(QLatin1Char('<')))
            std::abort();
        (void)RecommendationNumber(*text);
    }
    return 0;
}
