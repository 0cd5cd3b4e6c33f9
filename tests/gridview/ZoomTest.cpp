// The zoom command's dispatch and the Zoom window: widths by its own kind, the strip and
// its restore, closing by key or by the close box, and the Export menu's enabled items.
#include "GridViewTestSupport.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "gridview/GridViewHooks.h"
#include "gridview/ZoomCommand.h"
#include "gridview/frmZoom.h"
#include "platform/controls/Twips.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <optional>

TEST_F(GridViewTest, ZoomCommandDispatchesByKind)
{
    ClearZoomBuilders();
    QStringList calls;
    qint16 modeSeen = 0;
    for (const char* name : {"FG_ABS", "FG_Funds", "FG_Current", "FG_PortfolioLog"})
        RegisterZoomBuilder(QLatin1String(name), [&, name](const QString& kind) {
            calls << QLatin1String(name) + QLatin1Char(':') + kind;
            modeSeen = ZoomMode;
        });
    struct Case
    {
        const char* view;
        const char* call; // "" when nothing is called
    };
    const QList<Case> cases = {
        {"ABS", "FG_ABS:ABS"},        {"F_Growth", "FG_Funds:F_Growth"}, {"Current", "FG_Current:Current"},
        {"PortLog", "FG_PortfolioLog:PortLog"}, {"EG", ""},          {"BR", ""},
        {"WINLOS", ""},               {"abs", ""},                       {"IPO_Price", ""}, // row, no builder yet
    };
    for (const Case& c : cases) {
        calls.clear();
        modeSeen = 0;
        CurrentView = QLatin1String(c.view);
        Zoom_FG();
        EXPECT_EQ(calls.join(QString()), QLatin1String(c.call)) << c.view;
        if (*c.call) {
            EXPECT_EQ(modeSeen, -1) << c.view;
        }
        EXPECT_EQ(ZoomMode, 0) << c.view; // also when the builder never cleared it
    }
    EXPECT_EQ(std::string(ZoomDispatchTable()[28].builder), "FG_Options");
    ClearZoomBuilders();
}

TEST_F(GridViewTest, ZoomWindowSizesColumnsByItsOwnKind)
{
    CurrentView = QStringLiteral("QR");
    auto* zoom = new frmZoom();
    QPointer<frmZoom> guard(zoom);
    FillGrid(*zoom->FG(), {"A", "B", "C", "D", "E", "F", "G"});
    zoom->show();
    CurrentView = QStringLiteral("ABS"); // the main window moves on
    zoom->resize(TwipsToPixels(9000), TwipsToPixels(4000));
    QCoreApplication::processEvents();
    FlexGrid* g = zoom->FG();
    EXPECT_EQ(zoom->ZoomView, QStringLiteral("QR"));
    EXPECT_EQ(g->ColWidth(3), 0);
    EXPECT_EQ(g->ColWidth(6), 0);
    EXPECT_GT(g->ColWidth(2), g->ColWidth(0) * 4);
    const int wide = g->ColWidth(2);

    // Under 250 twips of client height the widths stay.
    zoom->resize(TwipsToPixels(4000), TwipsToPixels(240));
    QCoreApplication::processEvents();
    EXPECT_EQ(g->ColWidth(2), wide);
    zoom->resize(TwipsToPixels(4000), TwipsToPixels(250));
    QCoreApplication::processEvents();
    EXPECT_LT(g->ColWidth(2), wide);
    delete zoom;

    const QVector<double> ipo = ZoomColumnWidths(QStringLiteral("IPO_Price"));
    EXPECT_EQ(ipo.size(), 14);
    EXPECT_EQ(ipo[13], 9);
    EXPECT_EQ(ZoomColumnWidths(QStringLiteral("F_Any")).size(), 5);
    EXPECT_TRUE(ZoomColumnWidths(QStringLiteral("Current")).isEmpty());
}

