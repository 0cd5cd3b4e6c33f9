// Dispatch of a node click by key prefix, image, caption and key, in that order.
#include "tree/TreeClick.h"

#include "core/MainHost.h"
#include "core/SharedState.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "platform/events/DoEvents.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "stocks/Stock.h"
#include "tree/ScrollToSection.h"
#include "tree/TreeFind.h"
#include "tree/TreeHooks.h"
#include "tree/TreeSelect.h"
#include "tree/TreeState.h"
#include "tree/TreeTable.h"

#include <QLatin1StringView>

namespace {

// A row that maps a node caption to a hook action; Index is the action's argument, -1 where it
// takes none.
struct CaptionAction
{
    // Compared with the clicked node's text, exactly.
    const char* Caption;
    // The name handed to CallTreeHook.
    const char* Action;
    int Index;
};

// The sheets of a stock's branch: the branch's stock becomes current first.
constexpr CaptionAction kSheets[] = {
    {"Annual Balance Sheet", "FG_ABS", -1},
    {"Annual Income Statement", "FG_AIS", -1},
    {"Earning Growth", "FG_EG", -1},
    {"Earning History", "FG_EH", -1},
    {"Earning Estimates", "FG_ER", -1},
    {"Consensus EPS Trend", "FG_EC", -1},
    {"Insider Trade", "FG_IT", -1},
    {"Quarterly Reports", "FG_QR", -1},
    {"Calls", "FG_Calls", -1},
    {"Puts", "FG_Puts", -1},
    {"Options", "FG_Options", -1},
    {"Splits History", "FG_Split", -1},
    {"Upgrades History", "FG_UPH", -1},
    {"Downgrades History", "FG_DNH", -1},
    {"Momentum Rating", "FG_NMR", -1},
    {"Broker Reports", "FG_BRP", -1},
    {"Profile", "FG_Profile", -1},
};

// Forms and web pages: they act on the current stock, so the stock of the branch they sit
// in becomes current first.
constexpr CaptionAction kPages[] = {
    {"Charts", "BigChart", -1},
    {"Technical Graphs", "TechGraph", -1},
    {"1 Day", "OpenChartPage", 0},
    {"3 Months", "OpenChartPage", 1},
    {"1 Year", "OpenChartPage", 2},
    {"2 Years", "OpenChartPage", 3},
    {"5 Years", "OpenChartPage", 4},
    {"Moving Avg.", "OpenChartPage", 6},
    {"vs SP 500", "OpenChartPage", 7},
    {"Interactive Chart", "OpenChartPage", 8},
    {"Yahoo News", "OpenNewsPage", 0},
    {"Microsoft Investor", "OpenNewsPage", 1},
    {"EDGAR Online", "OpenNewsPage", 2},
    {"Smart Money Online", "OpenNewsPage", 3},
    {"ZD Net", "OpenNewsPage", 4},
    {QuoteServiceCaption, "OpenNewsPage", 5},
    {"Money Central", "OpenNewsPage", 6},
    {"CBS MarketWatch", "OpenNewsPage", 7},
    {FinanceServiceCaption, "OpenNewsPage", 8},
    {"MorningStar", "OpenNewsPage", 9},
    {"StockPoint", "OpenNewsPage", 10},
    {"The Montlay Full", "OpenNewsPage", 11},
    {"News Alert", "OpenNewsPage", 12},
    {"Bloomberg", "OpenNewsPage", 13},
    {"Reuters - MoneyNet", "OpenNewsPage", 14},
    {"StockTalk", "OpenMessageBoard", 0},
    {"Yahoo! Message Board", "OpenMessageBoard", 1},
    {"Graph", "OpenIndustryGroupPage", 0},
    {"List Of Stocks", "OpenIndustryGroupPage", 1},
    {"Short Term Technical Breakouts", "OpenIndustryGroupPage", 2},
    {"Intermediate Term Technical Breakouts", "OpenIndustryGroupPage", 3},
    {"Long Term Technical Breakouts", "OpenIndustryGroupPage", 4},
    {"Over/Under Valuation", "OpenIndustryGroupPage", 5},
    {"Insider Trading", "OpenIndustryGroupPage", 6},
    {"Composite Ranks", "OpenIndustryGroupPage", 7},
    {"Book Value", "OpenFundamentalChart", 0},
    {"Common Equity", "OpenFundamentalChart", 1},
    {"Current Assets", "OpenFundamentalChart", 2},
    {"Current Liabilities", "OpenFundamentalChart", 3},
    {"Debt/Equity Ratio", "OpenFundamentalChart", 4},
    {"Depreciation", "OpenFundamentalChart", 5},
    {"Dividends", "OpenFundamentalChart", 6},
    {"Dividends Payout", "OpenFundamentalChart", 7},
    {"EBIT", "OpenFundamentalChart", 8},
    {"EPS", "OpenFundamentalChart", 9},
    {"Long Term Debt", "OpenFundamentalChart", 10},
    {"Interest Coverage Ratio", "OpenFundamentalChart", 11},
    {"Net Income", "OpenFundamentalChart", 12},
    {"P/E Ratio", "OpenFundamentalChart", 13},
    {"Price/Book Ratio", "OpenFundamentalChart", 14},
    {"Price/Sales Ratio", "OpenFundamentalChart", 15},
    {"Profit Margin", "OpenFundamentalChart", 16},
    {"Return on Equity", "OpenFundamentalChart", 17},
    {"Return on Asset", "OpenFundamentalChart", 18},
    {"Revenues", "OpenFundamentalChart", 19},
    {"Shares Out", "OpenFundamentalChart", 20},
};

// A row that maps a node key to a hook action, with an optional section to show afterwards.
struct KeyAction
{
    // Compared with the clicked node's key, exactly.
    const char* Key;
    const char* Action;
    int Index;
    const char* Section;   // a section of the built sheet to scroll to, or nullptr
};

// The one key that asks for confirmation before its action runs.
constexpr const char* kPortClear = "PortClear";
// Recognised by action rather than by key in RunKeyAction, so every fund row gets its key.
constexpr const char* kFunds = "FG_Funds";   // takes the node's key as its argument

// Fixed nodes that need no current stock.
constexpr KeyAction kKeys[] = {
    {"sup", "ShowConsultation", 1, nullptr},
    {"win", "ShowConsultation", 2, nullptr},
    {"los", "ShowConsultation", 3, nullptr},
    {"pg", "ShowConsultation", 4, nullptr},
    {"pl", "ShowConsultation", 5, nullptr},
    {"vg", "ShowConsultation", 6, nullptr},
    {"vl", "ShowConsultation", 7, nullptr},
    {"52h", "ShowConsultation", 8, nullptr},
    {"52l", "ShowConsultation", 9, nullptr},
    {"mas", "ShowConsultation", 10, nullptr},
    {"up", "ShowConsultation", 11, nullptr},
    {"down", "ShowConsultation", 12, nullptr},
    {"ci", "ShowConsultation", 13, nullptr},
    {"pg_N", "ShowConsultation", 14, nullptr},
    {"pl_N", "ShowConsultation", 15, nullptr},
    {"vg_N", "ShowConsultation", 16, nullptr},
    {"vl_N", "ShowConsultation", 17, nullptr},
    {"52h_N", "ShowConsultation", 18, nullptr},
    {"52l_N", "ShowConsultation", 19, nullptr},
    {"mas_N", "ShowConsultation", 20, nullptr},
    {"pg_A", "ShowConsultation", 21, nullptr},
    {"pl_A", "ShowConsultation", 22, nullptr},
    {"vg_A", "ShowConsultation", 23, nullptr},
    {"vl_A", "ShowConsultation", 24, nullptr},
    {"52h_A", "ShowConsultation", 25, nullptr},
    {"52l_A", "ShowConsultation", 26, nullptr},
    {"mas_A", "ShowConsultation", 27, nullptr},
    {"lmm", "ShowConsultation", 28, nullptr},
    {"lmm_N", "ShowConsultation", 29, nullptr},
    {"lmm_A", "ShowConsultation", 30, nullptr},
    {"PortLog", "FG_PortfolioLog", -1, nullptr},
    {"PortDetail", "FG_Portfolio_All", -1, nullptr},
    {kPortClear, "ClearPortfolio", -1, nullptr},
    {"OptSum_D", "FG_OptSum", 0, nullptr},
    {"OptSum_G", "FG_OptSum", 1, nullptr},
    {"OptSum_L", "FG_OptSum", 2, nullptr},
    {"ipo_last", "FG_IPO_Last", -1, nullptr},
    {"ipo_news", "FG_IPO_News", -1, nullptr},
    {"ipo_price", "FG_IPO_Price", -1, nullptr},
    {"ipo_gain", "FG_IPO_Gain", -1, nullptr},
    {"ipo_Loss", "FG_IPO_Loss", -1, nullptr},
    {"ipo_reg", "FG_IPO_Reg", -1, nullptr},
    {"ipo_with", "FG_IPO_With", -1, nullptr},
    {"ipo_MB", "OpenMessageBoard", 2, nullptr},
    {"SP_T", "FG_FMS", 0, nullptr},
    {"SP_W", "FG_FMS", 1, nullptr},
    {"SP_N", "FG_FMS", 2, nullptr},
    {"SP_R", "FG_FMS", 3, nullptr},
    {"SP_C", "FG_FMS", 4, nullptr},
    {"US", "FG_US", -1, nullptr},
    {"US_DJ", "FG_US", -1, "Dow Jones Averages"},
    {"US_NY", "FG_US", -1, "New York Stock Exchange"},
    {"US_NQ", "FG_US", -1, "Nasdaq"},
    {"US_SP", "FG_US", -1, "Standard and Poor's"},
    {"US_OTHER", "FG_US", -1, "Other U.S. Indices"},
    {"US_TS", "FG_US", -1, "Treasury Securities (yield x10)"},
    {"US_COMM", "FG_US", -1, "Commodities"},
    {"W_Market", "FG_WMarket", -1, nullptr},
    {"mkt_A", "FG_WMarket", -1, "Americas"},
    {"mkt_AP", "FG_WMarket", -1, "Asia/Pacific"},
    {"mkt_E", "FG_WMarket", -1, "Europe"},
    {"mkt_ME", "FG_WMarket", -1, "Africa/Middle East"},
    {"F_Conv", kFunds, -1, nullptr},
    {"F_Growth", kFunds, -1, nullptr},
    {"F_Equity", kFunds, -1, nullptr},
    {"F_Yield", kFunds, -1, nullptr},
    {"F_LMM", kFunds, -1, nullptr},
    {"F_Inter", kFunds, -1, nullptr},
    {"F_Precious", kFunds, -1, nullptr},
    {"F_Smith", kFunds, -1, nullptr},
    {"F_AIM", kFunds, -1, nullptr},
    {"F_Benham", kFunds, -1, nullptr},
    {"F_Dean", kFunds, -1, nullptr},
    {"F_Franklin", kFunds, -1, nullptr},
    {"F_Fidelity", kFunds, -1, nullptr},
    {"F_Merrill", kFunds, -1, nullptr},
    {"F_Janus", kFunds, -1, nullptr},
    {"F_Putnam", kFunds, -1, nullptr},
    {"F_Scudder", kFunds, -1, nullptr},
    {"F_Stagecoach", kFunds, -1, nullptr},
    {"F_Strong", kFunds, -1, nullptr},
    {"F_T", kFunds, -1, nullptr},
    {"F_Twentieth", kFunds, -1, nullptr},
    {"F_Vanguard", kFunds, -1, nullptr},
    {"TVB_F", "OpenTVStream", 0, nullptr},
    {"TVB_B", "OpenTVStream", 1, nullptr},
    {"TVB_L", "OpenTVStream", 2, nullptr},
    {"TVB_S", "OpenTVStream", 3, nullptr},
    {"TVB_T", "OpenTVStream", 4, nullptr},
    {"TVF_U", "OpenTVStream", 5, nullptr},
    {"TVF_O", "OpenTVStream", 6, nullptr},
    {"TVF_B", "OpenTVStream", 7, nullptr},
    {"TVF_P", "OpenTVStream", 8, nullptr},
    {"TVIO", "OpenTVStream", 9, nullptr},
    {"TVBBC", "OpenTVStream", 10, nullptr},
    {"RB_F", "OpenRadioStream", 0, nullptr},
    {"RB_B", "OpenRadioStream", 1, nullptr},
    {"RB_L", "OpenRadioStream", 2, nullptr},
    {"RB_W", "OpenRadioStream", 3, nullptr},
    {"RB_M", "OpenRadioStream", 4, nullptr},
    {"RI_Reg", "OpenRadioStream", 5, nullptr},
    {"RI_OB", "OpenRadioStream", 6, nullptr},
    {"RI_VMW", "OpenRadioStream", 7, nullptr},
    {"RI_DQ", "OpenRadioStream", 8, nullptr},
    {"RI_Ald", "OpenRadioStream", 9, nullptr},
    {"RI_LR", "OpenRadioStream", 10, nullptr},
    {"RI_SR", "OpenRadioStream", 11, nullptr},
    {"RadioI", "OpenRadioStream", 12, nullptr},
    {"RadioLT", "OpenRadioStream", 13, nullptr},
    {"RadioDR", "OpenRadioStream", 14, nullptr},
    {"RadioAV", "OpenRadioStream", 15, nullptr},
    {"RadioBBC", "OpenRadioStream", 16, nullptr},
};

// Works on both caption tables: a pointer to the first row whose Caption equals text, or nullptr
// when none does.
template <typename Table>
auto FindRow(const Table& table, const QString& text) -> decltype(&table[0])
{
    for (const auto& row : table) {
        // The row caption is Latin-1, compared as such with the node text.
        if (QLatin1StringView(row.Caption) == text)
            return &row;
    }
    return nullptr;
}

// Packs action, index and text into one TreeCall for the hook; index -1 and empty text are the
// defaults.
void Call(const char* action, int index = -1, const QString& text = {})
{
    CallTreeHook(TreeCall{QString::fromLatin1(action), index, text});
}

// Turns the main grid's drawing back on however the selection step ends.
struct RedrawOn
{
    FlexGrid& grid;
    // Runs on every exit from SelectQuoteRow, including a throw, so the grid does not stay frozen;
    // a failure here is swallowed, since a destructor must not throw.
    ~RedrawOn()
    {
        try {
            grid.setRedraw(true);
        } catch (const VbError&) {
        }
    }
};

// Selects columns 0 and 1 of the row, scrolling only when the row is out of view.
void SelectQuoteRow(FlexGrid& grid, int row)
{
    // Drawing is off so that the scroll and the selection show up in one repaint.
    grid.setRedraw(false);
    RedrawOn redraw{grid};
    // Rows TopRow to TopRow + 6 count as in view: with TopRow 10, row 18 becomes the top row, row
    // 5 becomes the top row, and row 14 scrolls nothing.
    if (row > grid.TopRow() + 6)
        grid.setTopRow(row);
    if (row < grid.TopRow())
        grid.setTopRow(row);
    // The cursor goes to column 0 of the row, and RowSel and ColSel stretch the selection over
    // columns 0 and 1.
    grid.setCol(0);
    grid.setRow(row);
    grid.setRowSel(row);
    grid.setColSel(1);
}

// A click on a stock node: the stock becomes current and is shown in the quote sheet
// (or in the profile sheet while that is shown).
void ClickStock(const QString& symbol)
{
    // The stock becomes current first, so whichever sheet is called below shows it.
    MakeStockCurrent(symbol);
    // The profile view shows the new stock's profile and does no row search.
    if (CurrentView == QLatin1StringView("Profile")) {
        Call("FG_Profile");
        return;
    }
    // Any other view switches to the quote sheet before the search.
    if (CurrentView != QLatin1StringView("Current"))
        Call("FG_Current");
    MainHost* host = Host();
    FlexGrid* grid = host ? host->FG() : nullptr;
    if (!grid)
        return;
    const int last = grid->Rows() - 1;
    // Grids of more than 32,768 rows are not searched.
    if (last > 32767)
        return;
    // Rows are matched on the stock's name in column 1, not its symbol, from row 2 on; no match
    // leaves the selection as it was.
    const QString name = CurrentStockName();
    for (int row = 2; row <= last; ++row) {
        if (grid->TextMatrix(row, 1) == name) {
            SelectQuoteRow(*grid, row);
            return;
        }
    }
}

// What the dispatch reads of the clicked node, taken once: an operation called on the
// way may rebuild the tree and so delete the node.
struct ClickedNode
{
    // Node index, recorded as CurrentNodeIndex.
    int Index;
    QString Key;
    QString Text;
    int Image;
    // Text of the parent node, or empty for a top-level node.
    QString ParentText;
    // Read once, before any action can change the tree.
    bool IsStock;
    QString BranchStock; // the symbol of the stock whose branch holds the node, if any
};

// Starts at the parent and walks up; the first stock node found gives the symbol, so a stock node
// itself or a node outside every stock branch gives an empty string.
QString BranchStockOf(const Node* node)
{
    for (const Node* above = node ? node->Parent() : nullptr; above; above = above->Parent())
        if (IsStockNode(above))
            return above->Text();
    return {};
}

bool RunCaptionAction(const ClickedNode& node)
{
    // A sheet node takes its parent's caption as the stock to make current.
    if (const CaptionAction* sheet = FindRow(kSheets, node.Text)) {
        MakeStockCurrent(node.ParentText);
        Call(sheet->Action);
        return true;
    }
    // A page changes the current stock only when it sits inside a stock branch; elsewhere the
    // current stock stays.
    if (const CaptionAction* page = FindRow(kPages, node.Text)) {
        if (!node.BranchStock.isEmpty())
            MakeStockCurrent(node.BranchStock);
        // The index picks the page: "1 Year" calls OpenChartPage with 2.
        Call(page->Action, page->Index);
        // The chart form may load pages of its own; let it settle before going on.
        if (QLatin1StringView(page->Action) == QLatin1StringView("BigChart"))
            DoEvents();
        return true;
    }
    // The caption matched neither table.
    return false;
}

// The window whose tree was clicked, which owns the questions the click asks.
QWidget* TreeWindow()
{
    // nullptr when there is no main window.
    MainHost* host = Host();
    return host ? host->TreeView1() : nullptr;
}

void RunKeyAction(const QString& key)
{
    // The first row whose key matches runs, and the loop ends; an unknown key does nothing.
    for (const KeyAction& row : kKeys) {
        if (QLatin1StringView(row.Key) != key)
            continue;
        if (QLatin1StringView(row.Key) == QLatin1StringView(kPortClear)) {
            // vbDefaultButton2 makes No the default; the portfolio is cleared only on Yes.
            const int answer = MsgBox(TreeWindow(), QStringLiteral("Do you really want to delete all portfolio information?"),
                                      vbYesNo + vbDefaultButton2 + vbExclamation,
                                      QStringLiteral("Delete Portfolio Information?"));
            if (answer == vbYes)
                Call(row.Action);
        } else if (QLatin1StringView(row.Action) == QLatin1StringView(kFunds)) {
            // Each fund row passes its node key as the text argument.
            Call(row.Action, -1, key);
        } else {
            // The sheet is built before the scroll, so its section titles are there to find:
            // "US_NQ" builds FG_US, then scrolls to "Nasdaq".
            Call(row.Action, row.Index);
            if (row.Section)
                ScrollToSection(QString::fromLatin1(row.Section));
        }
        return;
    }
}

} // namespace

