// Fuzzes the quote-page extractor with arbitrary page bytes.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/files/AnsiText.h"
#include "stocks/StockRecords.h"
#include "update/UpdateTasks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = DecodeAnsi(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    StockRecord record;
    record.Symbol = QStringLiteral("SYM");
    const QString name = ParseQuoteText(page, record);
    // The name is cell 0, stored in Name; the symbol is never written.
    if (name != record.Name && !name.isEmpty())
        std::abort();
    if (record.Symbol != QLatin1String("SYM"))
        std::abort();
    return 0;
}
