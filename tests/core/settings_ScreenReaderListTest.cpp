// The settings window's "Update Prices Every" list, kept by a screen reader and opened through
// it when no click could open it: the window closed while a long handler runs, or locked under
// its own "Clear Cache?" box. The list stays shut and the keys reach the main window or the
// box, as they would had the screen reader not been there.
#include "RealBoxes.h"
#include "settings_Fixture.h"
#include "StuckBoxGuard.h"
#include "UserInput.h"

#include "platform/events/ClosingWindows.h"
#include "platform/events/ModalDialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using SettingsScreenReaderList = SettingsFixture;

namespace {

// The page of the settings window that holds the list and "Empty Cache".
constexpr int ListPage = 5;

const QString kActions[] = {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};

} // namespace

// Opened from the main window while a long handler runs and closed with Esc, the settings window
// waits for the handler to be freed. The screen reader's action on its list opens nothing, and
// the next key reaches the main window.
TEST_F(SettingsScreenReaderList, TheListOfAWindowClosedWhileAHandlerRunsStaysShut)
{
    for (const QString &action : kActions) {
        SCOPED_TRACE(action.toStdString());
        QWidget mainWindow;
        auto *field = new QLineEdit(&mainWindow);
        mainWindow.resize(300, 80);
        mainWindow.show();
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

        QPointer<Options> w;
        QAccessibleInterface *list = nullptr;
        bool closing = false;
        bool opened = true;
        QWidget *popup = nullptr;
        QString typed;
        const StuckBoxGuard guard;
        RealBoxes boxes({[&](QWidget *window) {
            w->lblNav_Click(ListPage);
            list = QAccessible::queryAccessibleInterface(w->cobSqd);
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        }});
        RunAsHandler([&] {
            w = OptionsWindow();
            ExecModal(w);
            if (!w || !list || !list->actionInterface())
                return;
            closing = WindowClosing(w);
            list->actionInterface()->doAction(action);
            opened = w->cobSqd->view()->isVisible();
            QCoreApplication::processEvents();
            popup = QApplication::activePopupWidget();
            QTest::keyClick(mainWindow.windowHandle(), Qt::Key_K);
            typed = field->text();
        });

        ASSERT_FALSE(guard.Stuck());
        ASSERT_TRUE(boxes.Done());
        EXPECT_TRUE(closing);
        EXPECT_FALSE(opened);
        EXPECT_EQ(popup, nullptr);
        EXPECT_EQ(typed, QStringLiteral("k"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

// "Empty Cache" asks "Clear Cache?" over the window; the screen reader's action on the list of
// the window behind the box opens nothing beside it, and Esc still answers the box.
TEST_F(SettingsScreenReaderList, TheListUnderTheClearCacheBoxStaysShutAndEscAnswersTheBox)
{
    for (const QString &action : kActions) {
        SCOPED_TRACE(action.toStdString());
        QPointer<Options> w = OptionsWindow();
        w->show();
        w->lblNav_Click(ListPage);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(w->cobSqd);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->actionInterface(), nullptr);

        bool opened = true;
        QWidget *popup = nullptr;
        const StuckBoxGuard guard;
        RealBoxes boxes({[&](QWidget *box) {
            list->actionInterface()->doAction(action);
            opened = w->cobSqd->view()->isVisible();
            QCoreApplication::processEvents();
            popup = QApplication::activePopupWidget();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        }});
        w->cmdEmpty->click();

        ASSERT_FALSE(guard.Stuck()) << "Esc did not reach the box";
        ASSERT_TRUE(boxes.Done());
        ASSERT_EQ(boxes.Boxes().size(), 1) << "Esc answered No: no second question";
        EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Clear Cache?"));
        EXPECT_FALSE(opened);
        EXPECT_EQ(popup, nullptr);

        // Once the box is gone the list opens as a click opens it.
        list->actionInterface()->doAction(action);
        AfterTheScreenReadersCall();
        EXPECT_TRUE(w->cobSqd->view()->isVisible());
        w->cobSqd->hidePopup();
        delete w.data();
        OptionsState::Instance().Unload();
    }
}
