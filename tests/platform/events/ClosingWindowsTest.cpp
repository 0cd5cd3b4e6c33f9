// What a closing window's retire stops: the timers of its controls, those kept as members
// included, and it walks on safely past objects that the stops it makes cause to be deleted.
// A window whose close has begun takes nothing from the user by any route while the close
// runs, and its open popups close.
#include "platform/controls/NewsTicker.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A ticker keeps its scroll timer as a member: once its window is retired (released while
// shown, so that only the retire can stop it) it scrolls no more, while the ticker of a window
// still open beside it goes on.
TEST(ClosingWindows, AControlsMemberTimerStopsWithItsWindow)
{
    QPointer<QWidget> held = new QWidget;
    QWidget open;
    NewsTicker *heldTicker = new NewsTicker(held);
    NewsTicker *openTicker = new NewsTicker(&open);
    for (NewsTicker *ticker : {heldTicker, openTicker}) {
        ticker->resize(300, 20);
        ticker->setScrollDelay(1);
        ticker->setCaption(QStringLiteral("One;Two;Three;"));
        ticker->setScrolling(true);
    }
    held->show();
    open.show();
    WAIT_TRUE(heldTicker->Offset() > 0 && openTicker->Offset() > 0);
    bool stopped = false, stayed = false;
    RunAsHandler([&] {
        QMetaObject::invokeMethod(held, [&] { held->deleteLater(); }, Qt::QueuedConnection);
        WAIT_TRUE(WindowClosing(held) && !held->isEnabled());
        ASSERT_FALSE(held.isNull()) << "held until the handler returns";
        ASSERT_TRUE(held->isVisible());
        stopped = !heldTicker->Scrolling();
        const int offsetAtClose = heldTicker->Offset();
        const int openAtClose = openTicker->Offset();
        WAIT_TRUE(openTicker->Offset() > openAtClose + 20 || openTicker->Offset() < openAtClose);
        stayed = heldTicker->Offset() == offsetAtClose;
    });
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(stayed);
    WAIT_TRUE(held.isNull());
}

// Two objects of one kind in a window; the stop of the first runs a handler that deletes the
// second. Answers the second, to see it gone.
using Arrange = std::function<QObject *(QWidget *window, QTcpServer &server)>;

QObject *ActionsWhoseChangeDeletesTheNext(QWidget *window, QTcpServer &)
{
    auto *first = new QAction(QStringLiteral("First"), window);
    auto *second = new QAction(QStringLiteral("Second"), window);
    window->addAction(first);
    window->addAction(second);
    QObject::connect(first, &QAction::changed, window, [first, second] {
        if (!first->isEnabled())
            delete second;
    });
    return second;
}

QObject *SocketsWhoseStateChangeDeletesTheNext(QWidget *window, QTcpServer &server)
{
    auto *first = new QTcpSocket(window);
    auto *second = new QTcpSocket(window);
    for (QTcpSocket *socket : {first, second})
        socket->connectToHost(QHostAddress::LocalHost, server.serverPort());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first->state() == QAbstractSocket::ConnectedState && second->state() == QAbstractSocket::ConnectedState; },
        30000));
    QObject::connect(first, &QAbstractSocket::stateChanged, window, [second](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            delete second;
    });
    return second;
}

TEST(ClosingWindows, TheRetireSkipsWhatItsOwnStopsDeleted)
{
    const struct
    {
        const char *name;
        Arrange arrange;
    } cases[] = {
        {"an action's change deletes the next action", ActionsWhoseChangeDeletesTheNext},
        {"a socket's state change deletes the next socket", SocketsWhoseStateChangeDeletesTheNext},
    };
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QPointer<QObject> deleted = c.arrange(window, server);
        ASSERT_FALSE(deleted.isNull());
        RunAsHandler([&] {
            window->close();
            EXPECT_TRUE(WindowClosing(window));
            EXPECT_TRUE(deleted.isNull());
        });
        WAIT_TRUE(window.isNull());
    }
}

