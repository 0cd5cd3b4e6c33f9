// Grid steps the sheet builders share: preparing a grid, styling one cell or a row
// through the current cell, hiding rows.
#pragma once

#include <QtGlobal>
#include <optional>

class FlexGrid;

namespace Sheet {

constexpr quint32 White = 0xFFFFFF;
constexpr quint32 PaleBlueGrey = 0xEFEDD1;
constexpr quint32 Red = 0xFF;
constexpr quint32 LinkBlue = 0xFF0000;

// The look given to a cell; unset members are left as they are.
struct Look
{
    std::optional<int> align = std::nullopt;
    std::optional<bool> bold = std::nullopt;
    std::optional<int> textStyle = std::nullopt;
    std::optional<quint32> back = std::nullopt;
    std::optional<quint32> fore = std::nullopt;
    std::optional<bool> underline = std::nullopt;
    std::optional<float> fontWidth = std::nullopt;
};

// Blue, underlined: a cell that opens a page when clicked.
inline const Look LinkLook{.fore = LinkBlue, .underline = true};

// Drawing off, Clear, the size (every row at the default height), the background and the
// grid lines.
void Prepare(FlexGrid* grid, int rows, int cols, quint32 backColor, int gridLines);
// Makes (row, col) the current cell.
void Select(FlexGrid* grid, int row, int col);
// Styles the current cell.
void StyleCurrent(FlexGrid* grid, const Look& look);
// Makes (row, col) current and styles it.
void StyleCell(FlexGrid* grid, int row, int col, const Look& look);
// Styles every cell of the row, columns 0 .. Cols-1.
void StyleRow(FlexGrid* grid, int row, const Look& look);
// Gives the last `count` rows height 0.
void HideLastRows(FlexGrid* grid, int count);

} // namespace Sheet
