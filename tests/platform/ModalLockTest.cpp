// Real boxes and modal dialogs over real windows: the box keeps the default and focus its
// caller gave it, no other window acts while it is open (a screen reader's press included),
// and every window comes back as it was.
#include "RealBoxes.h"
#include "UserInput.h"
#include "WaitFor.h"
#include "platform/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a text field that has the focus, another that counts its changes and a
// button that counts its presses.
struct Window
{
    explicit Window(QWidget *owner = nullptr)
    {
        window = new QWidget(owner, owner ? Qt::Dialog : Qt::Window);
        field = new QLineEdit(window);
        other = new QLineEdit(window);
        other->move(0, 30);
        button = new QPushButton(QStringLiteral("Close"), window);
        button->move(0, 60);
        QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
        QObject::connect(other, &QLineEdit::textChanged, [this] { ++changes; });
        window->resize(200, 100);
    }
    ~Window() { delete window.data(); }
    void Show()
    {
        field->setFocus();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QPointer<QWidget> window;
    QLineEdit *field = nullptr;
    QLineEdit *other = nullptr;
    QPushButton *button = nullptr;
    int presses = 0;
    int changes = 0;
};

// A screen reader presses each window's button and types into its other field while the
// box is open; a press takes effect after the button's short press animation, which is
// waited out.
void PressAll(const QList<Window *> &windows)
{
    for (Window *w : windows) {
        PressLikeAScreenReader(w->button);
        TypeLikeAScreenReader(w->other, QStringLiteral("abc"));
    }
    QTest::qWait(300);
}

TEST(ModalLock, EnterAnswersTheDefaultAndNoOtherWindowActsUnderTheBox)
{
    enum class Second { None, OpenBefore, ShownDuring };
    const struct
    {
        const char *name;
        Second second;
        bool nested; // a second question asked while the first is open
    } cases[] = {
        {"one box", Second::None, false},
        {"another window open", Second::OpenBefore, false},
        {"a window shown while the box is open", Second::ShownDuring, false},
        {"nested boxes", Second::OpenBefore, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Window mainWindow;
        Window asking(mainWindow.window); // a window of the program's own, as the groups dialog
        mainWindow.Show();
        std::unique_ptr<Window> second;
        if (c.second == Second::OpenBefore) {
            second = std::make_unique<Window>();
            second->Show();
        }
        asking.Show();
        QApplication::setActiveWindow(asking.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(asking.window));
        asking.field->setFocus();
        SetMsgBoxParent(mainWindow.window);

        int nestedAnswer = 0;
        QList<BoxStep> steps;
        steps << [&](QWidget *box) {
            if (c.second == Second::ShownDuring) {
                second = std::make_unique<Window>();
                second->Show();
            }
            QList<Window *> windows{&mainWindow, &asking};
            if (second)
                windows << second.get();
            PressAll(windows);
            if (!c.nested) {
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
                return;
            }
            // Another question while this one is open (a timer's, say); then the first gets
            // its Enter.
            QTimer::singleShot(0, box, [&, box] {
                nestedAnswer = MsgBox(second->window, QStringLiteral("Load them all?"), vbYesNo | vbDefaultButton2);
                PressAll({&asking, second.get()});
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            });
        };
        if (c.nested)
            steps << TypeKey(Qt::Key_Return);
        RealBoxes boxes(steps);
        const int answer = MsgBox(asking.window, QStringLiteral("Delete everything?"),
                                  vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("Delete?"));

        EXPECT_EQ(answer, vbNo);
        ASSERT_TRUE(boxes.Done());
        EXPECT_EQ(boxes.Boxes()[0].owner, asking.window);
        EXPECT_EQ(boxes.Boxes()[0].focus, QStringLiteral("No"));
        if (c.nested) {
            EXPECT_EQ(nestedAnswer, vbNo);
            EXPECT_EQ(boxes.Boxes()[1].owner, second->window);
            EXPECT_EQ(boxes.Boxes()[1].focus, QStringLiteral("No"));
        }
        // Nothing pressed under a box acted; every window is back, with its focused control.
        EXPECT_EQ(mainWindow.presses + asking.presses, 0);
        for (Window *w : {&mainWindow, &asking, second.get()}) {
            if (!w)
                continue;
            EXPECT_EQ(w->presses, 0);
            EXPECT_EQ(w->changes, 0);
            EXPECT_EQ(w->other->text(), QString());
            EXPECT_TRUE(w->window->isEnabled());
            EXPECT_TRUE(w->button->isEnabled());
            EXPECT_EQ(w->window->focusWidget(), w->field);
        }
        SetMsgBoxParent(nullptr);
    }
}

// A box asked outside any window's handler right after another box, before the window
// manager has made a window active again, opens over the window the first box came back to,
// not over the main window.
TEST(ModalLock, AnOwnerlessBoxRightAfterABoxOpensOverTheSameWindow)
{
    Window mainWindow;
    Window asking(mainWindow.window);
    mainWindow.Show();
    asking.Show();
    QApplication::setActiveWindow(asking.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(asking.window));
    SetMsgBoxParent(mainWindow.window);
    RealBoxes boxes({TypeKey(Qt::Key_Return), TypeKey(Qt::Key_Return)});
    MsgBox(asking.window, QStringLiteral("Renamed."));
    MsgBox(QStringLiteral("Your change could not be saved."));
    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(boxes.Boxes()[1].owner, asking.window);
    SetMsgBoxParent(nullptr);
}

// Every modal dialog locks the other windows as a box does, and its own controls act.
TEST(ModalLock, AModalDialogLocksTheOtherWindowsAsABoxDoes)
{
    Window mainWindow;
    Window other;
    mainWindow.Show();
    other.Show();
    other.other->setFocus();
    QApplication::setActiveWindow(mainWindow.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.window));
    mainWindow.field->setFocus();

    QPointer<QDialog> dialog = new QDialog(mainWindow.window);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto *name = new QLineEdit(dialog);
    name->move(0, 30);
    QString typedInDialog;
    bool otherLocked = false;
    QTimer::singleShot(0, dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        otherLocked = !other.window->isEnabled() && !mainWindow.window->isEnabled() && dialog->isEnabled();
        PressAll({&mainWindow, &other});
        TypeLikeAScreenReader(name, QStringLiteral("Growth"));
        typedInDialog = name->text();
        PressLikeAScreenReader(ok);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    delete dialog.data();

    EXPECT_TRUE(otherLocked);
    EXPECT_EQ(typedInDialog, QStringLiteral("Growth"));
    EXPECT_EQ(mainWindow.presses + other.presses, 0);
    EXPECT_EQ(mainWindow.changes + other.changes, 0);
    EXPECT_TRUE(mainWindow.window->isEnabled());
    EXPECT_TRUE(other.window->isEnabled());
    EXPECT_EQ(mainWindow.window->focusWidget(), mainWindow.field);
    EXPECT_EQ(other.window->focusWidget(), other.other);
}

// A window behind a box keeps its pictures and icons as they were, as behind any modal box; a
// picture the program itself disabled stays greyed.
TEST(ModalLock, AWindowBehindABoxKeepsTheColoursOfItsPicturesAndIcons)
{
    const QColor blue(0, 0, 255);
    QPixmap picture(24, 24);
    picture.fill(blue);
    Window behind;
    auto *shown = new QLabel(behind.window);
    shown->setPixmap(picture);
    shown->setGeometry(100, 0, 24, 24);
    auto *disabled = new QLabel(behind.window);
    disabled->setPixmap(picture);
    disabled->setGeometry(130, 0, 24, 24);
    disabled->setEnabled(false);
    auto *tree = new QTreeWidget(behind.window);
    tree->setHeaderHidden(true);
    tree->setGeometry(100, 30, 100, 60);
    auto *item = new QTreeWidgetItem(tree, {QStringLiteral("Stocks")});
    item->setIcon(0, QIcon(picture));
    Window asking;
    behind.Show();
    asking.Show();
    QApplication::setActiveWindow(asking.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(asking.window));

    // The colour at the middle of each picture, and whether the tree's icon is drawn in blue.
    QColor shownColour, disabledColour;
    bool iconBlue = false;
    RealBoxes boxes({[&](QWidget *box) {
        EXPECT_FALSE(behind.window->isEnabled());
        shownColour = shown->grab().toImage().pixelColor(12, 12);
        disabledColour = disabled->grab().toImage().pixelColor(12, 12);
        const QImage drawn = tree->viewport()->grab().toImage();
        const QRect row = tree->visualItemRect(item);
        for (int x = row.left(); x < row.left() + 30 && x < drawn.width(); ++x)
            iconBlue = iconBlue || drawn.pixelColor(x, row.center().y()) == blue;
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }});
    MsgBox(asking.window, QStringLiteral("Renamed."));

    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(shownColour, blue);
    EXPECT_NE(disabledColour, blue);
    EXPECT_TRUE(iconBlue);
}

} // namespace
