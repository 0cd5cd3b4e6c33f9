// Operations of other subsystems that the main window calls. Each is filled at start-up
// by MainWiring (or by a test); an empty hook does nothing.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

#include <functional>

class FlexGrid;
class QWidget;

struct MainWindowHooks
{
    // Update run
    std::function<void()> RunUpdate;
    std::function<void()> StopUpdate;
    // Navigation tree
    std::function<void()> initTree;
    std::function<void()> CollapseStockNodes;
    // Sheets: the current-prices sheet, and the per-stock builder of a sheet kind
    std::function<void()> FG_Current;
    std::function<void(const QString &kind)> BuildStockSheet;
    std::function<void()> Zoom_FG;
    std::function<void()> FG_Click;              // a click on the main grid: its link cell
    std::function<void(FlexGrid *fg, QWidget *picSplit)> AttachGrid; // the grid's other events
    // Saved column layout
    std::function<void()> LoadLayOut;
    std::function<void()> SaveLayOut;
    // Set names: caption of set n in the set menu
    std::function<QString(int set)> SetName;
    // Windows of other subsystems (owner: the main window)
    std::function<void()> ShowGroups;            // StkSet, modeless
    std::function<void()> ShowOptions;           // settings dialog, modal, page "FrmNav"
    std::function<void()> ShowNews;              // newsgroup reader
    std::function<void()> ShowScreen;            // stock screen
    std::function<void()> ShowAdviser;           // adviser tip, modal
    std::function<void()> ShowSummaryOpt;        // summary options, modal
    std::function<void(const QPoint &globalPos)> PopupReports;
    std::function<void(int kind)> ShowEmail;     // 0 new, 1 tell a friend, 2 bug report
    std::function<void()> SendErrorLog;
    std::function<void()> ShowThanks;            // feedback questionnaire, modeless
    std::function<void()> ShowSupport;           // support form, modal
    std::function<void()> ShowNetSetting;        // first-run network settings, modeless
    std::function<void(int row)> ShowProperties; // properties window of Stocks row
    std::function<void(const QPoint &globalPos)> PopupStockMenu; // mnuTrees, stock items
    std::function<int()> SelectedVoice;          // settings dialog's voice index (0-based)
    std::function<void(int topic, const QString &window)> ShowHelpTopic;
};

MainWindowHooks &MainHooks();

// Calls a hook when it is set.
template <typename F, typename... Args>
void CallHook(const F &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}
