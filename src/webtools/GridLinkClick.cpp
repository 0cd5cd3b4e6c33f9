// The main grid's link click.
#include "webtools/WebTools.h"

#include "core/WebLinks.h"
#include "platform/MousePointers.h"
#include "platform/Shell.h"
#include "platform/controls/FlexGrid.h"
#include "webtools/WebToolUi.h"

void GridLinkClick(FlexGrid *grid, const QString &kind)
{
    if (!grid)
        return;
    WaitPointer hourglass;
    const int row = grid->RowSel();
    const int cols = grid->Cols();
    const bool rowExists = row >= 0 && row < grid->Rows();
    const GridLinkResult link = GridLink(kind, grid->Col(), row, [&](int col) {
        return rowExists && col >= 0 && col < cols ? grid->TextMatrix(row, col) : QString();
    });
    if (link.Do == GridLinkResult::MarkRed) {
        grid->setCellForeColor(255);
    } else if (link.Do == GridLinkResult::Url && link.Address.size() > 1) {
        // Link cells open without the connection check. Nothing yields after the open: the
        // grid that emitted the click still runs its own code when this returns.
        ShellOpenWebLink(link.Address);
    }
}
