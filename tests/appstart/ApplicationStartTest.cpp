// The application object alone starts the lock of the other windows while a modal window is
// open: a program whose only modal window is a dialog of its own, run with exec, has the lock
// as one that shows the program's boxes has it.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(ApplicationStart, AModalDialogLocksTheOtherWindows)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QDialog dialog;
    bool lockedUnderIt = false;
    QTimer::singleShot(0, &dialog, [&] {
        lockedUnderIt = !window.isEnabled() && dialog.isEnabled();
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(lockedUnderIt);
    EXPECT_TRUE(window.isEnabled());
}
