// Shared pieces of the tree tests: a main-window stand-in with a real tree and grid,
// a recorder of every named operation the tree calls, and the reference listings.
#pragma once

#include "core/MainHost.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "tree/TreeHooks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for recorded calls.
void PrintTo(const TreeCall& call, std::ostream* os);

class TreeTestHost : public MainHost
{
public:
    TreeTestHost();
    ~TreeTestHost() override;

    QString setName = QStringLiteral("Group 1");
    TreeView tree;
    FlexGrid grid;

    QString Caption() const override { return {}; }
    void SetCaption(const QString&) override {}
    QString PanelText(int index) const override { return index == 1 ? setName : QString(); }
    void SetPanelText(int, const QString&) override {}
    void SetPanelEnabled(int, bool) override {}
    QString SideButtonCaption(int) const override { return {}; }
    void SetSideButtonCaption(int, const QString&) override {}
    void SetSideButtonEnabled(int, bool) override {}
    void SetSideButtonPicture(int, const QString&) override {}
    void ClickSideButton(int) override {}
    void SetTrayMenuCaption(int, const QString&) override {}
    void SetMousePointer(int) override {}
    QString StripSymbol(int) const override { return {}; }
    int StripPictureWidth() const override { return 0; }
    void DrawStripMarker(int, int) override {}
    FlexGrid* FG() override { return &grid; }
    TreeView* TreeView1() override { return &tree; }
    Inet* Inet1() override { return nullptr; }
    Winsock* Winsock1() override { return nullptr; }
};

// Replaces every hook by one that notes the call; puts the built-in hooks back at the end.
class HookRecorder
{
public:
    HookRecorder();
    ~HookRecorder();
    // Installs the recording hooks again (after a reset of the hooks).
    void Install();
    QList<TreeCall> calls;
};

// One node of a reference listing; parent is the parent's key ("" for a root).
struct ListedNode
{
    QString key, caption;
    int image = 0;
    QString parent;
};

// Reads an outline listing of tests/fixtures/tree: "key|caption|image", two blanks of
// indent per level below the parent.
QList<ListedNode> ReadListing(const QString& fileName);

// Empties the stock tables, shared state and tree state.
void ResetTreeWorld();
// Fills Stocks rows 0.. with the symbols (names "<symbol> Inc") and sets StockCount.
void SetStocks(const QStringList& symbols);
