// Scoped stop of a window's drawing.
#include "platform/controls/WindowUpdateLock.h"

#include "platform/controls/FlexGrid.h"

WindowUpdateLock::WindowUpdateLock(QWidget* widget) : m_widget(widget)
{
    if (!widget)
        return;
    // Remembers whether drawing was already off, so Release does not turn on drawing that was
    // stopped before this guard.
    m_wasEnabled = widget->updatesEnabled();
    widget->setUpdatesEnabled(false);
    // The widget itself may be a grid, besides the grids below it; QPointer lets Release skip any
    // grid deleted meanwhile.
    if (auto* grid = qobject_cast<FlexGrid*>(widget))
        m_grids << grid;
    for (FlexGrid* grid : widget->findChildren<FlexGrid*>())
        m_grids << grid;
    for (const QPointer<FlexGrid>& grid : m_grids)
        grid->HoldView(true);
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
    // Cleared first, so a second Release, or the destructor after one, does nothing.
    m_locked = false;
    // The grids catch up while their window still does not paint.
    for (const QPointer<FlexGrid>& grid : m_grids)
        if (grid)
            grid->HoldView(false);
    m_grids.clear();
    if (m_widget && m_wasEnabled) {
        m_widget->setUpdatesEnabled(true);
        m_widget->update();
    }
}
