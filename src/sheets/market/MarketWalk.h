// The walk every market-wide sheet follows: read one fixed cache page, normalise it, cut
// one table, walk its rows into the grid, style the grid. A sheet is one MarketSheet value
// (its parameters) plus hooks for the few steps where it goes its own way.
#pragma once

#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetGrid.h"
#include "sheets/stock/SheetText.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <utility>

class FlexGrid;

namespace Market {

// Where the cut begins: at the first "<table" after the start marker, or at the marker.
enum class TableRule { NextTable, FromMarker };

// Cells: each cell into its own grid cell, an empty row appended after each table row.
// Lines: one appended grid row per table row, of its non-empty cell texts.
// LinesKeepColumns: the same with every cell text, so each cell keeps its column.
enum class Fill { Cells, Lines, LinesKeepColumns };

struct MarketSheet
{
    QString kind;                       // stored in CurrentView
    QString cacheFile;                  // fixed name in Cache/DataSheet
    bool hourglass = true;
    QVector<Sheet::Replacement> beforeCut;    // in order, before the outer cut
    std::optional<std::pair<QString, QString>> outerCut;
    QVector<Sheet::Replacement> replacements; // in order, after the outer cut
    bool cut = true;                    // false: the walk gets the whole normalised text
    QString startMarker;
    TableRule tableRule = TableRule::NextTable;
    QString endMarker = QStringLiteral("</table>");
    int rows = 2;                       // after the reset
    int cols = 5;
    int firstRow = 0;                   // grid row of the first table row (cell fill)
    Fill fill = Fill::Cells;
    bool openRowEndsWalk = false;       // a "<tr" without "</tr>" ends the walk, not an error
    int listsFrom = -1;                 // cell fill: cells from this one on are comma lists
                                        // (SplitListCells); below 0 no comma splits a cell
    QVector<int> linkCols;
    int linkRowsFrom = 1;
    QVector<int> alignments;
    std::optional<int> headerAlign = 4; // row 0's cells, columns 0 .. headerCols-1
    int headerCols = -1;                // -1: every column
    bool setTopRow = true;
    QString title;
    int titleCol = 0;                   // the title goes into row 1
    Sheet::Look titleLook{.bold = true, .back = Sheet::White};
    int height0 = 2;                    // row heights in row units
    std::optional<int> height1 = 2;     // unset: row 1 keeps the height the walk gave it
    int hiddenRows = 1;                 // trailing rows of height 0
    bool hideFirst = false;             // trailing rows hidden before rows 0 and 1 get their heights
    QVector<double> widths;
    QStringList headers;
    Sheet::MessageRule message;

    // Departures. Each runs at its step when set.
    // After the cut, with the cut table (a check of the page before the grid is touched).
    std::function<void(Sheet::Build&, const QString& table)> checkCut;
    bool lockGrid = false;              // the grid's window stays frozen from the reset on
    // Replaces the walk (step 7); gets the cut table text.
    std::function<void(Sheet::Build&, const QString& table)> walk;
    // End of each table row of a cell fill, with the grid row just written.
    std::function<void(Sheet::Build&, int writtenRow)> rowEnd;
    // Each appended line of a line fill, before it is added.
    std::function<QString(const QString& line)> line;
    // After each appended line: its grid row and the row's raw cell texts (views of the page).
    std::function<void(FlexGrid*, int row, const QList<QStringView>& rawCells)> afterLine;
    // After the header row's alignment (colours of the data rows).
    std::function<void(Sheet::Build&)> afterHeader;
    // Last step before drawing comes back.
    std::function<void(Sheet::Build&)> finish;
};

// Runs the whole walk in the sheet frame; false when it ended without a sheet.
bool RunSheet(const MarketSheet& sheet);

// The cut of step 5 on a normalised text: from the marker (or the next "<table" after it)
// up to the end marker. Raises 5 when the start or the end is not found.
QString CutTable(const QString& text, const QString& marker, TableRule rule, const QString& endMarker,
                 qsizetype* start = nullptr);

// A table row with every `separator` from its cell `fromCell` on (counted from 0) made a
// cell boundary, so each entry of a list cell ("Profile,News") gets a grid cell of its own,
// while the cells before it keep their commas: a company named "Baker, Stone and Co", an
// index at "12,345.67". A cell runs from its "<td" up to `cellEnd`; a row with fewer cells
// comes back as it was.
QString SplitListCells(QStringView row, int fromCell, QStringView separator = u",",
                       QStringView cellEnd = u"</td>");

// How the cell-mode walk writes a table.
struct CellWalk
{
    QVector<int> linkCols;
    int linkRowsFrom = 0;
    bool openRowEndsWalk = false;
    int firstCol = 0;                                     // column of each row's first cell
    int listsFrom = -1;                                   // SplitListCells from this cell on
    std::function<QString(const QString&)> rowText;      // cleans a row (after that split)
    std::function<void(int writtenRow)> rowEnd;          // after the empty row is appended
};

// The cell-mode walk from (row, firstCol): every cell into its grid cell, link look on the
// link columns from linkRowsFrom, an empty row appended after each table row. Returns the
// row after the last.
int WalkCells(FlexGrid* grid, const QString& table, int row, const CellWalk& how);

// Red for a leading "-", blue for a leading "+"; other cells keep the standard colour.
void SignColour(FlexGrid* grid, int row, int col);

} // namespace Market
