// The web research tools as the rest of the program reaches them: the main grid's link
// click, the tree's link procedures and the four research windows.
#pragma once

#include <QString>

#include <functional>

class FlexGrid;
class QWidget;

// A click on the main grid: opens the link cell of the sheet kind shown, or marks a
// balance-sheet cell red. The hourglass shows meanwhile.
void GridLinkClick(FlexGrid *grid, const QString &kind);

// The tree's link procedures, by the index the tree passes.
void OpenChartPage(int index);
void OpenNewsPage(int index);
void OpenFundamentalChart(int index);
void OpenMessageBoard(int index);
void OpenTVStream(int index);
void OpenRadioStream(int index);
void OpenIndustryGroupPage(int index);

// Fills the tree's hooks of the link procedures and of the two chart explorers.
void InstallWebToolTreeHooks();

// What the research windows ask of the main window; filled at start-up.
struct WebToolHooks
{
    std::function<QWidget *()> Owner;                                   // the main window
    std::function<void(int topic, const QString &window)> ShowHelpTopic;
};
WebToolHooks &WebHooks();
