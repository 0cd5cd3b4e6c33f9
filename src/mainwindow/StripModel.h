// The seven lines of the stock strip as plain state, and the rules that fill and
// scroll them from the current set. The window mirrors this state in its labels.
#pragma once

#include <QString>

#include <array>
#include <functional>

struct StripLine
{
    QString Caption = QStringLiteral(" "); // one blank until the first fill
    bool Bold = false;                     // bold and blue: the current symbol
    bool Visible = true;                   // the label is shown
    bool HasPicture = true;                // the rating picture holds a picture
};

constexpr int StripLineCount = 7;
using StripLines = std::array<StripLine, StripLineCount>;

// Fills lines from rows 0..6 of Stocks, skipping one-character symbols; the lines
// after the last filled one keep their captions.
void LoadStripLines(StripLines &lines);

// Empties every caption.
void ClearStripLines(StripLines &lines);

// One scrolling step anchored on the caption of line 0. `lineFits(n)` tells whether
// line n's label lies above the down arrow (only a downward step changes visibility).
void ScrollStripLines(StripLines &lines, bool up, const QString &currentSymbol,
                      const std::function<bool(int)> &lineFits);

// Puts the row of `symbol` on line 0 and the following rows below it; rows past the
// set lose their picture and caption. Returns false (lines untouched) when the symbol
// is not in the set. `lineFilled(k)` runs after each line that shows a stock.
bool SelectStripLines(StripLines &lines, const QString &symbol,
                      const std::function<void(int)> &lineFilled);

// Line k bold, every other one normal; -1 makes all of them normal.
void MarkStripLine(StripLines &lines, int k);
