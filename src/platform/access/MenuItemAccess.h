// What a screen reader reaches of a menu item (an item of a pop-up menu or of a menu bar).
// Qt's own accessibility for a menu item runs the item on a press whenever the item itself is
// enabled: under a box, where its window is locked, and from a menu that is not open, which
// the program opens only where its way in is enabled. The program's menu items answer a
// screen reader through this interface instead: it reads as Qt's does, and offers and takes a
// press only where a user could click the item, carried out right after the screen reader's
// call (platform/events/AfterTheCall.h) and judged again then.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory for menu items, installed by UseFieldAccess().
QAccessibleInterface* MenuItemAccess(const QString& className, QObject* object);
