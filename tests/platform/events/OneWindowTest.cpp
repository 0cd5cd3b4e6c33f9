// The accessor of a window the program keeps one of hands out the open one, and a new one in
// place of one on its way out, whichever way it is going.
#include "platform/events/DoEvents.h"
#include "platform/events/OneWindow.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(OneWindow, AWindowOnItsWayOutIsNotHandedOutAgain)
{
    enum class Going { No, Closed, Released, Leaving, LeavingThenShownAgain, Freed };
    const struct
    {
        const char *name;
        Going going;
    } cases[] = {
        {"open", Going::No},
        {"closed (goes when closed)", Going::Closed},
        {"released", Going::Released},
        {"leaving (rolling up to close)", Going::Leaving},
        {"left, then shown again (a dialog kept for reuse)", Going::LeavingThenShownAgain},
        {"freed", Going::Freed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards point at the same widget and go null if it is freed; the accessor may put a
        // new widget into slot, while kept stays on the original.
        QPointer<QWidget> slot = new QWidget;
        QPointer<QWidget> kept = slot;
        QWidget *handedOut = nullptr, *found = nullptr;
        int made = 0;
        // Each route is taken inside a handler, as the program's own code would take it.
        RunAsHandler([&] {
            kept->setAttribute(Qt::WA_DeleteOnClose);
            kept->show();
            switch (c.going) {
            case Going::No:
                break;
            case Going::Closed:
                kept->close();
                break;
            case Going::Released:
                kept->deleteLater();
                break;
            case Going::Leaving:
                MarkLeaving(kept);
                break;
            // The window is hidden, events are run, and then it is shown again, so a later show
            // must clear the leaving mark.
            case Going::LeavingThenShownAgain:
                MarkLeaving(kept);
                kept->hide();
                DoEvents();
                kept->show();
                break;
            case Going::Freed:
                delete kept.data();
                break;
            }
            // Pending close, hide and release events run before the window is asked for.
            DoEvents();
            found = OpenOne(slot);
            // The factory counts its calls in made, so each case shows whether a new window was
            // built.
            handedOut = OpenOrNew(slot, [&] {
                ++made;
                return new QWidget;
            });
        });
        if (c.going == Going::No || c.going == Going::LeavingThenShownAgain) {
            EXPECT_EQ(found, kept.data());
            EXPECT_EQ(handedOut, kept.data());
            EXPECT_EQ(made, 0);
        } else {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(made, 1);
            // OpenOrNew stores the window it built in slot, which is why slot now matches what was
            // handed out.
            EXPECT_EQ(slot.data(), handedOut);
            EXPECT_NE(handedOut, nullptr);
        }
        // The guards go null once their widget is freed, so deleting both never frees the same
        // widget twice.
        delete slot.data();
        delete kept.data();
    }
}

} // namespace
