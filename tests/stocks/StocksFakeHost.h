// A main window stand-in for the stock commands: a window holding the grid FG, the
// strip's seven symbols and a count of Update-button clicks.
#pragma once

#include "core/MainHost.h"
#include "platform/controls/FlexGrid.h"

#include <QStringList>
#include <QWidget>

class StocksFakeHost : public MainHost
{
public:
    // The grid is parented to window, which is declared before grid and so already exists here; Qt
    // deletes the grid along with the window. The constructor registers this object with SetHost.
    StocksFakeHost() : grid(new FlexGrid(&window)) { SetHost(this); }
    // Clears the registration so that the registered host does not outlive this object.
    ~StocksFakeHost() override { SetHost(nullptr); }

    QWidget window;
    FlexGrid *grid;
    // Seven empty strings; StripSymbol reads them with value(), so a line outside 0 to 6 gives an
    // empty string instead of indexing out of range.
    QStringList stripSymbols = QStringList(7);
    QString updateCaption = QStringLiteral("Update");
    int updateClicks = 0;

    QString Caption() const override { return window.windowTitle(); }
    void SetCaption(const QString &text) override { window.setWindowTitle(text); }
    QString PanelText(int) const override { return {}; }
    void SetPanelText(int, const QString &) override {}
    void SetPanelEnabled(int, bool) override {}
    // Index 0 is treated as the Update button. Other indices read as empty and ignore writes.
    QString SideButtonCaption(int index) const override { return index == 0 ? updateCaption : QString(); }
    void SetSideButtonCaption(int index, const QString &text) override
    {
        if (index == 0)
            updateCaption = text;
    }
    void SetSideButtonEnabled(int, bool) override {}
    void SetSideButtonPicture(int, const QString &) override {}
    // Only index 0 is counted, so tests can check how many times the Update button was pressed.
    void ClickSideButton(int index) override
    {
        if (index == 0)
            ++updateClicks;
    }
    void SetTrayMenuCaption(int, const QString &) override {}
    void SetMousePointer(int) override {}
    // Reads from the stripSymbols list that tests fill in directly.
    QString StripSymbol(int line) const override { return stripSymbols.value(line); }
    int StripPictureWidth() const override { return 0; }
    void DrawStripMarker(int, int) override {}
    FlexGrid *FG() override { return grid; }
    TreeView *TreeView1() override { return nullptr; }
    Inet *Inet1() override { return nullptr; }
    Winsock *Winsock1() override { return nullptr; }
};
