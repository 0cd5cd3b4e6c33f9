// What every sheet grid does alike (the main grid, each Zoom window's grid and the news
// reader's list): the header press mark, the header drag, the double-click sort with the
// direction shared by all grids, Select All and Copy.
#pragma once

#include <QString>

class FlexGrid;

// Header drag state of one grid.
struct HeaderDrag
{
    qint16 Armed = 0;  // -1 from a press on a header cell until the button is released
    qint16 Col = -1;   // -1 until the drag starts, then the dragged column
    qint16 X = 0;      // press position, twips
    qint16 Y = 0;

    // Pointer travel (|dx| + |dy|, twips) that starts a drag.
    static constexpr int StartDistance = 50;

    // A press with any button but the right one: arms a drag when it is on a header cell
    // that may move (not column 0 of a grid with one fixed column). True when armed.
    bool Press(const FlexGrid* grid, double x, double y);
    // A pointer move with `button` held: starts the drag (returns true) when armed, the
    // left button alone is held, no drag runs, the pointer has travelled StartDistance
    // and is over the header row. The caller then begins the grid's manual drag.
    bool Move(const FlexGrid* grid, int button, double x, double y);
    void Release() { Armed = 0; }
    // The drop: moves the dragged column to the header cell under the pointer. False (and
    // nothing changed) without a drag, off the header row, or on a fixed column 0.
    bool Drop(FlexGrid* grid) const;
};

// Marks the header of the column under the pointer blue and every other header black;
// the current row stays, the current column becomes the pressed one.
void MarkPressedHeader(FlexGrid* grid);

// Sheet kinds whose rows a double click sorts.
bool IsSortableKind(const QString& kind);
// Flips the shared direction (the first sort of the run ascends) and sorts the grid's
// selected rows by its selected columns.
void SortByDoubleClick(FlexGrid* grid);

void SelectAllCells(FlexGrid* grid);
// The selected block as the clipboard takes it: cells separated by TAB, rows by LF (the
// clipboard gives each platform its own line end), each cell through the spreadsheet
// field guard as tab text, so that a paste keeps every row's cells and runs no formula:
// tabs and line ends in a cell become blanks, a cell that starts like a formula (blanks
// aside) gets an apostrophe unless its whole text is a signed number, and one whose first
// character after blanks is a quote is quoted with its quotes doubled.
QString ClipboardText(const FlexGrid* grid);
void CopyCells(const FlexGrid* grid);
// Ctrl+C copies and Ctrl+A selects, whatever other modifiers are held; true when handled.
bool GridEditKey(FlexGrid* grid, int keyCode, int shift);
