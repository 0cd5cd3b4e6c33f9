// The frame every summary section runs in: progress text, the stock's cache page read
// whole, the section's own cut and walk, and the two outcomes of a failure (the section's
// no-data text when a marker or closing tag is missing, an empty body otherwise).
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace Summary {

inline constexpr char CrLf[] = "\r\n";
// No-data texts: plain for the earnings, statement and option sections, small for the
// analyst-site sections and the recommendation bar.
QString NoData();
QString NoDataSmall();

using Progress = std::function<void(const QString& text)>;

// Where a section reads from and what it shows on the way.
struct SectionSource
{
    const char* progress;   // progress text for the options dialog's label
    const char* suffix;     // cache file suffix after the symbol
    bool smallNoData;       // which no-data text a missing marker gives
    bool yieldAfterRead;
};

// Shows the progress text, reads CurrentSymbol's cache page (an unsafe symbol or a
// missing file reads as empty text) and hands it to build. A missing marker, end marker
// or closing tag (run-time error 5) gives the no-data text; any other failure an empty
// body. The body build returns is kept only when it finishes.
QString RunSection(const Progress& progress, const SectionSource& source,
                   const std::function<QString(const QString& page)>& build);

// Today's date for the page head; tests fix it.
QDate Today();
void SetTodayForTests(std::function<QDate()> clock);

} // namespace Summary
