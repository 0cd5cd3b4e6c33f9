// Every kind of control the program has, as a screen reader reaches it: through the control's
// accessibility interface, or the interface of the part of it (a cell, a tab, a menu item)
// that its parent's interface hands out, kept from while its window acted. On a window that
// closed while a handler runs and on one locked under a real box, the action, text, value or
// selection changes nothing and is not answered as done, no popup opens (one already open
// closes), and the keys still reach the main window or the box; on a window that acts, each
// takes effect and is answered so.
#include "platform/events/ClosingWindows.h"
#include "platform/MsgBox.h"
#include "AccessBus.h"
#include "RealBoxes.h"
#include "StuckBoxGuard.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// What a screen reader is told of a request: the bus's reply to an action or a selection; for
// an edit of a field's text, which the bus answers true whatever becomes of it, whether the
// field read as taking text; none for a value set, a text's cursor moved or a spin box typed
// into, which the bus answers alike whatever becomes of them.
using Answer = std::optional<bool>;

// One control of a window as a screen reader meets it.
struct Control
{
    // The interface the screen reader keeps: reached while the window acts.
    std::function<QAccessibleInterface *()> reach;
    // What it asks of it, and what it is answered.
    std::function<Answer(QAccessibleInterface *)> act;
    // Whether that took effect.
    std::function<bool()> acted;
};

using Build = std::function<Control(QWidget *window)>;

QAccessibleInterface *Of(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

// The action as the bus calls it.
std::function<Answer(QAccessibleInterface *)> Do(const QString &action)
{
    return [action](QAccessibleInterface *a) -> Answer { return BusDoAction(a, action); };
}

// An edit of a text, answered by whether the field read as taking text.
std::function<Answer(QAccessibleInterface *)> Edit(std::function<void(QAccessibleInterface *)> edit)
{
    return [edit](QAccessibleInterface *a) -> Answer {
        const bool takes = a->state().editable;
        EXPECT_NE(a->editableTextInterface(), nullptr);
        if (a->editableTextInterface())
            edit(a);
        return takes;
    };
}

const QString Press = QAccessibleActionInterface::pressAction();
const QString Toggle = QAccessibleActionInterface::toggleAction();
const QString ShowMenu = QAccessibleActionInterface::showMenuAction();
const QString StepUp = QAccessibleActionInterface::increaseAction();

template <class W>
W *Add(QWidget *window, W *w)
{
    window->layout()->addWidget(w);
    return w;
}

Control Button(QWidget *window)
{
    auto *b = Add(window, new QPushButton(QStringLiteral("&Apply")));
    auto clicks = std::make_shared<int>(0);
    QObject::connect(b, &QPushButton::clicked, [clicks] { ++*clicks; });
    return {[b] { return Of(b); }, Do(Press), [clicks] { return *clicks > 0; }};
}

Control ToolButton(QWidget *window)
{
    auto *b = Add(window, new QToolButton);
    b->setText(QStringLiteral("Go"));
    auto clicks = std::make_shared<int>(0);
    QObject::connect(b, &QToolButton::clicked, [clicks] { ++*clicks; });
    return {[b] { return Of(b); }, Do(Press), [clicks] { return *clicks > 0; }};
}

template <class Box>
Control Checkable(QWidget *window)
{
    auto *b = Add(window, new Box(QStringLiteral("Sound")));
    return {[b] { return Of(b); }, Do(Toggle), [b] { return b->isChecked(); }};
}

Control GroupBox(QWidget *window)
{
    auto *g = Add(window, new QGroupBox(QStringLiteral("Alerts")));
    g->setCheckable(true);
    g->setChecked(false);
    return {[g] { return Of(g); }, Do(Toggle), [g] { return g->isChecked(); }};
}

QComboBox *Combo(QWidget *window)
{
    auto *c = Add(window, new QComboBox);
    c->addItems({QStringLiteral("1 minute"), QStringLiteral("5 minutes"), QStringLiteral("15 minutes")});
    return c;
}

Control ComboAction(QWidget *window, const QString &action)
{
    QComboBox *c = Combo(window);
    return {[c] { return Of(c); }, Do(action), [c] { return c->view()->isVisible(); }};
}

// A combo box whose list was open before: an item of the list selected.
Control ComboListOpen(QWidget *window)
{
    QComboBox *c = Combo(window);
    return {[c]() -> QAccessibleInterface * {
                c->showPopup();
                WAIT_TRUE(c->view()->isVisible());
                QAccessibleInterface *list = Of(c)->child(0);
                return list && list->tableInterface() ? list->tableInterface()->cellAt(2, 0) : nullptr;
            },
            Do(Toggle), [c] { return c->view()->selectionModel()->isSelected(c->model()->index(2, 0)); }};
}

// A value set: the bus answers it with no word.
std::function<Answer(QAccessibleInterface *)> SetValue(int value)
{
    return [value](QAccessibleInterface *a) -> Answer {
        EXPECT_NE(a->valueInterface(), nullptr);
        if (a->valueInterface())
            a->valueInterface()->setCurrentValue(value);
        return std::nullopt;
    };
}

QSpinBox *Spin(QWidget *window)
{
    auto *s = Add(window, new QSpinBox);
    s->setRange(0, 10);
    return s;
}

Control SpinValue(QWidget *window)
{
    QSpinBox *s = Spin(window);
    return {[s] { return Of(s); }, SetValue(7), [s] { return s->value() == 7; }};
}

// A step of the value, as the bus offers it to every control with a value.
Control SpinStep(QWidget *window)
{
    QSpinBox *s = Spin(window);
    return {[s] { return Of(s); }, Do(StepUp), [s] { return s->value() == 1; }};
}

// Typed into a spin box: Qt's spin box does not say whether it takes text.
Control SpinType(QWidget *window)
{
    QSpinBox *s = Spin(window);
    return {[s] { return Of(s); },
            [](QAccessibleInterface *a) -> Answer {
                EXPECT_NE(a->editableTextInterface(), nullptr);
                if (a->editableTextInterface())
                    a->editableTextInterface()->replaceText(0, 1, QStringLiteral("3"));
                return std::nullopt;
            },
            [s] { return s->value() == 3; }};
}

QListWidget *List(QWidget *window)
{
    auto *l = Add(window, new QListWidget);
    l->addItems({QStringLiteral("IBM"), QStringLiteral("MSFT"), QStringLiteral("ORCL")});
    return l;
}

QTreeWidget *Tree(QWidget *window)
{
    auto *t = Add(window, new QTreeWidget);
    t->setHeaderLabels({QStringLiteral("Group")});
    for (const char *name : {"Tech", "Banks", "Oil"})
        t->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(name)}));
    return t;
}

