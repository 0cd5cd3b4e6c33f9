// A screen reader's toggle of a check box, a radio button, a checkable button or a checkable
// group box is a click: the state changes as a click changes it and the program's handlers,
// which listen for the click, run once, before the toggle returns.
#include "UserInput.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A control of a window: the one toggled, and whether it shows what the click made of it.
struct Control
{
    QWidget *toggled = nullptr;
    std::function<bool()> clickedState;
};

template <class Button>
Control Checkable(QWidget *window, int *clicks)
{
    auto *b = new Button(window);
    b->setText(QStringLiteral("Weekly adviser service"));
    b->setCheckable(true);
    window->layout()->addWidget(b);
    QObject::connect(b, &Button::clicked, [clicks] { ++*clicks; });
    return {b, [b] { return b->isChecked(); }};
}

const struct
{
    const char *name;
    std::function<Control(QWidget *window, int *clicks)> build;
} kKinds[] = {
    {"check box", Checkable<QCheckBox>},
    {"check box shown partly checked",
     [](QWidget *window, int *clicks) {
         // A click takes it on to checked, and the program's handler makes it two-state.
         Control c = Checkable<QCheckBox>(window, clicks);
         auto *box = static_cast<QCheckBox *>(c.toggled);
         box->setCheckState(Qt::PartiallyChecked);
         QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
         return Control{box, [box] { return box->checkState() == Qt::Checked && !box->isTristate(); }};
     }},
    {"radio button",
     [](QWidget *window, int *clicks) {
         auto *other = new QRadioButton(QStringLiteral("Bollinger"), window);
         window->layout()->addWidget(other);
         other->setChecked(true);
         Control c = Checkable<QRadioButton>(window, clicks);
         auto *radio = static_cast<QRadioButton *>(c.toggled);
         return Control{radio, [radio, other] { return radio->isChecked() && !other->isChecked(); }};
     }},
    {"checkable push button", Checkable<QPushButton>},
    {"checkable tool button", Checkable<QToolButton>},
    {"checkable group box",
     [](QWidget *window, int *clicks) {
         auto *g = new QGroupBox(QStringLiteral("Alerts"), window);
         g->setCheckable(true);
         g->setChecked(false);
         window->layout()->addWidget(g);
         QObject::connect(g, &QGroupBox::clicked, [g, clicks](bool checked) { *clicks += checked == g->isChecked(); });
         return Control{g, [g] { return g->isChecked(); }};
     }},
};

} // namespace

TEST(ScreenReaderToggle, AToggleIsAClick)
{
    for (const auto &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        QWidget window;
        new QVBoxLayout(&window);
        int clicks = 0;
        const Control control = kind.build(&window, &clicks);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        ActLikeAScreenReader(control.toggled, QAccessibleActionInterface::toggleAction());

        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(control.clickedState());
    }
}
