// The one-cell message that takes the place of a sheet in the main grid.
#pragma once

#include <QString>

// Replaces the main grid's content by one centred cell, three row units high and as wide
// as the grid, without grid lines. Always the main grid, also during a zoomed build.
void ShowGridMessage(const QString& text);
