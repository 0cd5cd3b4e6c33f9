// The application's accessibility interface without the windows that are closing.
#include "platform/access/AppAccess.h"

#include "platform/events/ClosingWindows.h"

#include <QAccessible>
#include <QAccessibleApplication>
#include <QCoreApplication>
#include <QWidget>

namespace {

// Each override rebuilds the filtered list from Qt's, so a count and an index agree only while no
// window starts closing in between.
class AppInterface : public QAccessibleApplication
{
public:
    int childCount() const override { return int(Shown().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QObjectList windows = Shown();
        return index >= 0 && index < windows.size() ? QAccessible::queryAccessibleInterface(windows[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A null child gives -1, and so does one not in the list, such as a closing window's.
        return child ? int(Shown().indexOf(child->object())) : -1;
    }

private:
    // Qt's list of the top windows' objects, less the closing windows.
    QObjectList Shown() const
    {
        QObjectList windows;
        // The base class is called by name; a plain call would reach the overrides above and
        // recurse.
        const int count = QAccessibleApplication::childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface *window = QAccessibleApplication::child(i);
            QObject *object = window ? window->object() : nullptr;
            if (!object)
                continue;
            // Objects that are not widgets are kept as they come.
            if (object->isWidgetType() && WindowClosing(static_cast<QWidget *>(object)))
                continue;
            windows.append(object);
        }
        return windows;
    }
};

QAccessibleInterface *AppFactory(const QString &, QObject *object)
{
    // Any other object gets nullptr, which leaves it to the other installed factories.
    if (object && object == QCoreApplication::instance())
        return new AppInterface;
    return nullptr;
}

} // namespace

void UseAppAccess()
{
    // The flag keeps the factory from being installed twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(AppFactory);
}
