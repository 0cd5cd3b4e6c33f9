// The start-up sequence: first run, later run with the main window, a bad splash delay,
// and the strip's selection rules in the real window.
#include "MainTestSupport.h"

#include "core/SharedState.h"
#include "core/mdlRegistry.h"
#include "mainwindow/RatingPicture.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "platform/MsgBox.h"
#include "platform/Registry.h"
#include "platform/controls/FlexGrid.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

QString Stored(const char *name)
{
    return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QString::fromLatin1(name)).ToText();
}

void CloseMainWindow()
{
    delete MainWindowIfLoaded();
    CloseSplash();
}

} // namespace

class StartUpTest : public MainTest
{
protected:
    void TearDown() override
    {
        CloseMainWindow();
        MainTest::TearDown();
    }
};

TEST_F(StartUpTest, FirstRunCreatesTheKeysAndHandsOverToTheNetworkSettings)
{
    RegistryStore::Instance().Open(HomeFile(QStringLiteral("fresh.reg")));
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    ASSERT_TRUE(Main());
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("NetSetting")});
    EXPECT_TRUE(RegistryStore::Instance().KeyExists(QStringLiteral("HKEY_CURRENT_USER\\") + QLatin1String(GroupsKey)));
    EXPECT_EQ(Stored("Path"), m_home.path());
    EXPECT_EQ(MainWindowIfLoaded(), nullptr);
}

TEST_F(StartUpTest, LaterRunShowsTheMainWindowWithoutWaiting)
{
    SetSetting(QStringLiteral("RunOnce"), QStringLiteral("1"));
    SetSetting(QStringLiteral("Thanks"), QStringLiteral("1"));
    SetSetting(QStringLiteral("SplashDelay"), QStringLiteral("0"));
    FillSet({"ACME:2", "BOLT:4"});
    SaveStocks();
    ResetStockTables();
    ASSERT_TRUE(Main());
    frmMain *main = MainWindowIfLoaded();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(SplashOpen());
    EXPECT_EQ(main->Strip()[1].Caption, QStringLiteral("BOLT"));
    EXPECT_TRUE(QFileInfo(HomeFile(QStringLiteral("Cache/Reports/Consultation"))).isDir());
}

TEST_F(StartUpTest, SelectingAStripLineMakesItCurrentAndRefreshesTheTicker)
{
    frmMain w;
    w.Form_Load();
    FillSet({"ACME:2", "BOLT:4", "CRWN:1"});
    w.LoadPrices();
    w.ShowRec();
    w.SelectLine(1);
    EXPECT_EQ(CurrentSymbol, QStringLiteral("BOLT"));
    EXPECT_TRUE(w.Strip()[1].Bold);
    EXPECT_FALSE(w.Strip()[0].Bold);
    EXPECT_EQ(w.TickerCaption(), QStringLiteral("... Latest BOLT CORP News ...;"));

    w.mnuTicker_Click(1);
    w.SelectLine(2);
    EXPECT_TRUE(w.TickerCaption().startsWith(QStringLiteral("CRWN CORP  -  Last Price: ")));
    w.mnuTicker_Click(4);
    w.SelectLine(0);
    EXPECT_TRUE(w.TickerAction(0)->isChecked()) << "any other feed turns back to headlines";

    MainHooks().ShowProperties = [this](int row) { m_calls << QStringLiteral("Properties %1").arg(row); };
    w.ShowProperties();
    CurrentSymbol = QStringLiteral("GONE");
    w.ShowProperties();
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("Properties 0")}) << "a symbol outside the set opens nothing";

    w.SelectStock(QStringLiteral("BOLT"));
    EXPECT_EQ(w.Strip()[0].Caption, QStringLiteral("BOLT"));
    EXPECT_EQ(w.Strip()[2].Caption, QString());
    EXPECT_FALSE(w.StripPicture(2)->HasPicture());
    const QString before = w.TickerCaption();
    w.SelectLine(2); // a line without a picture does nothing
    EXPECT_EQ(CurrentSymbol, QStringLiteral("BOLT"));
    w.SelectStock(QStringLiteral("NOPE"));
    EXPECT_EQ(w.Strip()[0].Caption, QStringLiteral("BOLT"));
    EXPECT_TRUE(w.Strip()[0].Bold);
    EXPECT_EQ(w.TickerCaption(), before);
}

TEST_F(StartUpTest, SelectingALineOnTheCurrentPricesSheetSelectsTheStocksRow)
{
    frmMain w;
    w.Form_Load();
    FillSet({"ACME:2", "BOLT:4"});
    w.LoadPrices();
    w.ShowRec();
    FlexGrid *fg = w.FG();
    fg->setRows(20);
    fg->setCols(3);
    fg->setTextMatrix(15, 1, QStringLiteral("BOLT CORP"));
    CurrentView = QStringLiteral("Current");
    w.SelectLine(1);
    EXPECT_EQ(fg->Row(), 15);
    EXPECT_EQ(fg->Col(), 0);
    EXPECT_EQ(fg->RowSel(), 15);
    EXPECT_EQ(fg->ColSel(), 1);
}
