// A scoped stop of a window's drawing (the program's LockWindowUpdate): drawing comes
// back when the guard ends, whatever path leaves the scope.
#pragma once

#include <QPointer>
#include <QWidget>

class WindowUpdateLock
{
public:
    // Stops the widget's drawing; a null widget makes a guard that does nothing.
    explicit WindowUpdateLock(QWidget* widget);
    ~WindowUpdateLock();

    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

    // Gives drawing back now (as LockWindowUpdate 0); the destructor then does nothing.
    void Release();
    bool Locked() const { return m_locked; }

private:
    QPointer<QWidget> m_widget;
    bool m_wasEnabled = true;
    bool m_locked = false;
};
