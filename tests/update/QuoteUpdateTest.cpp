// The quote task over a loopback server: records, portfolio prices, single-
// stock mode, a set change under a fetch, and a Stop ending the run's tasks.
#include "TaskTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "core/SharedState.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "platform/files/CacheFile.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "update/UpdateRun.h"
#include "update/UpdateTasks.h"

namespace {

class QuoteUpdateTest : public TaskTest
{
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        // Only ACME's quote path is routed to the fixture page; other symbols fall to the server's
        // default reply.
        server.Route("/fq/quotecom/quote?symbols=ACME", CannedReply{"200 OK", Fixture("quote.html")});
    }
};

TEST_F(QuoteUpdateTest, UpdatesTheRecordAndEveryPortfolioRowOfTheStock)
{
    // "B" is a one-letter symbol, so only ACME is expected to be requested.
    SetStocks({"ACME", "B"});
    // Rows 1, 5, and 99 are expected to take the new price, while row 100 keeps its text, so row
    // 100 lies outside the rows the task updates.
    for (int j : {1, 5, 99, 100})
        Portfolio[j].Symbol = QStringLiteral("ACME");
    Portfolio[100].CurrentPrice = QStringLiteral("row 100");
    UpdatePrices();
    EXPECT_EQ(server.RequestedPaths(), QList<QByteArray>({"/fq/quotecom/quote?symbols=ACME"}));
    EXPECT_EQ(Stocks[0].Name, QStringLiteral("Acme & Sons Inc"));
    EXPECT_EQ(Stocks[0].LastSale, QStringLiteral("12 3/8"));
    EXPECT_EQ(Stocks[1].Name, QStringLiteral("Old B"));   // one letter: not fetched
    for (int j : {1, 5, 99})
        EXPECT_EQ(Portfolio[j].CurrentPrice, QStringLiteral("12 3/8")) << j;
    EXPECT_EQ(Portfolio[100].CurrentPrice, QStringLiteral("row 100"));
    EXPECT_TRUE(Portfolio[2].CurrentPrice.isEmpty());
    // The set file's existence afterwards shows the task saved the set.
    EXPECT_TRUE(QFileInfo::exists(StockSetPath(CurrentSet)));
    EXPECT_TRUE(host->captionHistory.contains(host->BaseCaption + "    Updating Current Price - ACME Current Prices"));
}

TEST_F(QuoteUpdateTest, CurrentSheetAndTreeFollowTheUpdatedStock)
{
    SetStocks({"ACME"});
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(200);
    // Row 30 holds the stock's name, and the expectations show the grid scrolls to and selects
    // that row after the update.
    grid.setTextMatrix(30, 1, QStringLiteral("Acme & Sons Inc"));
    TreeView tree;
    tree.Nodes().Add(QString(), tvwLast, QStringLiteral("Set"), QStringLiteral("Stocks"), 3);
    tree.Nodes().Add(QStringLiteral("Set"), tvwChild, QStringLiteral("ID0"), QStringLiteral("ACME"), 1);
    host->grid = &grid;
    host->tree = &tree;
    int rebuilds = 0;
    RebuildCurrentSheetHook = [&rebuilds] { ++rebuilds; };
    CurrentView = QStringLiteral("Current");
    UpdatePrices();
    // The hook and the host pointers are cleared before grid and tree go out of scope, so nothing
    // later reaches destroyed objects.
    RebuildCurrentSheetHook = nullptr;
    host->grid = nullptr;
    host->tree = nullptr;
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(grid.TopRow(), 30);
    EXPECT_EQ(grid.Row(), 30);
    EXPECT_EQ(grid.RowSel(), 30);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.ColSel(), 1);
    EXPECT_TRUE(tree.Nodes()(QStringLiteral("ID0"))->Selected());
}

