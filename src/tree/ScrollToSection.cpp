// Finds a section title in column 1 of the main grid and scrolls it to the top.
#include "tree/ScrollToSection.h"

#include "core/MainHost.h"
#include "platform/controls/FlexGrid.h"
#include "platform/runtime/VbError.h"

void ScrollToSection(FlexGrid& grid, const QString& title)
{
    try {
        if (grid.Cols() < 2)
            return;
        const int rows = grid.Rows();
        for (int row = 0; row < rows; ++row) {
            if (grid.TextMatrix(row, 1) == title) {
                grid.setTopRow(row);
                return;
            }
        }
    } catch (const VbError&) {
        // A row that cannot become the top row leaves the grid as it was.
    }
}

void ScrollToSection(const QString& title)
{
    if (MainHost* host = Host(); host && host->FG())
        ScrollToSection(*host->FG(), title);
}