// A window with a field, a button with an access key, a shortcut of its own and a timer.
struct Leaving
{
    Leaving()
    {
        field = new QLineEdit(QStringLiteral("IBM"), &window);
        button = new QPushButton(QStringLiteral("&Go"), &window);
        button->move(0, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        auto *shortcut = new QAction(&window);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        window.addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, [this] { ++shortcuts; });
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.setParent(&window);
        timer.start(25);
        window.resize(200, 80);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
    bool Acted() const
    {
        return clicks > 0 || shortcuts > 0 || field->text() != QStringLiteral("IBM") || closeTaken;
    }

    QWidget window;
    QLineEdit *field = nullptr;
    QPushButton *button = nullptr;
    QTimer timer;
    int clicks = 0, shortcuts = 0, ticks = 0;
    bool closeTaken = false;
};

// Marked leaving inside a handler that then yields, as a closing roll-up does; each route
// comes while it yields. Nothing acts, the window stays until its close ends, and its own
// timer still runs.
TEST(ClosingWindows, ALeavingWindowTakesNothingWhileItsCloseRuns)
{
    const struct
    {
        const char *name;
        std::function<void(Leaving &)> give;
    } routes[] = {
        {"a click on its button", [](Leaving &w) { ClickThroughTheWindow(w.button); }},
        {"a key typed to its field", [](Leaving &w) { QTest::keyClick(w.window.windowHandle(), Qt::Key_K); }},
        {"its button's access key",
         [](Leaving &w) { QTest::keyClick(w.window.windowHandle(), Qt::Key_G, Qt::AltModifier); }},
        {"a shortcut of its own", [](Leaving &w) { QTest::keyClick(w.window.windowHandle(), Qt::Key_K, Qt::ControlModifier); }},
        {"a screen reader's press", [](Leaving &w) { PressLikeAScreenReader(w.button); }},
        {"a screen reader's typing", [](Leaving &w) { TypeLikeAScreenReader(w.field, QStringLiteral("x")); }},
        {"the title bar's close",
         [](Leaving &w) {
             // As the window system's close reaches the window: a spontaneous close event,
             // delivered as QTest delivers its spontaneous events.
             QCloseEvent close;
             QSpontaneKeyEvent::setSpontaneous(&close);
             QCoreApplication::instance()->notify(&w.window, &close);
             w.closeTaken = close.isAccepted();
         }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.name);
        Leaving w;
        bool acted = true;
        RunAsHandler([&] {
            MarkLeaving(&w.window);
            route.give(w);
            // Long enough for anything a route left behind to come; the window's timer
            // measures it.
            const int at = w.ticks;
            WAIT_TRUE(w.ticks >= at + 6);
            acted = w.Acted();
        });
        EXPECT_FALSE(acted);
    }
}

// A popup open on a window whose close begins closes: it would hold the keyboard for a
// window that takes nothing.
TEST(ClosingWindows, APopupOfALeavingWindowCloses)
{
    const struct
    {
        const char *name;
        std::function<QWidget *(QWidget *window)> open;
    } popups[] = {
        {"its menu",
         [](QWidget *window) -> QWidget * {
             auto *menu = new QMenu(window);
             menu->addAction(QStringLiteral("Update"));
             menu->popup(window->mapToGlobal(QPoint(10, 10)));
             return menu;
         }},
        {"a field's completion list",
         [](QWidget *window) -> QWidget * {
             auto *field = new QLineEdit(QStringLiteral("al"), window);
             field->show();
             field->setCompleter(new QCompleter(QStringList{QStringLiteral("alpha"), QStringLiteral("alpine")}, field));
             field->completer()->setCompletionPrefix(field->text());
             field->completer()->complete();
             return field->completer()->popup();
         }},
    };
    for (const auto &kind : popups) {
        SCOPED_TRACE(kind.name);
        QWidget window;
        window.resize(200, 80);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QPointer<QWidget> popup = kind.open(&window);
        QCoreApplication::processEvents();
        ASSERT_TRUE(popup && popup->isVisible());

        MarkLeaving(&window);

        WAIT_TRUE(!popup || !popup->isVisible());
    }
}

} // namespace
