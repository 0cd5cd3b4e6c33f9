// Owned windows under a window manager that minimises an owned window together
// with its owner and the owner's other owned windows.
#include "platform/events/OwnedWindow.h"

#include "WaitFor.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OwnedWindow, OwnMinimiseDoesTheWindowsOwnThingAndHidesNothingElse)
{
    struct Case
    {
        const char* name;
        bool ownerMaximised;
        int active;           // 0 the owner, 1 and 2 the owned windows
        int expectRolled[3];  // how often each window's instead ran
        bool expectMinimised; // everything stays minimised
    };
    const Case cases[] = {
        {"owned window's own button", false, 1, {0, 1, 0}, false},
        {"the other owned window's button", false, 2, {0, 0, 1}, false},
        {"maximised owner stays maximised", true, 1, {0, 1, 0}, false},
        {"the owner's own button hides all", false, 0, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        if (c.ownerMaximised)
            owner.showMaximized();
        else
            owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        std::unique_ptr<QWidget> windows[3];
        int rolled[3] = {0, 0, 0};
        for (int i = 1; i < 3; ++i) {
            windows[i] = std::make_unique<QWidget>();
            SetWindowOwner(windows[i].get(), &owner);
            SetMinimiseInstead(windows[i].get(), [&rolled, i] { ++rolled[i]; });
            windows[i]->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(windows[i].get()));
        }
        QWidget* all[3] = {&owner, windows[1].get(), windows[2].get()};
        // The button activates its window first.
        all[c.active]->activateWindow();
        WAIT_EQ(QApplication::activeWindow(), all[c.active]);
        // The manager minimises the whole group, the owner first.
        for (QWidget* w : all)
            w->windowHandle()->setWindowStates(Qt::WindowMinimized);
        if (c.expectMinimised) {
            QTest::qWait(200);
            for (QWidget* w : all)
                EXPECT_TRUE(w->isMinimized());
        } else {
            WAIT_TRUE(rolled[1] + rolled[2] > 0);
            for (QWidget* w : all)
                EXPECT_FALSE(w->isMinimized());
            EXPECT_EQ(owner.isMaximized(), c.ownerMaximised);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rolled[i], c.expectRolled[i]) << i;
    }
}

} // namespace
