// Real boxes and modal dialogs over real windows: the box keeps the default and focus its
// caller gave it, no other window acts while it is open (a screen reader's press included),
// and every window comes back as it was.
#include "platform/events/HandlerStack.h"
#include "platform/MsgBox.h"
#include "RealBoxes.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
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

#include <functional>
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
// box is open; a press is judged when it is taken, and the wait after them shows that
// nothing of theirs comes later either.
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

// A box takes nothing once answered: keys that come with the answer in one go (a quick No,
// OK or Esc and a stray key behind it) reach it no more, so the first answer stands; a dialog
// kept for reuse and shown again takes its keys again.
TEST(ModalLock, AnAnsweredBoxTakesNothingMoreUntilShownAgain)
{
    Window owner;
    owner.Show();
    QApplication::setActiveWindow(owner.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner.window));
    // Kept for reuse, its focus on OK, the default button, as a box has it.
    QPointer<QDialog> kept = new QDialog(owner.window);
    auto *ok = new QPushButton(QStringLiteral("OK"), kept);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, kept, &QDialog::accept);
    const auto answerKept = [&] {
        ok->setFocus();
        return kept->exec() == QDialog::Accepted ? QStringLiteral("accepted") : QStringLiteral("cancelled");
    };
    const struct
    {
        const char *box;
        std::function<QString()> ask;
        QList<KeyStroke> keys;
        const char *answer;
    } cases[] = {
        {"a message box, N and Return",
         [&] { return QString::number(MsgBox(owner.window, QStringLiteral("Delete?"), vbYesNo | vbQuestion)); },
         {{Qt::Key_N}, {Qt::Key_Return}}, "7"},
        {"an input box, Return and Esc",
         [&] { return InputBox(owner.window, QStringLiteral("Name?"), QString(), QStringLiteral("Tech")); },
         {{Qt::Key_Return}, {Qt::Key_Escape}}, "Tech"},
        {"a modal dialog, Esc and Return", answerKept, {{Qt::Key_Escape}, {Qt::Key_Return}}, "cancelled"},
        {"the same dialog shown again, Return", answerKept, {{Qt::Key_Return}}, "accepted"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        RealBoxes boxes({[&c](QWidget *box) { KeysInOneGo(box->windowHandle(), c.keys); }});

        const QString answer = c.ask();

        ASSERT_TRUE(boxes.Done());
        EXPECT_EQ(answer, QLatin1String(c.answer));
    }
    delete kept.data();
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
    // Icons a control draws from its QIcon, with nothing in the request naming the control.
    auto *iconButton = new QPushButton(QIcon(picture), QString(), behind.window);
    iconButton->setIconSize(QSize(16, 16));
    iconButton->setGeometry(210, 0, 40, 30);
    auto *combo = new QComboBox(behind.window);
    combo->addItem(QIcon(picture), QStringLiteral("Growth"));
    combo->setIconSize(QSize(16, 16));
    combo->setGeometry(210, 40, 100, 30);
    behind.window->resize(320, 100);
    Window asking;
    behind.Show();
    asking.Show();
    QApplication::setActiveWindow(asking.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(asking.window));

    // The colour at the middle of each picture, and whether each icon is drawn in blue.
    const auto drawsBlue = [&blue](QWidget *control) {
        const QImage drawn = control->grab().toImage();
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixelColor(x, y) == blue)
                    return true;
        return false;
    };
    QColor shownColour, disabledColour;
    bool iconBlue = false, buttonIconBlue = false, comboIconBlue = false;
    RealBoxes boxes({[&](QWidget *box) {
        EXPECT_FALSE(behind.window->isEnabled());
        shownColour = shown->grab().toImage().pixelColor(12, 12);
        disabledColour = disabled->grab().toImage().pixelColor(12, 12);
        const QImage drawn = tree->viewport()->grab().toImage();
        const QRect row = tree->visualItemRect(item);
        for (int x = row.left(); x < row.left() + 30 && x < drawn.width(); ++x)
            iconBlue = iconBlue || drawn.pixelColor(x, row.center().y()) == blue;
        buttonIconBlue = drawsBlue(iconButton);
        comboIconBlue = drawsBlue(combo);
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }});
    MsgBox(asking.window, QStringLiteral("Renamed."));

    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(shownColour, blue);
    EXPECT_NE(disabledColour, blue);
    EXPECT_TRUE(iconBlue);
    EXPECT_TRUE(buttonIconBlue);
    EXPECT_TRUE(comboIconBlue);
    // Once the box has closed, a control the program disables draws its icon greyed again.
    iconButton->setEnabled(false);
    EXPECT_FALSE(drawsBlue(iconButton));
}

