// What a screen reader is answered over the accessibility bus (AT-SPI) when it calls a
// control's action. Qt's bridge to the bus lists a control's actions, and answers DoAction,
// with two functions of Qt's own, which the library exports; they are declared here as Qt
// declares them, so a test sees the very answer the bridge sends: the list a screen reader
// reads (its DoAction(i) takes the i-th; past the list's end the call fails), and the reply,
// given once the action has been passed to the control's interface (a value's increase or
// decrease is set through the value).
#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QStringList>

QT_BEGIN_NAMESPACE
namespace QAccessibleBridgeUtils {
Q_GUI_EXPORT QStringList effectiveActionNames(QAccessibleInterface *iface);
Q_GUI_EXPORT bool performEffectiveAction(QAccessibleInterface *iface, const QString &actionName);
} // namespace QAccessibleBridgeUtils
QT_END_NAMESPACE

// The actions the bus lists for the control.
inline QStringList BusActions(QAccessibleInterface *control)
{
    return QAccessibleBridgeUtils::effectiveActionNames(control);
}

// The bus's DoAction of the named action: false where the list does not hold it (the bus's
// call fails), else the bridge's reply.
inline bool BusDoAction(QAccessibleInterface *control, const QString &action)
{
    return BusActions(control).contains(action) && QAccessibleBridgeUtils::performEffectiveAction(control, action);
}
