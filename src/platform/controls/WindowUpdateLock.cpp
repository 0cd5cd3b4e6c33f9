// Scoped stop of a window's drawing.
#include "platform/controls/WindowUpdateLock.h"

WindowUpdateLock::WindowUpdateLock(QWidget* widget) : m_widget(widget)
{
    if (!widget)
        return;
    m_wasEnabled = widget->updatesEnabled();
    widget->setUpdatesEnabled(false);
    m_locked = true;
}

WindowUpdateLock::~WindowUpdateLock()
{
    Release();
}

void WindowUpdateLock::Release()
{
    if (!m_locked)
        return;
    m_locked = false;
    if (m_widget && m_wasEnabled) {
        m_widget->setUpdatesEnabled(true);
        m_widget->update();
    }
}
