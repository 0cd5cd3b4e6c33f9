// Fuzzes the text-to-number conversions and the number pictures.
#include "platform/runtime/Format.h"
#include "platform/runtime/VbError.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < sizeof(double) + 1)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const QString rest = QString::fromLatin1(reinterpret_cast<const char *>(data + sizeof value),
                                             qsizetype(size - sizeof value));
    // The rest serves both as a picture and as a number text.
    (void)Format(value, rest.left(40));
    (void)GeneralText(value);
    (void)GeneralTextSingle(float(value));
    (void)Val(rest);
    const bool numeric = IsNumeric(rest);
    try {
        const double d = CDbl(rest);
        if (!numeric || std::isnan(d))
            std::abort();
    } catch (const VbError &e) {
        if (numeric || e.Number != 13)
            std::abort();
    }
    // The general text of a finite double reads back as the same double to 15 digits.
    if (std::isfinite(value)) {
        const double back = CDbl(GeneralText(value));
        if (value != 0 && std::fabs(back - value) > std::fabs(value) * 1e-14)
            std::abort();
    }
    return 0;
}
