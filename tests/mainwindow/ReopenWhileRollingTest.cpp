// A window the program keeps one of, closed with Esc, OK or Close, goes after a yield or a
// roll-up (OK may first yield while the main window takes the change, the questionnaire's
// Close first takes the start-up on, the speech player's first stops its voice); the user's
// way back to it (the side button, the menu item, Speak), coming at the first turn of the
// event loop after the close was given, during the roll or before it, opens a new window
// rather than getting back the one on its way out.
#include "FakeSpeechEngine.h"
#include "MainTestSupport.h"
#include "WaitFor.h"

#include "core/ui/Effects.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSpeech.h"
#include "platform/events/ClosingWindows.h"

#include <QAction>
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
        // The main window's side button that opens it; none (-1): its menu item `menuItem`.
        int sideButton;
        const char *menuItem;
        const char *window;
        // The button that closes it; none: Esc.
        const char *closeButton;
    } cases[] = {
        {"news reader (Veduda)", 2, nullptr, "News", nullptr},
        {"stock groups (Stocks)", 4, nullptr, "StkSet", nullptr},
        {"stock groups (Stocks), OK", 4, nullptr, "StkSet", "cmdOK"},
        {"screen (Screen)", 5, nullptr, "Scr", nullptr},
        // Its first Close yields for the start-up's steps before the roll-up begins.
        {"questionnaire (E-mail menu)", -1, "mnuEmail_4", "Thanks", "cmdClose"},
    };
    frmMain *main = OpenMain();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QLatin1String(c.window);
        const auto open = [&] {
            if (c.sideButton >= 0) {
                QTest::mouseClick(main->SidePicture(c.sideButton), Qt::LeftButton);
                return;
            }
            QAction *item = main->findChild<QAction *>(QLatin1String(c.menuItem));
            ASSERT_TRUE(item);
            item->trigger();
        };
        open();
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
                open();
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
        for (QWidget *w : shown) {
            w->close();
            if (w->isVisible()) // no close box (the questionnaire): Close is its only way out
                w->deleteLater();
        }
        WAIT_TRUE(ShownWindows(name).isEmpty());
    }
}

// Speak (the ticker menu's items) coming while the player's Close yields, its voice stopped
// and the player not yet gone: the new text is spoken by a new player that stays, and
// nothing more is said to the one going.
TEST_F(ReopenWhileRollingTest, SpeakDuringThePlayersCloseSpeaksInANewPlayer)
{
    frmMain *main = OpenMain();
    QStringList firstLog, secondLog;
    SetNextSpeechEngine(std::make_unique<FakeSpeechEngine>(&firstLog));
    main->Speak(3);
    const QPointer<frmSpeech> first = SpeechWindow(main, false);
    ASSERT_TRUE(first && first->isVisible());
    ASSERT_EQ(firstLog.filter(QStringLiteral("speak:")).size(), 1);
    SetNextSpeechEngine(std::make_unique<FakeSpeechEngine>(&secondLog));

    // Queued before the click, the Speak runs in the first yield of the Close's handler.
    bool spokeWhileClosing = false;
    QMetaObject::invokeMethod(
        main,
        [&] {
            spokeWhileClosing = first && first->isVisible() && firstLog.endsWith(QStringLiteral("stop"));
            main->Speak(3);
        },
        Qt::QueuedConnection);
    QTest::mouseClick(first->NavLink(frmSpeech::Close), Qt::LeftButton);
    WAIT_TRUE(first.isNull());
    EXPECT_TRUE(spokeWhileClosing);

    EXPECT_EQ(firstLog.filter(QStringLiteral("speak:")).size(), 1) << "nothing more said to the player going";
    EXPECT_EQ(secondLog.filter(QStringLiteral("speak:")).size(), 1);
    const QPointer<frmSpeech> second = SpeechWindow(main, false);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    QTest::mouseClick(second->NavLink(frmSpeech::Close), Qt::LeftButton);
    WAIT_TRUE(second.isNull());
    SetNextSpeechEngine(nullptr);
}

} // namespace
