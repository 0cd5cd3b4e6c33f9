// Alt+R on the wired main window: the "Reports" menu pops up with the items the sheet on
// show allows, and its HTML item writes and opens that sheet's page.
#include "MainTestSupport.h"

#include "core/SharedState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/MainWiring.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/AnsiText.h"
#include "platform/Shell.h"
#include "WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

// Each test runs on a main window wired as the program wires it, and no popup may outlive the
// test.
class ReportsMenuWindowTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
    }
    void TearDown() override
    {
        // A Reports menu still open after a failed expectation would stay the active popup;
        // closing the topmost in turn empties them all before the base teardown.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        MainTest::TearDown();
    }
};

TEST_F(ReportsMenuWindowTest, AltRShowsTheReportsMenuAndHtmlWritesThePage)
{
    // One stock in the set, with a cached Earnings Growth sheet for it whose table becomes the
    // HTML page.
    FillSet({"ACME"});
    WriteHome(QStringLiteral("Cache/DataSheet/ACME_ee.Sh"),
              "<b>Earnings Growth</b><table><tr><th></th><th>ACME</th></tr>"
              "<tr><td>This Qtr<br>Next Qtr<br>Past 5 Years</td><td>1%<br>2%<br>3%</td></tr></table>");
    frmMain w;
    w.Form_Load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The sheet on show and its stock decide which Reports items are enabled and which page is
    // written.
    CurrentView = QStringLiteral("EG");
    CurrentSymbol = QStringLiteral("ACME");
    ShellRecorder shell;

    // Alt+R goes to the grid, so the grid must hold focus first; the wait lets that focus change
    // arrive through the event loop.
    w.FG()->setFocus();
    WAIT_TRUE(w.FG()->hasFocus());
    QTest::keyClick(w.FG(), Qt::Key_R, Qt::AltModifier);
    WAIT_TRUE(qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    EXPECT_EQ(menu->objectName(), QStringLiteral("mnuReports"));
    const QList<QAction *> items = menu->actions();
    // Of the seventeen items, only the first is enabled for this sheet.
    ASSERT_EQ(items.size(), 17);
    EXPECT_TRUE(items[0]->isEnabled());
    for (int i = 1; i < 17; ++i)
        EXPECT_FALSE(items[i]->isEnabled()) << i;

    // The first enabled item is HTML: Return takes it.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    WAIT_EQ(shell.Opened().size(), 1);
    // The page's name joins the stock with the sheet's bold title, and its text keeps the table's
    // row labels.
    EXPECT_TRUE(shell.Opened()[0].endsWith(QStringLiteral("Cache/Reports/Earnings/ACME Earnings Growth.Htm")));
    EXPECT_TRUE(ReadAnsiFile(shell.Opened()[0]).contains(QStringLiteral("Past 5 Years")));
}
