// A scoped stop of a window's drawing (the program's LockWindowUpdate): drawing comes
// back when the guard ends, whatever path leaves the scope.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class FlexGrid;

class WindowUpdateLock
{
public:
    // Stops the widget's drawing; a null widget makes a guard that does nothing. The grids
    // in the window hold their views back meanwhile and tell them everything at the end.
    explicit WindowUpdateLock(QWidget* widget);
    ~WindowUpdateLock();

    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

    // Gives drawing back now (as LockWindowUpdate 0); the destructor then does nothing.
    void Release();
    bool Locked() const { return m_locked; }

private:
    QPointer<QWidget> m_widget;
    QList<QPointer<FlexGrid>> m_grids;
    bool m_wasEnabled = true;
    bool m_locked = false;
};
