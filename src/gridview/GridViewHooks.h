// What the grid views need of other subsystems; filled at start-up, empty hooks do nothing.
#pragma once

#include <QString>

#include <functional>

class FlexGrid;
class QWidget;

struct GridViewHooks
{
    // A click on a sheet grid of `kind`: opens the link of the clicked cell.
    std::function<void(FlexGrid* grid, const QString& kind)> LinkClick;
    std::function<void()> InitTree;
    std::function<void()> FG_Current;
    // The window that owns the Zoom windows (the main window), or null.
    std::function<QWidget*()> ZoomOwner;
};

GridViewHooks& GridHooks();