void TreeView1_NodeClick(Node* clicked)
{
    // A click with no node does nothing.
    if (!clicked)
        return;
    try {
        const Node* parent = clicked->Parent();
        // Everything the dispatch needs is copied here, before any action can rebuild the tree and
        // delete the node.
        const ClickedNode node{clicked->Index(), clicked->Key(), clicked->Text(), clicked->Image(),
                               parent ? parent->Text() : QString(), IsStockNode(clicked),
                               BranchStockOf(clicked)};
        // Recorded before any action runs, so the action can read it.
        CurrentNodeIndex = node.Index;
        // A portfolio or stock node does only its own step, even when its symbol
        // reads like the caption of a sheet or page node (EPS, EBIT ...).
        if (node.Key.startsWith(QLatin1StringView(PortfolioKeyPrefix))) {
            // A portfolio node passes its caption, the symbol, to the portfolio sheet.
            Call("FG_PortSelected", -1, node.Text);
            return;
        }
        if (node.IsStock) {
            ClickStock(node.Text);
            return;
        }
        // The stocks root shows the quote sheet and then goes on to the lookups below.
        if (node.Image == StocksRootImage)
            Call("FG_Current");
        // The caption lookup and the key lookup both run, so a node can act through each of them.
        RunCaptionAction(node);
        RunKeyAction(node.Key);
    } catch (const std::exception&) {
        // Whatever was done before the failure stays done; nothing is reported.
    }
}
