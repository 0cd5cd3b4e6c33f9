// Through the real main window: work asked for while a sheet is being built (the Zoom key,
// the "Old Style Background" rebuild) is done once the build has ended.
#include "WaitFor.h"
#include "MainTestSupport.h"

#include "core/SharedState.h"
#include "gridview/MainGridEvents.h"
#include "gridview/frmZoom.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/frmMain.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"
#include "sheets/stock/SheetFrame.h"
#include "stocks/StockFiles.h"
#include "tree/TreeBuild.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

class WorkDuringBuildTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        // EndProgram is swapped for a lambda that does nothing, so any call the main window makes
        // to it while the tests run ends nothing.
        frmMain::EndProgram() = [] {};
        FillSet({"ACME"});
        SaveStocks();
        // This cached profile page holds the only text both tests look for. Both the zoom window
        // and the main grid must show "Acme makes anvils" once the Profile sheet is built from it.
        WriteHome(QStringLiteral("Cache/DataSheet/ACME_P.Sh"), "<html><hr>Acme makes anvils. More<hr></html>");
        m_main = OpenMain();
        initTree();
    }
    void TearDown() override
    {
        CloseMainAndOthers();
        MainTest::TearDown();
    }

    // Clicks ACME's profile node and runs `during` once while that build yields.
    void BuildProfileAnd(const std::function<void()> &during)
    {
        TreeView *tree = m_main->TreeView1();
        Node *profile = nullptr;
        // The loop looks nodes up by index from 1 through Count inclusive. It stops at the first
        // node named Profile whose parent is named ACME, so a Profile node under another stock is
        // never taken.
        for (int i = 1; i <= tree->Nodes().Count() && !profile; ++i)
            if (Node *n = tree->Nodes().Find(i); n && n->Text() == QLatin1String("Profile") && n->Parent()
                && n->Parent()->Text() == QLatin1String("ACME"))
                profile = n;
        ASSERT_NE(profile, nullptr);
        // The parent is expanded and the item scrolled into view first, so that visualItemRect
        // gives a rectangle inside the viewport for the click to land on.
        profile->Parent()->setExpanded(true);
        tree->scrollToItem(profile->Item());
        bool done = false;
        QTimer poll;
        // With an interval of 0, the timer fires on each turn of the event loop. So `during` runs
        // on the first turn taken while Sheet::Building() is true, which means inside the build's
        // own yield. The done flag keeps it to that one call.
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done || !Sheet::Building())
                return;
            done = true;
            during();
        });
        poll.start();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(profile->Item()).center());
        // If the build never yields to the event loop while Building is true, done stays false and
        // this wait does not succeed. Passing needs both that `during` ran and that the build has
        // ended.
        WAIT_TRUE(done && !Sheet::Building());
    }

    // Only visible top-level frmZoom windows are counted. A hidden zoom window does not add to the
    // size checked below.
    static QList<frmZoom *> ZoomWindows()
    {
        QList<frmZoom *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *z = qobject_cast<frmZoom *>(w); z && z->isVisible())
                found << z;
        return found;
    }

    frmMain *m_main = nullptr;
};

TEST_F(WorkDuringBuildTest, AltZDuringABuildZoomsThatSheetAfterwards)
{
    BuildProfileAnd([this] { QTest::keyClick(m_main->TreeView1(), Qt::Key_Z, Qt::AltModifier); });
    WAIT_EQ(ZoomWindows().size(), qsizetype(1));
    // The wait above may end without a window. This assert stops the test before first() is called
    // on an empty list.
    ASSERT_EQ(ZoomWindows().size(), 1);
    EXPECT_EQ(ZoomWindows().first()->Kind(), QStringLiteral("Profile"));
    EXPECT_TRUE(ZoomWindows().first()->FG()->TextMatrix(1, 1).contains(QStringLiteral("Acme makes anvils")));
    EXPECT_EQ(ZoomMode, 0);
    // The main grid keeps the profile it was building.
    EXPECT_TRUE(m_main->FG()->TextMatrix(1, 1).contains(QStringLiteral("Acme makes anvils")));
}

TEST_F(WorkDuringBuildTest, OldStyleBackgroundDuringABuildRebuildsThePricesSheetAfterwards)
{
    auto *events = m_main->FG()->findChild<MainGridEvents *>();
    ASSERT_NE(events, nullptr);
    // Triggering mnuEdit[4] from inside the build is what must leave OldStyleBackground true. The
    // wait below then requires the sheet to reach the "Current" view, with ACME CORP in row 2 of
    // the main grid.
    BuildProfileAnd([events] { events->mnuEdit[4]->trigger(); });
    EXPECT_TRUE(OldStyleBackground);
    WAIT_EQ(CurrentView, QStringLiteral("Current"));
    EXPECT_EQ(m_main->FG()->TextMatrix(2, 1), QStringLiteral("ACME CORP"));
}

} // namespace