// The lock gives back only what it took. While the box is open the program disables some
// windows and enables others it had disabled before, each a top window or one the main window
// owns, and enables the main window, which the lock disabled: the ones it enabled wait under
// the box (a screen reader's press and text do nothing) and act once it has closed, the box
// acting throughout; the ones it disabled stay disabled.
TEST(ModalLock, WhatTheProgramEnablesOrDisablesUnderTheBoxIsWhatComesBack)
{
    Window mainWindow;
    Window asking(mainWindow.window);
    Window topDisabledDuring, ownedDisabledDuring(mainWindow.window);
    Window topEnabledDuring, ownedEnabledDuring(mainWindow.window);
    for (Window *w : {&mainWindow, &asking, &topDisabledDuring, &ownedDisabledDuring, &topEnabledDuring,
                      &ownedEnabledDuring})
        w->Show();
    topEnabledDuring.window->setEnabled(false);
    ownedEnabledDuring.window->setEnabled(false);
    QApplication::setActiveWindow(asking.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(asking.window));

    bool boxActs = false;
    RealBoxes boxes({[&](QWidget *box) {
        topDisabledDuring.window->setEnabled(false);
        ownedDisabledDuring.window->setEnabled(false);
        topEnabledDuring.window->setEnabled(true);
        ownedEnabledDuring.window->setEnabled(true);
        mainWindow.window->setEnabled(true);
        PressAll({&mainWindow, &asking, &topEnabledDuring, &ownedEnabledDuring});
        boxActs = box->isEnabled() && QApplication::focusWidget() && QApplication::focusWidget()->window() == box;
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }});
    EXPECT_EQ(MsgBox(asking.window, QStringLiteral("Delete everything?"), vbYesNo | vbDefaultButton2), vbNo);

    ASSERT_TRUE(boxes.Done());
    EXPECT_TRUE(boxActs);
    for (Window *w : {&mainWindow, &asking, &topEnabledDuring, &ownedEnabledDuring}) {
        EXPECT_EQ(w->presses, 0);
        EXPECT_EQ(w->other->text(), QString());
        EXPECT_TRUE(w->window->isEnabled());
    }
    EXPECT_FALSE(topDisabledDuring.window->isEnabled());
    EXPECT_FALSE(ownedDisabledDuring.window->isEnabled());
    EXPECT_TRUE(mainWindow.window->isEnabled());
    EXPECT_TRUE(asking.window->isEnabled());
    // What was enabled acts now.
    PressAll({&topEnabledDuring});
    EXPECT_EQ(topEnabledDuring.presses, 1);
}

// Colours the program gives a control of a locked window stay when the box closes; the
// disabled colours the lock gave the control go.
TEST(ModalLock, ColoursSetUnderTheBoxStay)
{
    Window behind;
    Window asking;
    behind.Show();
    asking.Show();
    const QColor disabledText = behind.other->palette().color(QPalette::Disabled, QPalette::Text);
    const QColor disabledWindowText = behind.button->palette().color(QPalette::Disabled, QPalette::ButtonText);
    QApplication::setActiveWindow(asking.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(asking.window));

    RealBoxes boxes({[&](QWidget *box) {
        QPalette marked = behind.other->palette();
        marked.setColor(QPalette::Base, Qt::yellow);
        behind.other->setPalette(marked);
        QPalette window = behind.window->palette();
        window.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
        window.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::red);
        behind.window->setPalette(window);
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }});
    MsgBox(asking.window, QStringLiteral("Renamed."));

    ASSERT_TRUE(boxes.Done());
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        EXPECT_EQ(behind.other->palette().color(group, QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(behind.other->palette().color(QPalette::Disabled, QPalette::Text), disabledText);
    // The window's colour reaches its button, as before the box.
    EXPECT_EQ(behind.button->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
    EXPECT_EQ(behind.button->palette().color(QPalette::Disabled, QPalette::ButtonText), disabledWindowText);
}

// A window that closes while the box is open, held because a handler still runs, stays
// disabled when the box lets the windows go: a screen reader's press on it does nothing.
TEST(ModalLock, AWindowClosedUnderTheBoxStaysDisabledAfterIt)
{
    Window mainWindow;
    auto *closing = new Window;
    closing->window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> held = closing->window;
    mainWindow.Show();
    closing->Show();
    QApplication::setActiveWindow(mainWindow.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.window));

    bool disabledAfter = false;
    int pressesAfter = -1;
    RunAsHandler([&] {
        RealBoxes boxes({[&](QWidget *box) {
            held->close();
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        }});
        MsgBox(mainWindow.window, QStringLiteral("Renamed."));
        ASSERT_TRUE(boxes.Done());
        ASSERT_FALSE(held.isNull());
        disabledAfter = !held->isEnabled();
        PressAll({closing, &mainWindow});
        pressesAfter = closing->presses;
    });
    EXPECT_TRUE(disabledAfter);
    EXPECT_EQ(pressesAfter, 0);
    EXPECT_EQ(mainWindow.presses, 1);
    WAIT_TRUE(held.isNull());
    delete closing; // its window went
}

} // namespace
