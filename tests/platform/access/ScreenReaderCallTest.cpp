// A screen reader's call is answered before what it asked runs: a press whose click asks a box
// or runs a yielding loop leaves the screen reader its answer at once (it waits for it, frozen,
// and could not read the box meanwhile), and the click runs right after, with nothing let in
// between. Whatever becomes of the press, its window takes input again afterwards.
#include "platform/events/AfterTheCall.h"
#include "platform/events/DoEvents.h"
#include "platform/events/GuardedApplication.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "AccessBus.h"
#include "RealBoxes.h"
#include "StuckBoxGuard.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A dialog with a field (which has the focus), Help, whose click does `work`, and OK, the
// default button, which counts its clicks.
struct Window
{
    explicit Window(std::function<void(Window &)> helpWork) : work(std::move(helpWork))
    {
        auto *layout = new QVBoxLayout(&window);
        field = new QLineEdit;
        help = new QPushButton(QStringLiteral("&Help"));
        help->setAutoDefault(false);
        ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        layout->addWidget(field);
        layout->addWidget(help);
        layout->addWidget(ok);
        QObject::connect(help, &QPushButton::clicked, [this] {
            ++helps;
            work(*this);
            ++helpsDone;
        });
        QObject::connect(ok, &QPushButton::clicked, [this] { ++oks; });
        window.resize(240, 140);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    // A key typed to the window reaches its field.
    bool TakesKeys()
    {
        field->clear();
        KeyThroughTheWindow(&window, Qt::Key_K);
        return field->text() == QStringLiteral("k");
    }

    QDialog window;
    QLineEdit *field = nullptr;
    QPointer<QPushButton> help;
    QPushButton *ok = nullptr;
    std::function<void(Window &)> work;
    int helps = 0, helpsDone = 0, oks = 0;
};

// The screen reader's press, the call alone: what it asked comes after.
void CallPress(QWidget *button)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

// Help's click asks a real box, or yields in a loop as a ripple does. The press's call returns
// before either has begun; a key, Return (the default button's), a click on OK and a screen
// reader's press on OK that come between the call and the click do nothing (the press is
// answered so); then the click runs once, and the window takes its keys again.
TEST(ScreenReaderCall, APressIsAnsweredBeforeItsClickAsksABoxOrRunsALoop)
{
    const struct
    {
        const char *name;
        std::function<void(Window &)> work;
    } clicks[] = {
        {"a box",
         [](Window &w) {
             MsgBox(&w.window, QStringLiteral("The help file is missing."), vbOKOnly | vbExclamation,
                    QStringLiteral("Help"));
         }},
        {"a yielding loop",
         [](Window &) {
             bool stop = false;
             QTimer::singleShot(100, [&stop] { stop = true; });
             QElapsedTimer ceiling;
             ceiling.start();
             while (!stop && ceiling.elapsed() < 30000)
                 DoEvents();
         }},
    };
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.name);
        Window w(click.work);
        const StuckBoxGuard guard;
        RealBoxes boxes({TypeKey(Qt::Key_Return)});
        QElapsedTimer call;
        call.start();

        CallPress(w.help);

        EXPECT_LT(call.elapsed(), 1000) << "answered at once";
        EXPECT_EQ(w.helps, 0) << "the click comes after the answer";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        KeyBeforeTheNextTurn(&w.window, Qt::Key_X);
        KeyBeforeTheNextTurn(&w.window, Qt::Key_Return);
        ClickBeforeTheNextTurn(w.ok);
        QAccessibleInterface *ok = QAccessible::queryAccessibleInterface(w.ok);
        EXPECT_FALSE(BusDoAction(ok, QAccessibleActionInterface::pressAction())) << "its window is held";
        EXPECT_EQ(w.helps, 0);
        WAIT_TRUE(w.helpsDone == 1);
        AfterTheScreenReadersCall();

        EXPECT_FALSE(guard.Stuck());
        EXPECT_EQ(w.helps, 1);
        EXPECT_EQ(w.oks, 0) << "nothing landed between the press and its click";
        EXPECT_TRUE(w.field->text().isEmpty());
        EXPECT_TRUE(w.TakesKeys());
        KeyThroughTheWindow(&w.window, Qt::Key_Return);
        EXPECT_EQ(w.oks, 1);
    }
}

// However the press ends, its window is not kept from the user: the button gone before its
// turn, the window closed, the click throwing a run-time error, the queued click dropped unrun
// (as the program's end drops it).
TEST(ScreenReaderCall, ThePressLetsItsWindowGoHoweverItEnds)
{
    SetUncaughtErrorReporter([](const VbError &, const QString &) {});
    const struct
    {
        const char *name;
        std::function<void(Window &)> work;    // what Help's click does
        std::function<void(Window &)> between; // between the call and the click
        bool windowStays;
    } ends[] = {
        {"the button deleted", nullptr, [](Window &w) { delete w.help.data(); }, true},
        {"the window closed", nullptr, [](Window &w) { w.window.close(); }, false},
        {"the click throwing", [](Window &) { throw VbError(5, QStringLiteral("Invalid procedure call")); }, nullptr,
         true},
        {"the click dropped unrun", nullptr,
         [](Window &) { QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall); }, true},
    };
    for (const auto &end : ends) {
        SCOPED_TRACE(end.name);
        Window w(end.work ? end.work : [](Window &) {});

        CallPress(w.help);
        ASSERT_TRUE(ACallIsPending());
        if (end.between)
            end.between(w);
        AfterTheScreenReadersCall();

        EXPECT_FALSE(ACallIsPending());
        EXPECT_FALSE(HeldForACall(&w.window));
        if (end.windowStays) {
            EXPECT_TRUE(w.TakesKeys());
        }
    }
    SetUncaughtErrorReporter(nullptr);
}
