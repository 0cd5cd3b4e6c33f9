// A window the program keeps one of, closed with Esc or OK, rolls up before it goes (OK may
// first yield while the main window takes the change); the user's click on the side button
// that opens it, coming at the first turn of the event loop after the close was given,
// during the roll or before it, opens a new window rather than getting back the one on its
// way out.
#include "MainTestSupport.h"
#include "WaitFor.h"

#include "core/ui/Effects.h"
#include "mainwindow/frmMain.h"
#include "platform/events/ClosingWindows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

namespace {

// The program's visible top-level windows named `name`.
QList<QWidget *> ShownWindows(const QString &name)
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            shown << w;
    return shown;
}

class ReopenWhileRollingTest : public WiredMainTest {};

TEST_F(ReopenWhileRollingTest, AClickDuringTheRollUpOpensANewWindow)
{
    const struct
    {
        const char *what;
        int sideButton;
        const char *window;
        // The button that closes it; none: Esc.
        const char *closeButton;
    } cases[] = {
        {"news reader (Veduda)", 2, "News", nullptr},
        {"stock groups (Stocks)", 4, "StkSet", nullptr},
        {"stock groups (Stocks), OK", 4, "StkSet", "cmdOK"},
        {"screen (Screen)", 5, "Scr", nullptr},
    };
    frmMain *main = OpenMain();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QLatin1String(c.window);
        QTest::mouseClick(main->SidePicture(c.sideButton), Qt::LeftButton);
        ASSERT_EQ(ShownWindows(name).size(), 1);
        QPointer<QWidget> first = ShownWindows(name).first();
        first->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(first));
        // The click comes at the first turn of the event loop once the close is given: within
        // the button's own handler, or once Esc (which may first show its button pressed) has
        // started the close.
        bool given = false;
        bool clicked = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (given && !clicked && first && (c.closeButton || WindowLeaving(first))) {
                EXPECT_TRUE(WindowLeaving(first));
                clicked = true;
                QTest::mouseClick(main->SidePicture(c.sideButton), Qt::LeftButton);
            }
        });
        user.start(0);
        given = true;
        if (c.closeButton)
            QTest::mouseClick(first->findChild<QPushButton *>(QLatin1String(c.closeButton)), Qt::LeftButton);
        else
            QTest::keyClick(first->windowHandle(), Qt::Key_Escape);
        WAIT_TRUE(first.isNull());
        user.stop();
        EXPECT_TRUE(clicked);
        const QList<QWidget *> shown = ShownWindows(name);
        EXPECT_EQ(shown.size(), 1) << "the reopened window stays";
        for (QWidget *w : shown)
            w->close();
        WAIT_TRUE(ShownWindows(name).isEmpty());
    }
}

} // namespace
