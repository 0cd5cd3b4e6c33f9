// A stand-in main window for driving the sheet builders without the real one: a real grid
// and a record of the mouse pointers asked for.
#pragma once

#include "core/MainHost.h"
#include "platform/controls/FlexGrid.h"

#include <QVector>

// MainHost is implemented with empty or no-op answers, except for the grid and the pointer. FG()
// returns the one FlexGrid owned here. TreeView1, Inet1 and Winsock1 return nullptr.
class FakeSheetHost : public MainHost
{
public:
    // The grid gets a fixed nonzero size before any build, so layouts that read its width get a
    // real value.
    FakeSheetHost() { grid.resize(600, 400); }
    FlexGrid grid;
    // pointer holds the last pointer asked for. The tests expect it to be back at 0 after every
    // build.
    int pointer = 0;
    QVector<int> pointerLog;

    QString Caption() const override { return {}; }
    void SetCaption(const QString&) override {}
    QString PanelText(int) const override { return {}; }
    void SetPanelText(int, const QString&) override {}
    void SetPanelEnabled(int, bool) override {}
    QString SideButtonCaption(int) const override { return {}; }
    void SetSideButtonCaption(int, const QString&) override {}
    void SetSideButtonEnabled(int, bool) override {}
    void SetSideButtonPicture(int, const QString&) override {}
    void ClickSideButton(int) override {}
    void SetTrayMenuCaption(int, const QString&) override {}
    // Every request is appended in order, so a test can see the pointer change during a build as
    // well as its final value.
    void SetMousePointer(int p) override
    {
        pointer = p;
        pointerLog << p;
    }
    QString StripSymbol(int) const override { return {}; }
    int StripPictureWidth() const override { return 0; }
    void DrawStripMarker(int, int) override {}
    FlexGrid* FG() override { return &grid; }
    TreeView* TreeView1() override { return nullptr; }
    Inet* Inet1() override { return nullptr; }
    Winsock* Winsock1() override { return nullptr; }
};