TEST_F(GridViewTest, MinimiseBarTogglesTheStrip)
{
    CurrentView = QStringLiteral("ABS");
    frmZoom zoom;
    zoom.setAttribute(Qt::WA_DeleteOnClose, false);
    zoom.show();
    QCoreApplication::processEvents();
    const QSize size = zoom.size();
    const QPoint place = zoom.pos();
    ASSERT_EQ(ZoomRestoreSize.Width, PixelsToTwips(size.width()));
    const QRect grid = zoom.FG()->geometry();
    zoom.cmdMin_Click();
    EXPECT_EQ(zoom.size(), QSize(TwipsToPixels(ZoomStripWidth), TwipsToPixels(ZoomStripHeight)));
    EXPECT_EQ(zoom.FG()->geometry(), grid); // the strip keeps the layout
    EXPECT_GE(zoom.cmdMin->width(), zoom.width());
    zoom.cmdMin_Click();
    EXPECT_EQ(zoom.size(), size);
    // A maximised window ignores the bar.
    zoom.showMaximized();
    QCoreApplication::processEvents();
    const QSize maximised = zoom.size();
    zoom.MinimizeRestore();
    EXPECT_EQ(zoom.size(), maximised);
    (void)place;
}

TEST(ZoomPlace, CentredFirstThenCascadedWhileOnTheScreen)
{
    const QRect owner(100, 50, 600, 400), screen(0, 0, 1024, 700);
    const QSize size(300, 200);
    const int step = TwipsToPixels(ZoomCascadeTwips);
    struct Case { std::optional<QPoint> last; int titleBar; QPoint expected; };
    const Case cases[] = {
        {std::nullopt, 20, owner.center() - QPoint(150, 100)},
        {QPoint(250, 150), 0, QPoint(250 + step, 150 + step)},
        {QPoint(250, 150), 40, QPoint(290, 190)},   // a tall title bar sets the step
        {QPoint(730, 150), 20, owner.center() - QPoint(150, 100)}, // would leave the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomPlace(owner, c.titleBar, c.last, size, screen), c.expected);
}

TEST_F(GridViewTest, ZoomWindowsAreOwnedCascadedAndRestoredWhereTheyStood)
{
    QWidget owner;
    owner.setGeometry(0, 0, 600, 400); // room on the screen for a cascaded window
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    GridHooks().ZoomOwner = [&owner]() -> QWidget* { return &owner; };
    CurrentView = QStringLiteral("ABS");
    frmZoom first, second;
    GridHooks().ZoomOwner = nullptr;
    for (frmZoom* z : {&first, &second}) {
        z->setAttribute(Qt::WA_DeleteOnClose, false);
        z->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(z));
        // The owner is the window manager's transient-for: the window stays in front of it.
        // X11 gives that hint to dialog-type windows only, so the type is checked too.
        ASSERT_NE(z->windowHandle(), nullptr);
        EXPECT_EQ(z->windowHandle()->transientParent(), owner.windowHandle());
        EXPECT_EQ(z->windowHandle()->type(), Qt::Dialog);
    }
    const int step = TwipsToPixels(ZoomCascadeTwips);
    EXPECT_EQ(second.geometry().topLeft(), first.geometry().topLeft() + QPoint(step, step));

    const QPoint before = second.geometry().topLeft();
    second.cmdMin_Click(); // rolled up into the row of strips
    EXPECT_EQ(second.width(), TwipsToPixels(ZoomStripWidth));
    second.cmdMin_Click();
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(second.geometry().topLeft(), before);
}

TEST_F(GridViewTest, TitleBarMinimiseRollsUpAndHidesNothingElse)
{
    QWidget owner;
    owner.setGeometry(0, 0, 800, 600);
    owner.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    GridHooks().ZoomOwner = [&owner]() -> QWidget* { return &owner; };
    CurrentView = QStringLiteral("ABS");
    frmZoom first, second;
    GridHooks().ZoomOwner = nullptr;
    for (frmZoom* z : {&first, &second}) {
        z->setAttribute(Qt::WA_DeleteOnClose, false);
        z->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(z));
    }
    const QRect firstStood = first.geometry();
    second.activateWindow(); // the manager's button activates its window first
    WAIT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(&second));
    // The manager minimises the owner with all its owned windows.
    for (QWidget* w : {static_cast<QWidget*>(&owner), static_cast<QWidget*>(&first), static_cast<QWidget*>(&second)})
        w->windowHandle()->setWindowStates(Qt::WindowMinimized);
    WAIT_EQ(second.size(), QSize(TwipsToPixels(ZoomStripWidth), TwipsToPixels(ZoomStripHeight)));
    EXPECT_FALSE(second.isMinimized());
    EXPECT_EQ(TwipsLeft(&second), 0); // the first slot of the strips' row
    EXPECT_FALSE(first.isMinimized());
    EXPECT_EQ(first.geometry(), firstStood);
    EXPECT_FALSE(owner.isMinimized());
    EXPECT_TRUE(owner.isMaximized());
    // The bar gives the full window back.
    second.cmdMin_Click();
    EXPECT_EQ(second.size(), first.size());
}

