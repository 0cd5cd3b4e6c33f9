// The quote table of the current set as text for other finance programs: one table of
// export styles, the pure text of a style, and the export to a chosen file or the clipboard.
#pragma once

#include "stocks/StockRecords.h"

#include <QDate>
#include <QString>

#include <span>

enum class ExportLayout { None, Fields, Quicken2, Quicken3, MetaStock, QuoteLink, Prodigy, Xml };

struct ExportStyle
{
    const char *separator;
    const char *defaultName;     // null: no dialog defaults
    const char *extension;
    const char *filterName;
    const char *filterExtension;
    ExportLayout layout;
    const char *rowEnd;
};

constexpr int ExportStyleCount = 16;
constexpr int ClipboardStyle = 14;
constexpr int XmlStyle = 15;

// The style's row of the table; a number outside 0..15 is a style without a layout.
const ExportStyle &ExportStyleOf(int style);

// The whole text of the style (without the final CR LF a file gets), for the rows given.
QString ExportText(int style, std::span<const StockRecord> rows, const QDate &today);

// The quote date of a LastUpdate text, always a valid MM/dd/yy: "Feb 14 ...", "Feb  5 ..." are
// dated in the latest year whose month and day are not after today and that has the day
// (29 February); "Feb 5, 2003" and "12/14/26 ..." carry their own year. A LastUpdate that
// is only a time ("4:00PM") is a quote of today, and so is any text that names no valid
// date in these forms (an impossible day, a month that is no English abbreviation).
QString QuoteDate(const QString &lastUpdate, const QDate &today);

// The rows of the current set, 0 .. StockCount - 1.
std::span<const StockRecord> CurrentSetRows();

// Writes the style's text to the file chosen in the save dialog, or to the clipboard for
// the clipboard style; a cancelled dialog or a failed write leaves any old file as it was.
void ExportQuotes(int style);
