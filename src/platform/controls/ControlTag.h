// A control's Tag text (the layout codes of the window resizer read it) and its type
// name in the program's vocabulary ("Label", "MSFlexGrid", "CommandButton" ...).
#pragma once

#include <QString>

class QWidget;

QString ControlTag(const QWidget* w);
void SetControlTag(QWidget* w, const QString& tag);

// The dynamic property "TypeName" when set, otherwise derived from the widget's class.
QString ControlTypeName(const QWidget* w);
void SetControlTypeName(QWidget* w, const QString& typeName);
