// The text fields' shared accessibility.
#include "platform/access/TextFieldAccess.h"

#include "platform/access/AccessGate.h"

// Gives the program's text fields their screen-reader side: state() marks a field read-only or
// editable and its text selectable, interface_cast() hands out this object's text and
// editable-text views, and TakesText() lets edits through only for a reachable, writable field.
QAccessible::State TextFieldInterface::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    if (ReadOnly())
        s.readOnly = true;
    else
        s.editable = true;
    s.selectableText = true;
    return s;
}

void* TextFieldInterface::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

bool TextFieldInterface::TakesText() const
{
    return UserCouldReach(widget()) && !ReadOnly();
}
