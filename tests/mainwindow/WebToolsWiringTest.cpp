// The main window reaches the research tools: a grid click opens the link cell of the shown
// sheet, side button 5 (Alt+C) shows the stock screen.
#include "MainTestSupport.h"

#include "core/SharedState.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/frmMain.h"
#include "platform/Shell.h"
#include "platform/controls/FlexGrid.h"
#include "webtools/Scr.h"

#include <QtTest/QTest>

namespace {

class WebToolsWiringTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        frmMain::EndProgram() = [] {};
    }
};

TEST_F(WebToolsWiringTest, GridClickOpensTheShownSheetsLinkAndAltCShowsTheScreen)
{
    ShellRecorder shell;
    frmMain &w = *MainWindow();
    FlexGrid *g = w.FG();
    g->setRows(3);
    g->setCols(6);
    g->setTextMatrix(2, 1, QStringLiteral("IBM"));
    g->setRow(2);
    g->setCol(1);
    CurrentView = QStringLiteral("Upgrade");
    emit g->Click();
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_TRUE(shell.Opened()[0].endsWith(QStringLiteral("/q?s=IBM&d=t")));
    CurrentView = QStringLiteral("ABS");
    emit g->Click();
    EXPECT_EQ(g->CellForeColor(), 255u);
    EXPECT_EQ(shell.Opened().size(), 1);

    EXPECT_EQ(ScreenWindow(false), nullptr);
    w.ClickSideButton(5);
    ASSERT_NE(ScreenWindow(false), nullptr);
    EXPECT_TRUE(ScreenWindow(false)->isVisible());
    delete ScreenWindow(false);
    delete &w;
}

} // namespace
