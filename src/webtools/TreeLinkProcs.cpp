// The tree's link procedures: each tests the stock as its own rule says, then opens one
// entry of its table in the browser.
#include "webtools/WebTools.h"

#include "core/Connection.h"
#include "core/SharedState.h"
#include "core/WebTreeLinks.h"
#include "platform/events/DoEvents.h"
#include "platform/MousePointers.h"
#include "platform/MsgBox.h"
#include "tree/TreeHooks.h"
#include "webtools/BigChart.h"
#include "webtools/Reuters.h"
#include "webtools/TechGraph.h"
#include "webtools/WebToolUi.h"

namespace {

const QString NoSymbolTitle = QStringLiteral("No stock symbol selected");

// Every procedure opens through here: it looks up the family's table entry for the current symbol,
// and an empty address means the browser is not called at all.
void Open(TreeLinkFamily family, int index)
{
    const QString address = TreeLinkAddress(family, index, CurrentSymbol);
    if (!address.isEmpty())
        OpenInBrowser(address);
}

// The Owner hook may still be unset if start-up has not filled it; message boxes and windows then
// get no parent.
QWidget *Owner()
{
    return WebHooks().Owner ? WebHooks().Owner() : nullptr;
}

} // namespace

// A function-local static, so the one hooks object exists from the first call, whichever file
// calls first, and start-up fills this same object that every later call reads.
WebToolHooks &WebHooks()
{
    static WebToolHooks hooks;
    return hooks;
}

void OpenChartPage(int index)
{
    if (CurrentSymbol.isEmpty()) {
        MsgBox(Owner(), QStringLiteral("Select any stock graph."), vbInformation, NoSymbolTitle);
        return;
    }
    Open(TreeLinkFamily::Chart, index);
}

void OpenNewsPage(int index)
{
    if (CurrentSymbol.isEmpty()) {
        MsgBox(Owner(), QStringLiteral("Select any stock."), vbInformation, NoSymbolTitle);
        return;
    }
    // The hourglass lasts until the procedure returns, so it covers both the Reuters window and
    // the link lookup.
    WaitPointer hourglass;
    // This one index shows the Reuters window for the upper-cased symbol instead of opening a
    // table entry.
    if (index == NewsQueryEntry) {
        ShowReuters(Owner(), CurrentSymbol.toUpper());
        return;
    }
    Open(TreeLinkFamily::News, index);
}

void OpenFundamentalChart(int index)
{
    if (!CheckConnection())
        return;
    // A one-letter symbol is refused here too, where the other procedures reject only an empty
    // one.
    if (CurrentSymbol.size() < 2) {
        MsgBox(Owner(), QStringLiteral("Select Some Stock Symbol."), vbInformation, NoSymbolTitle);
        return;
    }
    WaitPointer hourglass;
    // Outside the table nothing opens.
    Open(TreeLinkFamily::Fundamental, index);
}

void OpenMessageBoard(int index)
{
    // The connection is checked before the symbol, and an empty symbol ends the call silently,
    // with no message.
    if (!CheckConnection())
        return;
    if (CurrentSymbol.isEmpty())
        return;
    Open(TreeLinkFamily::MessageBoard, index);
}

// TV, radio and industry-group links check neither the connection nor the symbol.
void OpenTVStream(int index)
{
    Open(TreeLinkFamily::TV, index);
}

void OpenRadioStream(int index)
{
    Open(TreeLinkFamily::Radio, index);
}

void OpenIndustryGroupPage(int index)
{
    Open(TreeLinkFamily::IndustryGroup, index);
}

void InstallWebToolTreeHooks()
{
    // The name is held by reference and used only while the loop below installs each hook.
    struct Proc
    {
        const QString &name;
        void (*open)(int);
    };
    const Proc procs[] = {
        {TreeOp::OpenChartPage, OpenChartPage},       {TreeOp::OpenNewsPage, OpenNewsPage},
        {TreeOp::OpenFundamentalChart, OpenFundamentalChart}, {TreeOp::OpenMessageBoard, OpenMessageBoard},
        {TreeOp::OpenIndustryGroupPage, OpenIndustryGroupPage}, {TreeOp::OpenTVStream, OpenTVStream},
        {TreeOp::OpenRadioStream, OpenRadioStream},
    };
    for (const Proc &p : procs) {
        // The function pointer is copied into the lambda, so the hook does not refer to the procs
        // array, which ends with this function.
        auto open = p.open;
        SetTreeHook(p.name, [open](const TreeCall &call) { open(call.Index); });
    }
    // After the window is shown, DoEvents yields so that pending events run before the tree call
    // returns.
    SetTreeHook(TreeOp::BigChart, [](const TreeCall &) {
        ShowBigChart(Owner());
        DoEvents();
    });
    SetTreeHook(TreeOp::TechGraph, [](const TreeCall &) { ShowTechGraph(Owner()); });
}
