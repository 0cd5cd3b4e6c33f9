// The program's buttons whose click asks a box or runs a loop, pressed by a screen reader: the
// groups dialog's Help while the help file is missing (a box says so) and the Relax window's
// Start (the ripple). The screen reader's call is answered before the box opens or the ripple
// begins, so that it can read the box; the click then runs as a click does.
#include "MainTestSupport.h"
#include "StuckBoxGuard.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "mainwindow/frmMain.h"
#include "mainwindow/GRP.h"
#include "stocks/ui/StkSet.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

class ScreenReaderPress : public WiredMainTest
{
};

TEST_F(ScreenReaderPress, TheCallIsAnsweredBeforeTheBoxOrTheRipple)
{
    frmMain *w = OpenMain();
    const struct
    {
        const char *name;
        std::function<QAbstractButton *()> open; // the window, opened as the user opens it
        std::function<bool()> running;           // the box or the ripple under way
        std::function<void()> end;               // answered or left as the user does
    } presses[] = {
        {"the groups dialog's Help, the help file missing", [] { return ShowGroupsDialog()->cmdHelp; },
         [] { return QApplication::activeModalWidget() != nullptr; },
         [] { KeyThroughTheWindow(QApplication::activeModalWidget(), Qt::Key_Return); }},
        {"the Relax window's Start",
         [w]() -> QAbstractButton * {
             KeyThroughTheWindow(w, Qt::Key_F9);
             return ShownWindow<GRP>() ? ShownWindow<GRP>()->StartButton() : nullptr;
         },
         [] { return ShownWindow<GRP>() && ShownWindow<GRP>()->StartButton()->text() == QLatin1String("Stop"); },
         [] { ShownWindow<GRP>()->ExitButton()->click(); }},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.name);
        const StuckBoxGuard guard;
        QPointer<QAbstractButton> button = press.open();
        ASSERT_FALSE(button.isNull());
        const QPointer<QWidget> window = button->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // What the user does once the box or the ripple is there: it runs inside it.
        bool seen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!seen && press.running()) {
                seen = true;
                press.end();
            }
        });
        watch.start(5);

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

        EXPECT_FALSE(seen || press.running()) << "the call is answered first";
        WAIT_TRUE(seen);
        AfterTheScreenReadersCall();
        EXPECT_FALSE(guard.Stuck());
        if (window)
            window->close();
        WAIT_TRUE(!window || !window->isVisible());
    }
}
