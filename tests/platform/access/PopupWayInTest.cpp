// Popups judged by the control they opened from: a completer's list (which Qt gives no
// parent), a menu held by a button or by another menu, a context menu made without a parent.
// In a modal dialog each stays open and acts; opened from the window locked under the dialog
// each is closed and refuses. The save dialog's own completion list, typed into as a user
// types.
#include "StuckBoxGuard.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One popup opened from a host window, and what a user or a screen reader does in it.
struct Popup
{
    QPointer<QWidget> popup;
    std::function<void()> act;
    std::function<bool()> acted;
};

using Open = std::function<Popup(QWidget *host)>;

// A press of the popup's first menu item, as a screen reader sends it.
std::function<void()> PressFirstItem(QMenu *menu)
{
    return [menu = QPointer<QMenu>(menu)] {
        QAccessibleInterface *menuAccess = menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
        QAccessibleInterface *item = menuAccess ? menuAccess->child(0) : nullptr;
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->actionInterface(), nullptr);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        AfterTheScreenReadersCall();
    };
}

// A menu without a parent, freed with its host, with one item that counts its runs.
QMenu *CountingMenu(QWidget *host, const std::shared_ptr<int> &runs)
{
    auto *menu = new QMenu;
    QObject::connect(host, &QObject::destroyed, menu, [menu] { delete menu; });
    QObject::connect(menu->addAction(QStringLiteral("Update")), &QAction::triggered, [runs] { ++*runs; });
    return menu;
}

// Its list opened by what the field holds; a key typed to the active window while the list
// shows goes to the list, which hands it to its field.
Popup CompletionList(QWidget *host)
{
    auto *field = new QLineEdit(host);
    host->layout()->addWidget(field);
    field->setCompleter(new QCompleter(QStringList{QStringLiteral("alpha"), QStringLiteral("alpine")}, field));
    field->setText(QStringLiteral("al"));
    field->completer()->setCompletionPrefix(field->text());
    field->completer()->complete();
    return {field->completer()->popup(),
            [] {
                QWidget *active = QApplication::activeWindow();
                ASSERT_NE(active, nullptr);
                QTest::keyClick(active->windowHandle(), Qt::Key_P);
            },
            [field] { return field->text() == QStringLiteral("alp"); }};
}

Popup ButtonsMenu(QWidget *host)
{
    auto runs = std::make_shared<int>(0);
    auto *button = new QPushButton(QStringLiteral("Reports"), host);
    host->layout()->addWidget(button);
    QMenu *menu = CountingMenu(host, runs);
    button->setMenu(menu);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    return {menu, PressFirstItem(menu), [runs] { return *runs > 0; }};
}

Popup Submenu(QWidget *host)
{
    auto runs = std::make_shared<int>(0);
    auto *menu = new QMenu(host);
    QMenu *sub = CountingMenu(host, runs);
    sub->setTitle(QStringLiteral("Update"));
    menu->addMenu(sub);
    menu->popup(host->mapToGlobal(QPoint(10, 10)));
    sub->popup(host->mapToGlobal(QPoint(60, 10)));
    return {sub, PressFirstItem(sub), [runs] { return *runs > 0; }};
}

// Opened while its host is the active window, as a context menu of one of its controls.
Popup ContextMenu(QWidget *host)
{
    auto runs = std::make_shared<int>(0);
    QApplication::setActiveWindow(host);
    QMenu *menu = CountingMenu(host, runs);
    menu->popup(host->mapToGlobal(QPoint(10, 10)));
    return {menu, PressFirstItem(menu), [runs] { return *runs > 0; }};
}

const struct
{
    const char *name;
    Open open;
} kPopups[] = {
    {"a field's completion list", CompletionList},
    {"a button's menu made without a parent", ButtonsMenu},
    {"a submenu made without a parent", Submenu},
    {"a context menu made without a parent", ContextMenu},
};

// A window and a modal dialog over it, each shown and with a layout.
struct WindowAndDialog
{
    WindowAndDialog()
    {
        window.setLayout(new QVBoxLayout);
        window.resize(300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        dialog = new QDialog(&window);
        dialog->setLayout(new QVBoxLayout);
        dialog->setModal(true);
        dialog->resize(250, 150);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    ~WindowAndDialog()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        delete dialog.data();
    }

    QWidget window;
    QPointer<QDialog> dialog;
};

} // namespace

// Opened from a control of the modal dialog, the popup stays open and acts.
TEST(PopupWayIn, APopupOfTheModalDialogStaysOpenAndActs)
{
    for (const auto &kind : kPopups) {
        SCOPED_TRACE(kind.name);
        WindowAndDialog w;
        Popup p = kind.open(w.dialog);
        ASSERT_FALSE(p.popup.isNull());
        WAIT_TRUE(p.popup->isVisible());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(p.popup && p.popup->isVisible()) << "closed as it showed";

        p.act();

        EXPECT_TRUE(p.acted());
    }
}

// Opened from the window locked under the dialog, the same popup is closed and nothing in it
// acts.
TEST(PopupWayIn, APopupOfTheWindowUnderTheDialogClosesAndRefuses)
{
    for (const auto &kind : kPopups) {
        SCOPED_TRACE(kind.name);
        WindowAndDialog w;
        Popup p = kind.open(&w.window);
        ASSERT_FALSE(p.popup.isNull());
        WAIT_TRUE(!p.popup->isVisible());

        p.act();

        EXPECT_FALSE(p.acted());
    }
}

// The save dialog as the program shows it (Qt's own widgets, modal): a folder's first letters
// typed into the name field show the matching folders, and a whole path typed at 15 ms a key
// (the event loop running between keys) arrives whole and is what the dialog gives back.
TEST(PopupWayIn, TheSaveDialogsCompletionShowsAndAFastTypedPathArrivesWhole)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char *folder : {"exports/out", "extras"})
        ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
    const QString path = home.filePath(QStringLiteral("exports/out/quotes-comma.txt"));
    const QString prefix = home.filePath(QStringLiteral("ex"));

    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QPointer<QFileDialog> dialog = new QFileDialog(&owner, QStringLiteral("Save As"), home.path());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("Comma Delimited Text (*.txt)")});
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->selectFile(QStringLiteral("quotes.txt"));

    bool listShown = false, listStayed = false;
    QString typed;
    QTimer::singleShot(0, dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr) << "Qt's own dialog, not the desktop's";
        ASSERT_NE(name->completer(), nullptr);
        QWindow *keys = dialog->windowHandle();
        QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : prefix)
            QTest::keyClick(keys, c.toLatin1(), Qt::NoModifier, 15);
        QPointer<QWidget> list = name->completer()->popup();
        listShown = QTest::qWaitFor([list] { return list && list->isVisible(); }, 30000);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        listStayed = list && list->isVisible();
        for (const QChar c : path.mid(prefix.size()))
            QTest::keyClick(keys, c.toLatin1(), Qt::NoModifier, 15);
        typed = name->text();
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QTest::keyClick(keys, Qt::Key_Return);
    });
    const StuckBoxGuard guard;
    const int answer = dialog->exec();

    EXPECT_FALSE(guard.Stuck());
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(listStayed) << "closed as it showed";
    EXPECT_EQ(typed, path);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(answer, QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles().value(0), path);
    delete dialog.data();
}