TEST_F(QuoteUpdateTest, SingleStockModeTouchesOnlyItsRow)
{
    SetStocks({"ACME", "ACMF"});
    server.Route("/fq/quotecom/quote?symbols=ACMF", CannedReply{"200 OK", Fixture("quote.html")});
    Portfolio[1].Symbol = QStringLiteral("ACMF");
    // In single-stock mode only ACMF is fetched, and the portfolio row holding ACMF is expected to
    // keep its empty price.
    host->SelectedStockOnly = -1;
    CurrentSymbol = QStringLiteral("ACMF");
    UpdatePrices();
    EXPECT_EQ(Stocks[0].Name, QStringLiteral("Old ACME"));
    EXPECT_EQ(Stocks[1].Name, QStringLiteral("Acme & Sons Inc"));
    EXPECT_TRUE(Portfolio[1].CurrentPrice.isEmpty());

    // A symbol absent from the set is expected to cause no request, so the count stays at the one
    // from ACMF.
    CurrentSymbol = QStringLiteral("NOTINSET");   // shown in the tree but not in the set
    UpdatePrices();
    EXPECT_EQ(Stocks[0].Name, QStringLiteral("Old ACME"));
    EXPECT_EQ(server.RequestedPaths().size(), 1);
}

TEST_F(QuoteUpdateTest, ASetChangeUnderTheFetchParsesIntoNoRow)
{
    SetStocks({"ACME", "ACMF"});
    // The set is switched to 3 once the status panel shows the download, that is, while the fetch
    // is under way; the parsed quote is then expected to land in no row.
    host->onPanelText = [](int index, const QString& text) {
        if (index == 6 && text == QLatin1String("Downloading Data..."))
            CurrentSet = 3;
    };
    UpdatePrices();
    host->onPanelText = nullptr;
    EXPECT_EQ(Stocks[0].Name, QStringLiteral("Old ACME"));
    EXPECT_EQ(server.RequestedPaths().size(), 1);
}

TEST_F(QuoteUpdateTest, StopDuringTheFirstTaskLeavesTheRemainingTasksIdle)
{
    SetStocks({"ACME", "ACMF", "ACMG"});
    TickOnly({1, 7, 15, 50});
    host->TasksLeft = 0;
    // The StopFlag check clicks Stop only once, during the first fetch of the first task.
    host->onPanelText = [this](int index, const QString& text) {
        if (index == 6 && text == QLatin1String("Downloading Data...") && host->StopFlag == 0)
            host->ClickSideButton(0);   // the button reads "Stop"
    };
    RunUpdate();
    host->onPanelText = nullptr;
    EXPECT_EQ(server.RequestedPaths(), QList<QByteArray>({"/fq/quotecom/quote?symbols=ACME"}));
    EXPECT_TRUE(host->Idle());
    // Panel 7's next-to-last text is expected to read "0/4": none of the four ticked tasks
    // finished.
    EXPECT_EQ(host->panelHistory.value(7).value(host->panelHistory.value(7).size() - 2), QStringLiteral("0/4"));
}

// The quote page is replaced as every page is, never removed and made anew: a page the user
// made private stays so (a new page would come with the usual mode); and a stock whose fetch
// fails reads nothing of the page before it.
TEST_F(QuoteUpdateTest, TheQuotePageKeepsItsModeAndAFailedFetchReadsNothingOld)
{
    // Setting umask 022 and re-reading it means a page made anew would get the usual mode. The
    // 0600 page keeping its mode afterwards shows it was replaced in place. NONE has no route, so
    // its fetch fails, and its record stays "Old NONE" despite the old ACME page on disk.
    const mode_t umask = ::umask(022);
    ReadUmaskAgain();
    SetStocks({"ACME", "NONE"});
    const QString page = Cached("quote.Sh");
    ASSERT_TRUE(WriteCacheFile(page, Fixture("quote.html")));
    ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), 0600), 0);
    UpdatePrices();
    ::umask(umask);
    // The umask is restored before any assertion can end the test early.
    ReadUmaskAgain();
    EXPECT_EQ(server.RequestedPaths().size(), 2);
    EXPECT_EQ(Stocks[0].Name, QStringLiteral("Acme & Sons Inc"));
    EXPECT_EQ(Stocks[1].Name, QStringLiteral("Old NONE"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(page).constData(), &status), 0);
    // Masking with 07777 compares only the permission, setuid, setgid, and sticky bits, not the
    // file type.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

} // namespace
