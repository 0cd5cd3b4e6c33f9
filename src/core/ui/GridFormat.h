// Layout and styling helpers for a data grid: column widths in per cent of the grid's width,
// column alignments, header texts, one styled cell, and link-looking cells.
// Each step that the grid refuses (an index beyond it, a bad value) is skipped silently.
#pragma once

#include <QStringList>
#include <QVector>

class FlexGrid;

// Column i gets widths[i] per cent of the grid's outer width (twips, halves to even).
void SetColumnWidths(FlexGrid* grid, const QVector<double>& widths);
// Column i gets the alignment code alignments[i].
void SetColumnAlignments(FlexGrid* grid, const QVector<int>& alignments);
// TextArray(i) = headers[i]: row 0 from column 0, running on into row 1 past the last column.
void SetColumnHeaders(FlexGrid* grid, const QStringList& headers);
// Makes (row, col) current, writes the text and sets alignment, back colour, bold, no
// underline and fore colour, in that order. spare is not looked at.
void FormatCell(FlexGrid* grid, int row, int col, const QString& text, int alignment, bool bold,
                int spare, quint32 foreColor, quint32 backColor);
// Col = col; then each row from fromRow to toRow is underlined and coloured blue.
void MarkLinkCells(FlexGrid* grid, int fromRow, int toRow, int col);
