// A screen reader's presses on menu items, as the accessibility bus hands them to the items:
// an item runs only where a user could click it, and a press is answered true only there.
#include "platform/MsgBox.h"
#include "AccessBus.h"
#include "RealBoxes.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with a menu bar (an item of its own and a File menu) and a pop-up menu; each item
// counts its runs.
struct MenuWindow
{
    MenuWindow()
    {
        bar = new QMenuBar(&window);
        bar->setGeometry(0, 0, 300, 25);
        run = bar->addAction(QStringLiteral("&Run"));
        file = bar->addMenu(QStringLiteral("&File"));
        open = file->addAction(QStringLiteral("&Open"));
        popup = new QMenu(QStringLiteral("Ticker"), &window);
        popup->addAction(QStringLiteral("Headlines"));
        onAir = popup->addAction(QStringLiteral("Put on &air"));
        for (QAction *a : {run, open, onAir})
            QObject::connect(a, &QAction::triggered, [this, a] { ++runs[a]; });
        window.resize(300, 200);
    }
    ~MenuWindow()
    {
        popup->hide();
        file->hide();
    }
    void Show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void PopUp()
    {
        popup->popup(window.mapToGlobal(QPoint(40, 40)));
        WAIT_TRUE(popup->isVisible());
    }

    QWidget window;
    QMenuBar *bar = nullptr;
    QMenu *file = nullptr;
    QMenu *popup = nullptr;
    QAction *run = nullptr;
    QAction *open = nullptr;
    QAction *onAir = nullptr;
    QMap<QAction *, int> runs;
};

// The item as a screen reader reaches it: a child of its menu's or menu bar's interface.
QAccessibleInterface *Item(QWidget *menu, QAction *action)
{
    QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; m && i < m->childCount(); ++i)
        if (QAccessibleInterface *c = m->child(i); c && c->object() == action)
            return c;
    return nullptr;
}

// The action as the bus calls it, once carried out; the bus's answer.
bool Do(QAccessibleInterface *item, const QString &action)
{
    EXPECT_NE(item->actionInterface(), nullptr);
    const bool answer = BusDoAction(item, action);
    AfterTheScreenReadersCall();
    return answer;
}

bool Press(QAccessibleInterface *item)
{
    return Do(item, QAccessibleActionInterface::pressAction());
}

} // namespace

// Under a real box no item of the window behind runs, whether it is in its menu bar, in a menu
// of the bar or in a pop-up menu whose item the screen reader caught while it showed, no menu
// of the bar opens, and none is answered as done; once the box is gone each runs.
TEST(MenuItemAccess, NoItemRunsUnderABoxAndEachRunsOnceTheBoxIsGone)
{
    MenuWindow w;
    w.Show();
    w.PopUp();
    QAccessibleInterface *onAir = Item(w.popup, w.onAir);
    QAccessibleInterface *run = Item(w.bar, w.run);
    QAccessibleInterface *file = Item(w.bar, w.file->menuAction());
    ASSERT_TRUE(onAir && run && file);
    EXPECT_EQ(onAir->text(QAccessible::Name), QStringLiteral("Put on air"));
    EXPECT_EQ(onAir->role(), QAccessible::MenuItem);
    EXPECT_EQ(onAir->parent()->object(), w.popup);
    EXPECT_EQ(file->child(0)->object(), w.file);

    bool shownDisabled = false;
    bool fileOpened = false;
    bool answered = true;
    RealBoxes boxes({[&](QWidget *box) {
        answered = Press(onAir) | Press(run) | Do(file, QAccessibleActionInterface::showMenuAction());
        fileOpened = w.file->isVisible();
        shownDisabled = run->state().disabled && onAir->state().disabled;
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }});
    MsgBox(&w.window, QStringLiteral("Are you sure you want to delete the selected stock data?"),
           vbYesNo | vbExclamation, QStringLiteral("Clear Cache ?"));
    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(w.runs.value(w.onAir) + w.runs.value(w.run), 0);
    EXPECT_FALSE(fileOpened);
    EXPECT_TRUE(shownDisabled);
    EXPECT_FALSE(answered);

    EXPECT_TRUE(Press(run));
    EXPECT_EQ(w.runs.value(w.run), 1);
    w.PopUp();
    EXPECT_TRUE(Press(onAir));
    EXPECT_EQ(w.runs.value(w.onAir), 1);
    w.popup->hide();
    EXPECT_TRUE(Do(file, QAccessibleActionInterface::showMenuAction()));
    WAIT_TRUE(w.file->isVisible());
    QAccessibleInterface *open = Item(w.file, w.open);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(Press(open));
    EXPECT_EQ(w.runs.value(w.open), 1);
}

// A pop-up menu's item runs on a press only as a click in the open menu would run it: not
// once the menu has closed (the program opens it only where its way to it is enabled), not
// while hidden or disabled, and not when the program has disabled the item's window; and only
// there does it offer its press and is the press answered true.
TEST(MenuItemAccess, APopUpMenuItemRunsOnlyWhereAClickWould)
{
    enum class State { Open, MenuClosed, ItemHidden, ItemDisabled, WindowDisabled };
    for (const State state :
         {State::Open, State::MenuClosed, State::ItemHidden, State::ItemDisabled, State::WindowDisabled}) {
        SCOPED_TRACE(int(state));
        MenuWindow w;
        w.Show();
        w.PopUp();
        QAccessibleInterface *onAir = Item(w.popup, w.onAir);
        ASSERT_NE(onAir, nullptr);
        if (state == State::MenuClosed)
            w.popup->hide();
        if (state == State::ItemHidden)
            w.onAir->setVisible(false);
        if (state == State::ItemDisabled)
            w.onAir->setEnabled(false);
        if (state == State::WindowDisabled)
            w.window.setEnabled(false);

        const bool offered = !onAir->actionInterface()->actionNames().isEmpty();
        const bool answer = Press(onAir);

        const bool runs = state == State::Open;
        EXPECT_EQ(w.runs.value(w.onAir), runs ? 1 : 0);
        EXPECT_EQ(offered, runs);
        EXPECT_EQ(answer, runs);
    }
}
