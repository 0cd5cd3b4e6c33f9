// Grid formatting helpers; every property step is tolerant of the grid refusing it.
#include "core/ui/GridFormat.h"

#include "platform/controls/FlexGrid.h"
#include "platform/runtime/VbError.h"

#include <cmath>

namespace {
// Runs one property step; a refusal of the grid skips just that step.
template <typename F> void Step(F&& f)
{
    // Only VbError is caught; any other exception still leaves Step and reaches the caller.
    try {
        f();
    } catch (const VbError&) {
    }
}
} // namespace

// Each entry is a per cent of the grid's Width(). For example, {25, 75} on a grid 4000 wide gives
// 1000 and 3000. nearbyint rounds halves to even by default, so 12.5 becomes 12.
void SetColumnWidths(FlexGrid* grid, const QVector<double>& widths)
{
    if (!grid)
        return;
    // Read once before the loop, so every column is measured against the same width.
    const double width = grid->Width();
    for (int i = 0; i < widths.size(); ++i)
        Step([&] { grid->setColWidth(i, int(std::nearbyint(widths[i] * width / 100.0))); });
}

void SetColumnAlignments(FlexGrid* grid, const QVector<int>& alignments)
{
    if (!grid)
        return;
    for (int i = 0; i < alignments.size(); ++i)
        Step([&] { grid->setColAlignment(i, alignments[i]); });
}

void SetColumnHeaders(FlexGrid* grid, const QStringList& headers)
{
    if (!grid)
        return;
    for (int i = 0; i < headers.size(); ++i)
        Step([&] { grid->setTextArray(i, headers[i]); });
}

void FormatCell(FlexGrid* grid, int row, int col, const QString& text, int alignment, bool bold,
                int /*spare*/, quint32 foreColor, quint32 backColor)
{
    if (!grid)
        return;
    // The Cell* setters below take no position and act on the current cell, which these two steps
    // select. If one is refused, they act on whichever cell was current before.
    Step([&] { grid->setCol(col); });
    Step([&] { grid->setRow(row); });
    Step([&] { grid->setTextMatrix(row, col, text); });
    Step([&] { grid->setCellAlignment(alignment); });
    Step([&] { grid->setCellBackColor(backColor); });
    Step([&] { grid->setCellFontBold(bold); });
    Step([&] { grid->setCellFontUnderline(false); });
    Step([&] { grid->setCellForeColor(foreColor); });
}

void MarkLinkCells(FlexGrid* grid, int fromRow, int toRow, int col)
{
    if (!grid)
        return;
    Step([&] { grid->setCol(col); });
    // When toRow is below fromRow nothing is marked, though Col has already been changed.
    for (int r = fromRow; r <= toRow; ++r) {
        Step([&] { grid->setRow(r); });
        Step([&] { grid->setCellFontUnderline(true); });
        Step([&] { grid->setCellForeColor(0xFF0000u); });
    }
}
