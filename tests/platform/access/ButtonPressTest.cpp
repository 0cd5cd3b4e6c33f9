// A button's press that lands a moment after it is asked (a screen reader's press, the
// button's access key) clicks only where a user's click could land when it lands: not under
// a box that opened meanwhile, not in a window whose close began meanwhile. With nothing in
// between it clicks once.
#include "platform/events/ClosingWindows.h"
#include "platform/MsgBox.h"
#include "RealBoxes.h"
#include "StuckBoxGuard.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("&Go"));
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.resize(200, 80);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QPushButton *button = nullptr;
    int clicks = 0;
};

using Step = std::function<void(Window &)>;

// A real box over the window, answered by `answer`.
void AskOver(Window &w, const BoxStep &answer)
{
    const StuckBoxGuard guard;
    RealBoxes boxes({answer});
    MsgBox(&w.window, QStringLiteral("Delete the selected stock?"), vbYesNo | vbQuestion, QStringLiteral("Delete"));
    EXPECT_FALSE(guard.Stuck());
    EXPECT_TRUE(boxes.Done());
}

const struct
{
    const char *name;
    Step press;
} kPresses[] = {
    {"a screen reader's press", [](Window &w) { PressLikeAScreenReader(w.button); }},
    {"its access key", [](Window &w) { QTest::keyClick(w.window.windowHandle(), Qt::Key_G, Qt::AltModifier); }},
};

// What happens before the press is due.
const struct
{
    const char *name;
    Step meanwhile;
    int clicks;
} kMeanwhile[] = {
    {"nothing", [](Window &) {}, 1},
    // Answered as soon as it is up: the press is due once the box has gone.
    {"a box opens over its window and is answered",
     [](Window &w) { AskOver(w, TypeKey(Qt::Key_Escape)); }, 0},
    {"a box opens over its window and is still open when the press is due",
     [](Window &w) {
         AskOver(w, [](QWidget *box) {
             WaitOutAPress();
             QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
         });
     },
     0},
    {"its window's close begins", [](Window &w) { MarkLeaving(&w.window); }, 0},
};

} // namespace

TEST(ButtonPress, APressLandsOnlyWhereAClickCouldWhenItLands)
{
    for (const auto &press : kPresses)
        for (const auto &meanwhile : kMeanwhile) {
            SCOPED_TRACE(std::string(press.name) + ", then " + meanwhile.name);
            Window w;

            press.press(w);
            EXPECT_TRUE(w.button->isDown()) << "shown pressed until it lands";
            EXPECT_EQ(w.clicks, 0);
            meanwhile.meanwhile(w);
            WaitOutAPress();

            EXPECT_EQ(w.clicks, meanwhile.clicks);
        }
}
