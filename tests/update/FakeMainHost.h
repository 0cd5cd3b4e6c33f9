// A main window stand-in for the download tests: keeps every text it is given,
// owns real HTTP and socket controls, and can react to a status text.
#pragma once

#include <QHash>
#include <QStringList>
#include <functional>

#include "core/MainHost.h"
#include "platform/net/Inet.h"
#include "platform/net/Winsock.h"

class FakeMainHost : public MainHost
{
public:
    FakeMainHost();

    QString caption;
    QHash<int, QString> panel;
    QHash<int, QStringList> panelHistory;   // every text each panel was given
    QHash<int, bool> panelEnabled;
    QHash<int, QString> buttonCaption;
    QHash<int, bool> buttonEnabled;
    QHash<int, QString> buttonPicture;
    QHash<int, QString> trayCaption;
    QStringList captionHistory;
    int pointer = 0;
    int clicks = 0;
    std::function<void()> onClick;                                // the Update button
    std::function<void(int, const QString&)> onPanelText;         // after a panel changed
    QStringList stripSymbols = QStringList(7);
    QList<QPair<int, int>> markers;                                // (line, x)

    Inet inet;
    Winsock socket;
    FlexGrid* grid = nullptr;   // set by tests that need the sheet grid
    TreeView* tree = nullptr;

    QString Caption() const override { return caption; }
    void SetCaption(const QString& text) override;
    QString PanelText(int index) const override { return panel.value(index); }
    void SetPanelText(int index, const QString& text) override;
    void SetPanelEnabled(int index, bool enabled) override { panelEnabled[index] = enabled; }
    QString SideButtonCaption(int index) const override { return buttonCaption.value(index); }
    void SetSideButtonCaption(int index, const QString& text) override { buttonCaption[index] = text; }
    void SetSideButtonEnabled(int index, bool enabled) override { buttonEnabled[index] = enabled; }
    void SetSideButtonPicture(int index, const QString& name) override { buttonPicture[index] = name; }
    void ClickSideButton(int index) override;
    void SetTrayMenuCaption(int index, const QString& text) override { trayCaption[index] = text; }
    void SetMousePointer(int value) override { pointer = value; }
    QString StripSymbol(int line) const override { return stripSymbols.value(line); }
    int StripPictureWidth() const override { return 305; }
    void DrawStripMarker(int line, int x) override { markers.append({line, x}); }
    FlexGrid* FG() override { return grid; }
    TreeView* TreeView1() override { return tree; }
    Inet* Inet1() override { return &inet; }
    Winsock* Winsock1() override { return &socket; }

    bool Idle() const;
};
