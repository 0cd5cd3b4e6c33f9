// Shared grid behaviour: header mark and drag, double-click sort, select and copy.
#include "gridview/GridActions.h"

#include "core/SharedState.h"
#include "platform/controls/FlexGrid.h"
#include "reports/SpreadsheetField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
qint16 Round16(double v)
{
    return qint16(std::lround(std::clamp(v, -32768.0, 32767.0)));
}
bool OnMovableHeader(const FlexGrid* grid)
{
    return grid->MouseRow() == 0 && grid->MouseCol() >= 0 && !(grid->MouseCol() == 0 && grid->FixedCols() == 1);
}
} // namespace

bool HeaderDrag::Press(const FlexGrid* grid, double x, double y)
{
    if (!grid || !OnMovableHeader(grid))
        return false;
    X = Round16(x);
    Y = Round16(y);
    Col = -1;
    Armed = -1;
    return true;
}

bool HeaderDrag::Move(const FlexGrid* grid, int button, double x, double y)
{
    if (!grid || Armed == 0 || button != 1 || Col != -1)
        return false;
    if (std::abs(X - Round16(x)) + std::abs(Y - Round16(y)) < StartDistance || grid->MouseRow() != 0)
        return false;
    Col = qint16(grid->MouseCol());
    return Col >= 0;
}

bool HeaderDrag::Drop(FlexGrid* grid) const
{
    if (!grid || Col == -1 || !OnMovableHeader(grid) || Col >= grid->Cols())
        return false;
    grid->setRedraw(false);
    grid->setColPosition(Col, grid->MouseCol());
    grid->setRedraw(true);
    return true;
}

void MarkPressedHeader(FlexGrid* grid)
{
    if (!grid || grid->Rows() < 1)
        return;
    const int row = grid->Row();
    const int pressed = grid->MouseCol();
    grid->setRedraw(false);
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->setRow(0);
        grid->setCol(c);
        grid->setCellForeColor(0);
    }
    if (pressed >= 0 && pressed < grid->Cols()) {
        grid->setRow(0);
        grid->setCol(pressed);
        grid->setCellForeColor(0xFF0000);
    }
    if (row >= 0 && row < grid->Rows())
        grid->setRow(row);
    grid->setRedraw(true);
}

bool IsSortableKind(const QString& kind)
{
    static const QStringList kinds = {"Current", "SUP", "QR", "IT", "BR", "Upgrade",
                                      "Downgrade", "Coverage", "Call", "Put"};
    return kinds.contains(kind);
}

void SortByDoubleClick(FlexGrid* grid)
{
    GridSortOrder = (GridSortOrder == 1) ? 2 : 1;
    if (grid)
        grid->setSort(int(GridSortOrder.ToDouble()));
}

void SelectAllCells(FlexGrid* grid)
{
    if (!grid || grid->Rows() < 1 || grid->Cols() < 1)
        return;
    grid->setCol(0);
    grid->setRow(0);
    grid->setRowSel(grid->Rows() - 1);
    grid->setColSel(grid->Cols() - 1);
}

QString ClipboardText(const FlexGrid* grid)
{
    if (!grid)
        return {};
    // The grid's Clip with two changes. Rows end with LF: the grid's own CR is read as one
    // line by programs here, and Qt's clipboard turns LF into the platform's line end. And a
    // grid knows no column kinds, so every cell is guarded alike: one that is a signed number
    // as a whole stays a number, anything else that starts like a formula stays text. A
    // cell copied alone is pasted as typed.
    const int rows = std::abs(grid->RowSel() - grid->Row()) + 1;
    const int cols = std::abs(grid->ColSel() - grid->Col()) + 1;
    const FieldRules& rules = PasteRules(qsizetype(rows) * cols);
    return grid->Clip(QLatin1Char('\n'), [&rules](const QString& text) { return GuardedField(text, false, rules); });
}

void CopyCells(const FlexGrid* grid)
{
    if (!grid)
        return;
    if (QClipboard* clip = QGuiApplication::clipboard())
        clip->setText(ClipboardText(grid));
}

bool GridEditKey(FlexGrid* grid, int keyCode, int shift)
{
    if (!(shift & 2))
        return false;
    if (keyCode == 'C') {
        CopyCells(grid);
        return true;
    }
    if (keyCode == 'A') {
        SelectAllCells(grid);
        return true;
    }
    return keyCode == 'V';
}
