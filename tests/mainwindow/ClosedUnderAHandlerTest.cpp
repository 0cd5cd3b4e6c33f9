// Windows closed while a handler of the main window still holds them, by the routes a user
// has: a screen reader's press while the handler's box is open, a click that arrives while
// the handler yields. The handler goes on without touching what went.
#include "FakeSpeechEngine.h"
#include "MainTestSupport.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "mainwindow/GRP.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSpeech.h"
#include "platform/controls/FlexGrid.h"
#include "webtools/Scr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

class ClosedUnderAHandlerTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        frmMain::EndProgram() = [] {};
    }
    void TearDown() override
    {
        SetNextSpeechEngine(nullptr);
        CloseMainAndOthers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainTest::TearDown();
    }
};

// A point of the window's bare background, between its controls.
std::optional<QPoint> BareBackground(QWidget *window)
{
    for (int y = window->height() / 3; y < window->height(); y += 4)
        for (int x = 4; x < window->width(); x += 4)
            if (!window->childAt(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

// A click on the main window's bare background shows a box naming each open window in turn.
// While the first box is open a screen reader presses Exit on the Relax window, or Close on
// the stock screen when the box names the Relax window. Every box is answered with Enter;
// none names a window after it went.
TEST_F(ClosedUnderAHandlerTest, BackgroundClickBoxesGoOnPastAWindowClosedUnderThem)
{
    frmMain *main = OpenMain();
    QTest::keyClick(main->windowHandle(), Qt::Key_F9);
    main->ClickSideButton(5);
    QPointer<GRP> relax;
    QPointer<Scr> screen;
    WAIT_TRUE((relax = ShownWindow<GRP>()) && (screen = ShownWindow<Scr>()));
    ASSERT_TRUE(relax && screen);
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const std::optional<QPoint> background = BareBackground(main);
    ASSERT_TRUE(background);

    QStringList named;              // what each box said, in order
    QPointer<QWidget> pressed;      // the window whose close was pressed under the first box
    int namedAfterItWent = 0;       // boxes naming that window once it had gone
    QPointer<QMessageBox> current, answered;
    QElapsedTimer sincePress;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        if (box != current) {
            current = box;
            named << box->text();
            if (pressed && !pressed->isVisible() && box->text() == pressed->objectName())
                ++namedAfterItWent;
            if (named.size() == 1) {
                QAbstractButton *close = box->text() == QLatin1String("GRP") ? screen->cmdClose : relax->ExitButton();
                pressed = close->window();
                PressLikeAScreenReader(close);
                sincePress.start();
            }
            return;
        }
        // The pressed window closes (a lock over the other windows while a box is open may
        // refuse the press instead); then the box is answered.
        if (named.size() == 1 && pressed && pressed->isVisible() && sincePress.elapsed() < 1500)
            return;
        answered = box;
        PostKey(box, Qt::Key_Return);
    });
    user.start();
    QTest::mouseClick(main, Qt::LeftButton, Qt::NoModifier, *background);
    user.stop();

    ASSERT_FALSE(named.isEmpty());
    const QStringList windows{QStringLiteral("frmMain"), QStringLiteral("GRP"), QStringLiteral("Scr")};
    for (const QString &text : std::as_const(named))
        EXPECT_TRUE(windows.contains(text)) << text.toStdString();
    EXPECT_EQ(named.size(), QSet<QString>(named.begin(), named.end()).size()) << "each window named once";
    EXPECT_EQ(namedAfterItWent, 0);
}

// Alt+T, Up, Enter ("Put on air all stocks Prices") with the pointer over the speech
// player's Close, and the click right behind the keys: it comes while Speak yields, either
// while the text is composed (before Speak takes the player) or in Speak's first yield after
// showing it. The player goes; nothing more is said to it, and a player taken after the
// close is a new one.
TEST_F(ClosedUnderAHandlerTest, PlayerClosedWhileSpeakYieldsIsNotSpokenTo)
{
    struct Case
    {
        const char *name;
        bool afterShown;   // the click comes in Speak's first yield after showing the player
    };
    for (const Case &c : {Case{"click while the text is composed", false}, Case{"click after the player is shown", true}}) {
        SCOPED_TRACE(c.name);
        QStringList log, newLog;
        SetNextSpeechEngine(std::make_unique<FakeSpeechEngine>(&log));
        frmMain *main = OpenMain();
        QPointer<frmSpeech> player = SpeechWindow(main, true); // up from an earlier Speak
        SetNextSpeechEngine(std::make_unique<FakeSpeechEngine>(&newLog));
        player->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player));
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        main->FG()->setFocus();

        PostKey(main->FG(), Qt::Key_T, Qt::AltModifier);
        PostKey(main->TickerMenu(), Qt::Key_Up);
        PostKey(main->TickerMenu(), Qt::Key_Return);
        QLabel *close = player->NavLink(frmSpeech::Close);
        if (c.afterShown) // posted from the text's yield, so it comes in the next one
            QMetaObject::invokeMethod(close, [close] { PostClick(close); }, Qt::QueuedConnection);
        else
            PostClick(close);
        WAIT_TRUE(player.isNull());
        EXPECT_EQ(log, QStringList{QStringLiteral("stop")});
        if (c.afterShown) {
            EXPECT_TRUE(newLog.isEmpty());
            EXPECT_EQ(SpeechWindow(main, false), nullptr);
        } else {
            EXPECT_EQ(newLog.filter(QStringLiteral("speak:")).size(), 1);
        }
        CloseMainAndOthers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetNextSpeechEngine(nullptr);
    }
}

} // namespace
