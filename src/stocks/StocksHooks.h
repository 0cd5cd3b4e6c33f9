// What the stocks subsystem needs of the main window, the tree and the Zoom windows,
// which live in higher libraries: the main window fills these slots at start-up.
// An empty slot means "not available" and the caller skips that step.
#pragma once

#include <QString>

#include <functional>

class FlexGrid;
class QWidget;

// A new Zoom window, created hidden, and its grid.
struct ZoomTarget
{
    QWidget *window = nullptr;
    FlexGrid *grid = nullptr;
};

struct StocksHooks
{
    std::function<void()> LoadSets;               // frmMain.LoadSets: caption the set menu
    std::function<void(int)> SelectSet;           // frmMain.mnuSet_Click(set number)
    std::function<void()> InitTree;               // frmMain.initTree: rebuild the tree
    std::function<void()> RecaptionStocksRoot;    // name the tree's stocks root after status panel 1
    std::function<void()> CollapseAllNodes;       // collapse every tree node
    std::function<void()> RebuildCurrentPrices;   // FG_Current: the current-prices sheet
    std::function<void(int)> StripDblClick;       // the strip's img(index) DblClick: properties
    std::function<ZoomTarget()> NewZoomWindow;    // a new, hidden Zoom window
    std::function<bool()> UpdateRunBusy;          // true while an update run is going on
    std::function<void(int)> ShowHelpTopic;       // open a topic of the program's help
};

StocksHooks &Hooks();
// Empties every slot (tests).
void ResetStocksHooks();

// The main window's grid FG (null when there is no main window).
FlexGrid *MainGrid();
// Owner window for the dialogs (null when there is no main window).
QWidget *MainWindowWidget();
// True while an update run is busy (the hook, or the Update button showing "Stop").
bool IsUpdateRunBusy();
