// A screen reader's value for a slider or scroll bar, as the accessibility bus hands it over.
#include "AccessBus.h"
#include "UserInput.h"

#include <QAccessible>
#include <QScrollBar>
#include <QSlider>
#include <QWidget>
#include <gtest/gtest.h>

// The value moves the thumb only where a user could move it: not in a disabled slider, one of
// a disabled window (as every window behind a box is) or a hidden one. Where it moves it, it
// moves it as the user does: the program's handlers of a user's move (actionTriggered) see
// it. So for the step the bus offers every control with a value, answered true only there.
TEST(SliderAccess, AScreenReadersValueMovesOnlyWhereAUserCouldAndAsTheUserDoes)
{
    enum class State { Open, Disabled, WindowDisabled, Hidden };
    for (const bool scrollBar : {false, true}) {
        for (const State state : {State::Open, State::Disabled, State::WindowDisabled, State::Hidden}) {
            SCOPED_TRACE(testing::Message() << (scrollBar ? "scroll bar" : "slider") << ", state " << int(state));
            QWidget window;
            QAbstractSlider *slider = scrollBar ? static_cast<QAbstractSlider *>(new QScrollBar(Qt::Vertical, &window))
                                                : new QSlider(Qt::Vertical, &window);
            slider->setRange(0, 14);
            QList<int> moves;
            int changes = 0;
            QObject::connect(slider, &QAbstractSlider::actionTriggered,
                             [&](int) { moves << slider->sliderPosition(); });
            QObject::connect(slider, &QAbstractSlider::valueChanged, [&] { ++changes; });
            if (state == State::Disabled)
                slider->setEnabled(false);
            if (state == State::WindowDisabled)
                window.setEnabled(false);
            if (state == State::Hidden)
                slider->hide();
            window.show();
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(slider);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(a->valueInterface(), nullptr);
            EXPECT_EQ(a->role(), scrollBar ? QAccessible::ScrollBar : QAccessible::Slider);
            EXPECT_EQ(a->valueInterface()->maximumValue().toInt(), 14);

            a->valueInterface()->setCurrentValue(9);
            AfterTheScreenReadersCall();

            const bool takes = state == State::Open;
            EXPECT_EQ(slider->value(), takes ? 9 : 0);
            EXPECT_EQ(moves, takes ? QList<int>{9} : QList<int>{});
            EXPECT_EQ(changes, takes ? 1 : 0);
            EXPECT_EQ(a->text(QAccessible::Value), QString::number(slider->value()));
            EXPECT_EQ(a->state().disabled, state == State::Disabled || state == State::WindowDisabled);

            const bool stepped = BusDoAction(a, QAccessibleActionInterface::decreaseAction());
            AfterTheScreenReadersCall();
            EXPECT_EQ(stepped, takes);
            EXPECT_EQ(slider->value(), takes ? 8 : 0);
        }
    }
}
