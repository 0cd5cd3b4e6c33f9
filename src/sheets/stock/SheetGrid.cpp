// Shared grid preparation and cell styling of the sheet builders.
#include "sheets/stock/SheetGrid.h"

#include "platform/controls/FlexGrid.h"

namespace Sheet {

// Turns drawing off before Clear and resizing so the grid is not repainted at each step, and never
// turns it back on: the builder draws the sheet and restores drawing itself.
void Prepare(FlexGrid* grid, int rows, int cols, quint32 backColor, int gridLines)
{
    grid->setRedraw(false);
    grid->Clear();
    grid->setRows(rows);
    // Rows kept from the sheet shown before start at the default height, as new rows do.
    for (int r = 0; r < rows; ++r)
        grid->setRowHeight(r, -1);
    grid->setCols(cols);
    grid->setBackColor(backColor);
    grid->setGridLines(gridLines);
}

void Select(FlexGrid* grid, int row, int col)
{
    grid->setRow(row);
    grid->setCol(col);
}

// Styles only the current cell, so Select or StyleCell must run first; a member left unset keeps
// whatever that cell already had.
void StyleCurrent(FlexGrid* grid, const Look& look)
{
    if (look.align)
        grid->setCellAlignment(*look.align);
    if (look.bold)
        grid->setCellFontBold(*look.bold);
    if (look.underline)
        grid->setCellFontUnderline(*look.underline);
    if (look.textStyle)
        grid->setCellTextStyle(*look.textStyle);
    if (look.fontWidth)
        grid->setCellFontWidth(*look.fontWidth);
    if (look.back)
        grid->setCellBackColor(*look.back);
    if (look.fore)
        grid->setCellForeColor(*look.fore);
}

void StyleCell(FlexGrid* grid, int row, int col, const Look& look)
{
    Select(grid, row, col);
    StyleCurrent(grid, look);
}

// Leaves the current cell at (row, Cols-1); when Cols is 0 no cell is styled and the current cell
// stays where it was.
void StyleRow(FlexGrid* grid, int row, const Look& look)
{
    for (int c = 0; c < grid->Cols(); ++c)
        StyleCell(grid, row, c, look);
}

// Counts back from the last row and stops at row 0: with Rows 3 and count 5, rows 2, 1 and 0 get
// height 0, and k = 4 would give row -1, so the loop ends. A count of 0 or less hides nothing.
void HideLastRows(FlexGrid* grid, int count)
{
    for (int k = 1; k <= count && grid->Rows() - k >= 0; ++k)
        grid->setRowHeight(grid->Rows() - k, 0);
}

} // namespace Sheet
