// What a screen reader reaches of a slider or scroll bar. Qt's own accessibility for them sets
// a screen reader's value even in a disabled one, a window locked under a box included, and
// sets it as the program sets it, so that a handler of the user's moves never sees it. The
// program's sliders answer through this interface instead: it reads as Qt's does, and moves
// the thumb only where a user could, and then as a user's move of it does.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory for sliders and scroll bars, installed by UseFieldAccess().
QAccessibleInterface* SliderAccess(const QString& className, QObject* object);