QTableWidget *Table(QWidget *window)
{
    auto *t = Add(window, new QTableWidget(3, 3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t->setItem(r, c, new QTableWidgetItem(QString::number(r * 3 + c)));
    return t;
}

// The cell at row and column of an item view, as its table interface hands it out.
std::function<QAccessibleInterface *()> CellOf(QAbstractItemView *view, int row, int column)
{
    return [view, row, column]() -> QAccessibleInterface * {
        QAccessibleInterface *a = Of(view);
        return a && a->tableInterface() ? a->tableInterface()->cellAt(row, column) : nullptr;
    };
}

std::function<Answer(QAccessibleInterface *)> SelectRow(int row)
{
    return [row](QAccessibleInterface *a) -> Answer {
        EXPECT_NE(a->tableInterface(), nullptr);
        return a->tableInterface() && a->tableInterface()->selectRow(row);
    };
}

Control TabBar(QWidget *window)
{
    auto *t = Add(window, new QTabBar);
    for (const char *name : {"Quotes", "News", "Charts"})
        t->addTab(QString::fromLatin1(name));
    // The tabs come first among the tab bar's parts.
    return {[t] { return Of(t)->child(2); }, Do(Press), [t] { return t->currentIndex() == 2; }};
}

QScrollBar *Scroll(QWidget *window)
{
    auto *s = Add(window, new QScrollBar(Qt::Horizontal));
    s->setRange(0, 20);
    return s;
}

Control ScrollBar(QWidget *window)
{
    QScrollBar *s = Scroll(window);
    return {[s] { return Of(s); }, SetValue(5), [s] { return s->value() == 5; }};
}

Control ScrollStep(QWidget *window)
{
    QScrollBar *s = Scroll(window);
    return {[s] { return Of(s); }, Do(StepUp), [s] { return s->value() == 1; }};
}

// A label that acts as a link: what a screen reader can do to it is give it the focus.
QLabel *LinkLabel(QWidget *window)
{
    auto *l = Add(window, new QLabel(QStringLiteral("<a href=\"help\">Help</a>")));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

Control LinkFocus(QWidget *window)
{
    auto *other = Add(window, new QLineEdit);
    QLabel *l = LinkLabel(window);
    other->setFocus();
    return {[l] { return Of(l); }, Do(QAccessibleActionInterface::setFocusAction()),
            [l, window] { return window->focusWidget() == l; }};
}

Control LineType(QWidget *window)
{
    auto *f = Add(window, new QLineEdit(QStringLiteral("IBM")));
    return {[f] { return Of(f); },
            Edit([](QAccessibleInterface *a) { a->editableTextInterface()->insertText(0, QStringLiteral("x")); }),
            [f] { return f->text() != QStringLiteral("IBM"); }};
}

Control LineValue(QWidget *window)
{
    auto *f = Add(window, new QLineEdit(QStringLiteral("IBM")));
    return {[f] { return Of(f); },
            Edit([](QAccessibleInterface *a) { a->setText(QAccessible::Value, QStringLiteral("MSFT")); }),
            [f] { return f->text() != QStringLiteral("IBM"); }};
}

Control LineCursor(QWidget *window)
{
    auto *f = Add(window, new QLineEdit(QStringLiteral("IBM")));
    f->setCursorPosition(0);
    return {[f] { return Of(f); },
            [](QAccessibleInterface *a) -> Answer {
                EXPECT_NE(a->textInterface(), nullptr);
                if (a->textInterface())
                    a->textInterface()->setSelection(0, 1, 3);
                return std::nullopt;
            },
            [f] { return f->hasSelectedText(); }};
}

Control TextType(QWidget *window)
{
    auto *f = Add(window, new QPlainTextEdit(QStringLiteral("Dear Sir,")));
    return {[f] { return Of(f); },
            Edit([](QAccessibleInterface *a) {
                a->editableTextInterface()->replaceText(0, 4, QStringLiteral("Hello"));
            }),
            [f] { return f->toPlainText() != QStringLiteral("Dear Sir,"); }};
}

// An item of the window's pop-up menu, open before.
Control MenuItem(QWidget *window)
{
    auto *menu = new QMenu(window);
    QAction *item = menu->addAction(QStringLiteral("Put on &air"));
    auto runs = std::make_shared<int>(0);
    QObject::connect(item, &QAction::triggered, [runs] { ++*runs; });
    return {[menu, window]() -> QAccessibleInterface * {
                menu->popup(window->mapToGlobal(QPoint(20, 20)));
                WAIT_TRUE(menu->isVisible());
                return Of(menu)->child(0);
            },
            Do(Press), [runs] { return *runs > 0; }};
}

const struct
{
    const char *name;
    Build build;
} kKinds[] = {
    {"push button: press", Button},
    {"tool button: press", ToolButton},
    {"check box: toggle", Checkable<QCheckBox>},
    {"radio button: toggle", Checkable<QRadioButton>},
    {"group box: toggle", GroupBox},
    {"combo box: show its list", [](QWidget *w) { return ComboAction(w, ShowMenu); }},
    {"combo box: press", [](QWidget *w) { return ComboAction(w, Press); }},
    {"combo box, its list open: select an item", ComboListOpen},
    {"spin box: set its value", SpinValue},
    {"spin box: step its value", SpinStep},
    {"spin box: type", SpinType},
    {"list: select an item",
     [](QWidget *w) {
         QListWidget *l = List(w);
         return Control{CellOf(l, 1, 0), Do(Toggle), [l] { return l->item(1)->isSelected(); }};
     }},
    {"list: select a row",
     [](QWidget *w) {
         QListWidget *l = List(w);
         return Control{[l] { return Of(l); }, SelectRow(2), [l] { return l->item(2)->isSelected(); }};
     }},
    {"tree: select an item",
     [](QWidget *w) {
         QTreeWidget *t = Tree(w);
         return Control{CellOf(t, 1, 0), Do(Toggle), [t] { return t->topLevelItem(1)->isSelected(); }};
     }},
    {"tree: select a row",
     [](QWidget *w) {
         QTreeWidget *t = Tree(w);
         return Control{[t] { return Of(t); }, SelectRow(2), [t] { return t->topLevelItem(2)->isSelected(); }};
     }},
    {"table: select a cell",
     [](QWidget *w) {
         QTableWidget *t = Table(w);
         return Control{CellOf(t, 1, 1), Do(Toggle), [t] { return t->item(1, 1)->isSelected(); }};
     }},
    {"table: write a cell",
     [](QWidget *w) {
         QTableWidget *t = Table(w);
         return Control{CellOf(t, 1, 1),
                        [](QAccessibleInterface *a) -> Answer {
                            a->setText(QAccessible::Name, QStringLiteral("x"));
                            return std::nullopt;
                        },
                        [t] { return t->item(1, 1)->text() == QStringLiteral("x"); }};
     }},
    {"table: select a row",
     [](QWidget *w) {
         QTableWidget *t = Table(w);
         t->setSelectionBehavior(QAbstractItemView::SelectRows);
         return Control{[t] { return Of(t); }, SelectRow(2), [t] { return t->item(2, 0)->isSelected(); }};
     }},
    {"tab bar: switch to a tab", TabBar},
    {"scroll bar: set its value", ScrollBar},
    {"scroll bar: step its value", ScrollStep},
    {"link label: take the focus", LinkFocus},
    {"line edit: type", LineType},
    {"line edit: set its value", LineValue},
    {"line edit: select text", LineCursor},
    {"text edit: type", TextType},
    {"menu item, its menu open: press", MenuItem},
};

// A window of one control, shown and active.
struct Window
{
    explicit Window(const Build &build)
    {
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        new QVBoxLayout(window);
        control = build(window);
        window->resize(320, 240);
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    ~Window()
    {
        CloseEveryPopup();
        delete window.data();
    }
    static void CloseEveryPopup()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    QPointer<QWidget> window;
    Control control;
};

// The main window, where the keys go once the other window is gone.
struct MainWindow
{
    MainWindow()
    {
        field = new QLineEdit(&window);
        window.resize(200, 60);
        window.show();
        field->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // A key typed to the main window reaches its field.
    bool TakesKeys()
    {
        field->clear();
        QTest::keyClick(window.windowHandle(), Qt::Key_K);
        return field->text() == QStringLiteral("k");
    }

    QWidget window;
    QLineEdit *field = nullptr;
};

} // namespace

// On a window that acts, each takes effect and is not told otherwise: the gate stops only
// what a click could not do.
TEST(AccessGate, EachKindActsOnAWindowThatActs)
{
    for (const auto &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Window w(kind.build);
        QAccessibleInterface *a = w.control.reach();
        ASSERT_NE(a, nullptr);
        ASSERT_FALSE(w.control.acted());

        const Answer answer = w.control.act(a);
        EXPECT_FALSE(w.control.acted()) << "the screen reader has its answer first";
        AfterTheScreenReadersCall();

        EXPECT_NE(answer, false);
        EXPECT_TRUE(w.control.acted());
    }
}

// Closed while a handler runs, a window is kept until the handler returns; a screen reader
// that kept one of its controls acts on it then. Nothing happens and it is not told otherwise,
// no popup is left open, and the main window takes the keys.
TEST(AccessGate, NoKindActsOnAWindowClosedWhileAHandlerRuns)
{
    MainWindow main;
    for (const auto &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Window w(kind.build);
        QAccessibleInterface *a = w.control.reach();
        ASSERT_NE(a, nullptr);

        bool closing = false;
        bool acted = true;
        Answer answer;
        QWidget *popup = nullptr;
        bool keys = false;
        RunAsHandler([&] {
            w.window->close();
            closing = WindowClosing(w.window);
            QCoreApplication::processEvents();
            answer = w.control.act(a);
            acted = w.control.acted();
            QCoreApplication::processEvents();
            popup = QApplication::activePopupWidget();
            keys = main.TakesKeys();
        });

        EXPECT_TRUE(closing);
        EXPECT_NE(answer, true);
        EXPECT_FALSE(acted);
        EXPECT_EQ(popup, nullptr);
        EXPECT_TRUE(keys);
        Window::CloseEveryPopup();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.window.isNull()) << "freed once the handler returned";
    }
}

// Under a real box, a screen reader acts on a control of the window behind it: nothing
// happens and it is not told otherwise, no popup opens (one open before is closed) and Esc
// still answers the box.
TEST(AccessGate, NoKindActsOnAWindowLockedUnderABox)
{
    for (const auto &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Window w(kind.build);
        QAccessibleInterface *a = w.control.reach();
        ASSERT_NE(a, nullptr);

        bool acted = true;
        Answer told;
        QWidget *popup = nullptr;
        const StuckBoxGuard guard;
        RealBoxes boxes({[&](QWidget *box) {
            told = w.control.act(a);
            acted = w.control.acted();
            QCoreApplication::processEvents();
            popup = QApplication::activePopupWidget();
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        }});
        const int answer = MsgBox(w.window, QStringLiteral("Delete the selected stock?"), vbYesNo | vbQuestion,
                                  QStringLiteral("Delete"));

        ASSERT_FALSE(guard.Stuck()) << "the box was left open";
        ASSERT_TRUE(boxes.Done());
        EXPECT_EQ(answer, vbNo) << "Esc answered the box";
        EXPECT_NE(told, true);
        EXPECT_FALSE(acted);
        EXPECT_EQ(popup, nullptr);
        EXPECT_FALSE(w.control.acted()) << "nor once the box was gone";
    }
}

// A pop-up menu that a hidden window only owns, as the main window owns the tray icon's menu
// while it sits in the tray, opens and its items run: its way in is the tray icon, not the
// window.
TEST(AccessGate, AMenuOnlyOwnedByAHiddenWindowOpensAndRuns)
{
    QWidget owner;
    auto *menu = new QMenu(&owner);
    int runs = 0;
    QObject::connect(menu->addAction(QStringLiteral("Update")), &QAction::triggered, [&runs] { ++runs; });
    menu->popup(QPoint(40, 40));
    ASSERT_TRUE(menu->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());

    EXPECT_EQ(Do(Press)(Of(menu)->child(0)), true);
    AfterTheScreenReadersCall();

    EXPECT_EQ(runs, 1);
    menu->hide();
}