TEST_F(GridViewTest, EscapeRollsAndClearsTheTargetTheCloseBoxDoesNot)
{
    FlexGrid other;
    CurrentView = QStringLiteral("ABS");
    auto* rolled = new frmZoom();
    QPointer<frmZoom> a(rolled);
    rolled->show();
    TargetGrid = &other;
    EXPECT_TRUE(rolled->FormKeyDown(Qt::Key_Escape, 1));
    EXPECT_EQ(TargetGrid, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());

    auto* boxed = new frmZoom();
    QPointer<frmZoom> b(boxed);
    boxed->show();
    TargetGrid = &other;
    boxed->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(TargetGrid, &other);
    TargetGrid = nullptr;

    // The highlight follows the pointer onto a label, hides over the background, and stays
    // hidden when the pointer goes straight back to the same label.
    frmZoom labels;
    labels.setAttribute(Qt::WA_DeleteOnClose, false);
    labels.show();
    auto move = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    move(labels.Panel1[2]);
    EXPECT_TRUE(labels.Shape1->isVisible());
    EXPECT_EQ(labels.Shape1->x(), labels.Panel1[2]->x());
    move(&labels);
    EXPECT_FALSE(labels.Shape1->isVisible());
    move(labels.Panel1[2]);
    EXPECT_FALSE(labels.Shape1->isVisible());
    move(labels.Panel1[0]);
    EXPECT_TRUE(labels.Shape1->isVisible());

    // Keys of the window: Alt alone selects a label; other keys pass on to the grid.
    frmZoom keys;
    keys.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_FALSE(keys.FormKeyDown('X', 2));
    EXPECT_FALSE(keys.FormKeyDown('C', 2));
}

// Esc pressed again while the window rolls up to close (the keys queue behind the first, as
// a user's quick presses do): the window closes once and nothing touches it once it is gone.
TEST_F(GridViewTest, EscapesDuringTheRollCloseTheWindowOnce)
{
    CurrentView = QStringLiteral("ABS");
    auto* zoom = new frmZoom();
    QPointer<frmZoom> alive(zoom);
    zoom->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(zoom));
    for (int i = 0; i < 3; ++i)
        PostKey(zoom->FG(), Qt::Key_Escape);
    WAIT_TRUE(alive.isNull());
}

TEST_F(GridViewTest, ExportMenuEnablesByTheWindowsKind)
{
    struct Case
    {
        const char* kind;
        QList<int> enabled;
    };
    const QList<Case> cases = {
        {"Current", {0, 1, 2, 3, 4, 5, 6, 7, 8, 15}}, {"ABS", {0}}, {"Call", {0}}, {"QR", {}}, {"WINLOS", {}},
    };
    for (const Case& c : cases) {
        CurrentView = QLatin1String(c.kind);
        frmZoom zoom;
        zoom.setAttribute(Qt::WA_DeleteOnClose, false);
        CurrentView = QStringLiteral("QR"); // decided by the window's kind, not the main window's
        ASSERT_NE(zoom.mnuExport, nullptr);
        emit zoom.mnuExport->aboutToShow();
        QList<int> on;
        const QList<QAction*> items = zoom.mnuExport->actions();
        ASSERT_EQ(items.size(), 16);
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->isEnabled())
                on << i;
        EXPECT_EQ(on, c.enabled) << c.kind;
    }
}

TEST_F(GridViewTest, ZoomGridClicksAskTheLinkTableByTheWindowsKind)
{
    QStringList asked;
    GridHooks().LinkClick = [&](FlexGrid*, const QString& kind) { asked << kind; };
    CurrentView = QStringLiteral("Coverage");
    frmZoom coverage;
    coverage.setAttribute(Qt::WA_DeleteOnClose, false);
    CurrentView = QStringLiteral("IT");
    frmZoom insider;
    insider.setAttribute(Qt::WA_DeleteOnClose, false);
    CurrentView = QStringLiteral("ABS");
    coverage.FG_Click();
    insider.FG_Click();
    EXPECT_EQ(asked, QStringList({"Coverage", "IT"}));
    GridHooks().LinkClick = nullptr;
}
