// The saved column order applied to, and recorded from, the main grid.
#pragma once

#include "core/ColumnLayout.h"

class FlexGrid;

// Puts every column whose header the table names at the place recorded for it, matching
// headers exactly (the first table row naming a header wins). Column 0 and columns with
// no record keep their relative order behind the placed ones.
void FixLayOut(FlexGrid* grid, const ColumnLayoutTable& table = ColumnLayout);

// Records the grid's headers of columns 1..20 with their places; rows past the grid's
// last column keep what they held.
void RecordLayout(const FlexGrid* grid, ColumnLayoutTable& table = ColumnLayout);
