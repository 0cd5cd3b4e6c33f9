// The main window as the subsystems see it: its run-state variables and the few
// controls they read or change. frmMain implements it; tests use a fake.
#pragma once

#include <QString>

// The host table names its roles `Host` too; it is read before the accessor
// below so that `Host::QuoteServer` keeps working, and `HostRole` names the
// enum where a declaration needs the type.
#include "platform/Hosts.h"
using HostRole = Host;

class FlexGrid;
class TreeView;
class Inet;
class Winsock;

class MainHost
{
public:
    virtual ~MainHost() = default;

    // ---- Variables of the main window (plain state, owned here) ----
    QString BaseCaption;              // the caption without status text
    short StopFlag = 0;               // -1: every download returns at once
    short SelectedStockOnly = 0;      // -1: the run handles only CurrentSymbol
    short TasksTotal = 0;             // ticked boxes when the run began
    short TasksLeft = 0;              // tasks of the run still to come
    short MinuteCount = 0;            // minutes counted by the auto-update timer
    // Height in twips of FG's row 0 when the window loaded; sheet row heights are multiples of it.
    short RowHeightUnit = 240;

    // ---- Window caption ----
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& text) = 0;

    // ---- Status bar labels Panel1(0..7) ----
    virtual QString PanelText(int index) const = 0;
    virtual void SetPanelText(int index, const QString& text) = 0;
    virtual void SetPanelEnabled(int index, bool enabled) = 0;

    // ---- Side buttons Picture1(0..6) with their captions lblDesc(0..6) ----
    virtual QString SideButtonCaption(int index) const = 0;
    virtual void SetSideButtonCaption(int index, const QString& text) = 0;
    virtual void SetSideButtonEnabled(int index, bool enabled) = 0;
    // Shows one of the program's button bitmaps ("B1" .. "B4").
    virtual void SetSideButtonPicture(int index, const QString& bitmapName) = 0;
    // Raises the Click of Picture1(index): index 0 starts or stops an update run.
    virtual void ClickSideButton(int index) = 0;

    // ---- Tray menu item captions mnuTray(i) ----
    virtual void SetTrayMenuCaption(int index, const QString& text) = 0;

    // ---- Mouse pointer: 0 default arrow, 11 hourglass ----
    virtual void SetMousePointer(int pointer) = 0;

    // ---- Stock strip (seven lines): symbol label lblSbl(k), rating picture img(k) ----
    virtual QString StripSymbol(int line) const = 0;
    virtual int StripPictureWidth() const = 0;   // width of img(0) in pixels
    // Makes img(line) visible, clears it back to its background and draws the
    // 8 x 10 recommendation marker with its left edge at x.
    virtual void DrawStripMarker(int line, int x) = 0;

    // ---- Controls (may be null) ----
    virtual FlexGrid* FG() = 0;
    virtual TreeView* TreeView1() = 0;
    virtual Inet* Inet1() = 0;
    virtual Winsock* Winsock1() = 0;
};

// The one main window, or null (tests without a window, start-up before it exists).
MainHost* Host();
void SetHost(MainHost* host);
