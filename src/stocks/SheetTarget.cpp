// Grid choice, preparation and clean-up shared by the portfolio sheets.
#include "stocks/SheetTarget.h"

#include "stocks/StocksHooks.h"

#include "core/SharedState.h"
#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/events/DoEvents.h"

#include <QWidget>

SheetTarget::SheetTarget(FlexGrid *requested, bool zoomable)
{
    // An explicit grid always wins, even when the sheet is zoomable.
    if (requested) {
        m_grid = requested;
    } else if (zoomable && ZoomMode == -1 && Hooks().NewZoomWindow) {
        const ZoomTarget zoom = Hooks().NewZoomWindow();
        m_zoomWindow = zoom.window;
        m_grid = zoom.grid;
    } else {
        m_grid = MainGrid();
    }
    // TargetGrid records the grid chosen, which may be null when there is no main grid.
    TargetGrid = m_grid;
}

SheetTarget::~SheetTarget()
{
    // PrepareSheetGrid switches drawing off, so it is switched back on here on every exit,
    // including one caused by an exception.
    if (m_grid)
        m_grid->setRedraw(true);
    if (m_zoomWindow && !m_finished) {
        // A half-built Zoom window is never left behind hidden.
        m_zoomWindow->deleteLater();
        // TargetGrid is cleared only while it still points at this window's grid.
        if (TargetGrid == m_grid)
            TargetGrid = nullptr;
        ZoomMode = 0;
    }
}

void SheetTarget::Finish()
{
    // This is set first, so the destructor leaves the shown Zoom window in place.
    m_finished = true;
    if (m_grid)
        m_grid->setRedraw(true);
    if (m_zoomWindow) {
        m_zoomWindow->show();
        DoEvents();
        ZoomMode = 0;
    }
}

void PrepareSheetGrid(FlexGrid *grid, const QStringList &headers, int cols, const QVector<int> &alignments)
{
    grid->setRedraw(false);
    grid->Clear();
    // Row 0 is the header and row 1 a zero-height spacer; the data rows start at row 2, which
    // MarkTotalRows relies on.
    grid->setRows(2);
    grid->setCols(cols);
    grid->setRowHeight(0, -1); // not the height of the sheet shown before
    grid->setRowHeight(1, 0);
    SetColumnAlignments(grid, alignments);
    grid->setBackColor(0xFFFFFF);
    grid->setGridLines(0);
    SetColumnHeaders(grid, headers);
}

void MarkTotalRows(FlexGrid *grid, const QString &marker, int fromCol, int toCol)
{
    // Starts at 2 to skip the header and spacer rows.
    for (int r = 2; r < grid->Rows(); ++r) {
        if (grid->TextMatrix(r, 0) != marker)
            continue;
        grid->setRow(r);
        // Columns beyond the grid's last column are ignored.
        for (int c = fromCol; c <= toCol && c < grid->Cols(); ++c) {
            grid->setCol(c);
            grid->setCellBackColor(TotalRowColor);
            grid->setCellFontBold(true);
        }
    }
}

void CentreHeaderCells(FlexGrid *grid, int fromCol, int toCol)
{
    grid->setRow(0);
    for (int c = fromCol; c <= toCol && c < grid->Cols(); ++c) {
        grid->setCol(c);
        grid->setCellAlignment(4);
    }
}

void ScrollSheetToTop(FlexGrid *grid)
{
    // Row 1 is the hidden spacer, so the view starts right under the header.
    if (grid->Rows() > 1)
        grid->setTopRow(1);
}
