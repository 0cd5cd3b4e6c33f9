// Scrolls the main grid to the row that opens a named section of a market sheet.
#pragma once

#include <QString>

class FlexGrid;

// The first row whose column-1 text equals the title (exactly) becomes the grid's top
// row; no match changes nothing.
void ScrollToSection(FlexGrid& grid, const QString& title);
// The same on the main window's grid (nothing without one).
void ScrollToSection(const QString& title);
