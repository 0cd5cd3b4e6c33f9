// ShowGridMessage: every step runs even when one before it fails.
#include "sheets/stock/GridMessage.h"

#include "core/MainHost.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/VbColor.h"
#include "platform/runtime/VbError.h"

#include <cmath>

namespace {

// Runs one step and swallows only a VbError it raises, so a failing grid call still lets every
// later step run; other exceptions still propagate.
template <typename F> void Step(F&& f)
{
    try {
        f();
    } catch (const VbError&) {
    }
}

} // namespace

void ShowGridMessage(const QString& text)
{
    MainHost* host = Host();
    FlexGrid* fg = host ? host->FG() : nullptr;
    // With no host or no main grid there is nothing to draw into, so the message is silently
    // dropped.
    if (!fg)
        return;
    const int unit = host->RowHeightUnit;
    Step([&] { fg->setRedraw(false); });
    Step([&] { fg->Clear(); });
    Step([&] { fg->setRows(1); });
    Step([&] { fg->setTextMatrix(0, 0, text); });
    Step([&] { fg->setRowHeight(0, 3 * unit); });
    // The single column takes the grid's full width.
    Step([&] { fg->setColWidth(0, int(std::lround(double(fg->Width())))); });
    Step([&] {
        fg->setRow(0);
        fg->setCol(0);
        fg->setCellAlignment(4);
    });
    Step([&] { fg->setBackColor(vbWindowBackground); });
    Step([&] { fg->setGridLines(0); });
    // Drawing comes back last, so the cleared grid and its message appear together.
    Step([&] { fg->setRedraw(true); });
}
