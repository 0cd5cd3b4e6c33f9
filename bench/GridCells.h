#pragma once
// A grid's whole text, row by row, and the first place two such texts differ: what the
// builder benchmarks compare against libxml2's reading of the same page before any ratio.
#include "SideBySide.h"
#include "platform/controls/FlexGrid.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace Bench {

using Cells = std::vector<QStringList>;

inline Cells GridCells(FlexGrid& grid)
{
    Cells rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Empty when both grids hold the same cells.
inline std::string GridDifference(const Cells& ours, const Cells& base)
{
    for (size_t r = 0; r < std::min(ours.size(), base.size()); ++r)
        if (ours[r] != base[r])
            return "grid row " + std::to_string(r) + ": " + FirstDifference(ours[r], base[r], "column");
    if (ours.size() != base.size())
        return "grid " + std::to_string(ours.size()) + " rows, libxml2 " + std::to_string(base.size());
    return std::string();
}

} // namespace Bench
