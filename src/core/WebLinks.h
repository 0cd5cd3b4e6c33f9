// Link cells of a sheet grid: which cell of which sheet kind opens which research page.
// Pure functions: the main grid and the Zoom windows both ask them and open the result.
#pragma once

#include <QString>

#include <functional>

struct GridLinkResult
{
    enum Action { None, MarkRed, Url };
    Action Do = None;
    QString Address; // for Url: an absolute http(s) address, every cell text encoded

    bool operator==(const GridLinkResult &) const = default;
};

// Text of a column of the clicked row.
using GridCellText = std::function<QString(int col)>;

// What a click on (row, col) of a sheet of `kind` does. "ABS" and "AIS" mark the cell red
// on any row; other links lie in rows 2 and below; fund lists ("F_...") and unknown kinds
// open nothing. Cells that would make an unsafe address open nothing.
GridLinkResult GridLink(const QString &kind, int col, int row, const GridCellText &cell);

// True when the pointer over column `col` of a sheet of `kind` shows the link cursor in a
// Zoom window.
bool IsGridLinkColumn(const QString &kind, int col);
// The same on the main grid, where the ticker column of this week's and next week's split
// calendars shows it too (those cells open a quote page there).
bool IsMainGridLinkColumn(const QString &kind, int col);

// Pieces of cell texts the links are built from, kept apart for their own tests.
namespace WebLink {
// Trimmed, then cut to its first four characters.
QString SymbolOfFour(const QString &cell);
// The text inside the first "(" ... ")" with every ")" removed and blanks trimmed;
// false when there is no "(" or no ")" after it.
bool OptionTicker(const QString &cell, QString *ticker);
} // namespace WebLink
