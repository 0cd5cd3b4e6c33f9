// A button's press by key or screen reader (its access key, its own shortcut, a message box's
// letter for it, the screen reader's press) is the user's choice when it is taken: the button
// clicks then, so that a Return or a click on another button right behind it comes after what
// the press did. It clicks only where a user's click could land when it is taken: not under a
// box, not in a window whose close has begun, and nothing of it comes later.
#include "platform/events/ClosingWindows.h"
#include "platform/MsgBox.h"
#include "RealBoxes.h"
#include "StuckBoxGuard.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A dialog with OK (the default button: Return clicks it) and Cancel, whose click begins the
// dialog's close as the program's Cancel does before its roll-up.
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        ok = new QPushButton(QStringLiteral("&OK"));
        ok->setDefault(true);
        cancel = new QPushButton(QStringLiteral("&Cancel"));
        cancel->setAutoDefault(false);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++oks; });
        QObject::connect(cancel, &QPushButton::clicked, [this] {
            ++cancels;
            if (cancelLeaves)
                MarkLeaving(&window);
        });
        window.resize(200, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QDialog window;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    bool cancelLeaves = true;
    int oks = 0;
    int cancels = 0;
};

using Press = std::function<void(Window &)>;

const struct
{
    const char *name;
    Press press;
    RightBehind::Input input;
} kPresses[] = {
    {"a screen reader's press", [](Window &w) { PressLikeAScreenReader(w.cancel); }, RightBehind::Input::NoKey},
    {"its access key", [](Window &w) { KeyThroughTheWindow(&w.window, Qt::Key_C, Qt::AltModifier); },
     RightBehind::Input::AKey},
    {"its own shortcut",
     [](Window &w) {
         w.cancel->setShortcut(QKeySequence(Qt::Key_F8));
         KeyThroughTheWindow(&w.window, Qt::Key_F8);
     },
     RightBehind::Input::AKey},
};

// A real box over the window, answered by `answer`; the answer the program was given.
int AskOver(QWidget *owner, const BoxStep &answer)
{
    const StuckBoxGuard guard;
    RealBoxes boxes({answer});
    const int answered = MsgBox(owner, QStringLiteral("Delete the selected stock?"), vbYesNo | vbQuestion,
                                QStringLiteral("Delete share?"));
    EXPECT_FALSE(guard.Stuck());
    EXPECT_TRUE(boxes.Done());
    return answered;
}

} // namespace

// Cancel pressed, then Return or a click on OK right behind it: Cancel has clicked when its
// press returns, and what comes behind finds the window leaving.
TEST(ButtonPress, APressClicksWhenItIsTakenBeforeWhatComesBehindIt)
{
    const struct
    {
        const char *name;
        std::function<std::function<void()>(Window &)> behind;
    } behind[] = {
        {"Return", [](Window &) { return KeyToTheActiveWindow(Qt::Key_Return); }},
        {"a click on OK", [](Window &w) { return ClickIfShown(w.ok); }},
    };
    for (const auto &press : kPresses)
        for (const auto &then : behind) {
            SCOPED_TRACE(std::string(press.name) + ", then " + then.name);
            Window w;

            const RightBehind behindIt(then.behind(w), press.input);
            press.press(w);
            EXPECT_EQ(w.cancels, 1) << "clicked when taken";
            QTest::qWait(200); // what comes behind, and anything of the press left behind

            EXPECT_EQ(w.cancels, 1);
            EXPECT_EQ(w.oks, 0);
        }
}

// The pressed look follows the click for a moment and changes nothing; a press taken while it
// shows is the press held, as with Qt's own (a key held down repeats), and the next one once
// it is up clicks again.
TEST(ButtonPress, ThePressedLookFollowsTheClick)
{
    for (const auto &press : kPresses) {
        SCOPED_TRACE(press.name);
        Window w;
        w.cancelLeaves = false;

        press.press(w);
        EXPECT_EQ(w.cancels, 1);
        EXPECT_TRUE(w.cancel->isDown());
        press.press(w);
        EXPECT_EQ(w.cancels, 1);
        WAIT_TRUE(!w.cancel->isDown());
        press.press(w);
        EXPECT_EQ(w.cancels, 2);
    }
}

// A press taken under a box over its window, or once its window's close has begun, does
// nothing, then or later.
TEST(ButtonPress, APressTakenWhereNoClickCouldLandDoesNothing)
{
    const struct
    {
        const char *name;
        std::function<void(Window &, const Press &)> pressThere;
    } where[] = {
        {"under a box over its window",
         [](Window &w, const Press &press) {
             AskOver(&w.window, [&](QWidget *box) {
                 press(w);
                 QTest::qWait(200); // anything of the press left behind, while the box is up
                 QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
             });
         }},
        {"once its window's close has begun",
         [](Window &w, const Press &press) {
             MarkLeaving(&w.window);
             press(w);
         }},
    };
    for (const auto &press : kPresses)
        for (const auto &there : where) {
            SCOPED_TRACE(std::string(press.name) + ", " + there.name);
            Window w;

            there.pressThere(w, press.press);
            QTest::qWait(200);

            EXPECT_EQ(w.cancels, 0);
        }
}

// A message box's key for a button (its access key's letter, with Alt or alone), then Return
// right behind it: the box answers the key, not the default button.
TEST(ButtonPress, ABoxAnswersItsKeyForAButtonWhenTaken)
{
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers()}) {
        SCOPED_TRACE(modifiers ? "Alt+N" : "N");
        Window w;

        const int answer = AskOver(&w.window, [modifiers](QWidget *box) {
            const RightBehind returnBehind(KeyToTheActiveWindow(Qt::Key_Return), RightBehind::Input::AKey);
            KeyThroughTheWindow(box, Qt::Key_N, modifiers);
        });

        EXPECT_EQ(answer, vbNo);
    }
}
