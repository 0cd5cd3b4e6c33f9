// A slider's or scroll bar's accessibility: its value read as Qt reads it, moved only where a
// user could move the thumb, and then as a user's move does.
#include "platform/access/SliderAccess.h"

#include "platform/access/AccessGate.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class SliderInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    SliderInterface(QAbstractSlider *slider, QAccessible::Role role) : QAccessibleWidget(slider, role) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? QString::number(Slider()->value()) : QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override { return Slider()->value(); }
    QVariant maximumValue() const override { return Slider()->maximum(); }
    QVariant minimumValue() const override { return Slider()->minimum(); }
    QVariant minimumStepSize() const override { return Slider()->singleStep(); }

    // A slider a click could not reach (disabled, its own state or its window's; of a window
    // locked under a box or closing) does not move. One a click reaches moves as under the
    // user's hand or keys: the thumb's move is a user's action (actionTriggered), which the
    // program's handlers of a user's move follow, and the value follows it.
    void setCurrentValue(const QVariant &value) override
    {
        if (UserCouldReach(Slider()))
            Slider()->setSliderPosition(value.toInt());
    }

private:
    QAbstractSlider *Slider() const { return static_cast<QAbstractSlider *>(object()); }
};

} // namespace

QAccessibleInterface *SliderAccess(const QString &className, QObject *object)
{
    QAccessible::Role role;
    if (className == QLatin1String("QSlider"))
        role = QAccessible::Slider;
    else if (className == QLatin1String("QScrollBar"))
        role = QAccessible::ScrollBar;
    else if (className == QLatin1String("QDial"))
        role = QAccessible::Dial;
    else
        return nullptr;
    auto *slider = qobject_cast<QAbstractSlider *>(object);
    return slider ? new SliderInterface(slider, role) : nullptr;
}
