// Key preview of a window through an application-wide event filter.
#include "messaging/FormKeys.h"

#include <QApplication>
#include <QKeyEvent>

FormKeys::FormKeys(QWidget* form, std::function<void(int, Qt::KeyboardModifiers)> handler)
    : QObject(form)
    , m_form(form)
    , m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

FormKeys::~FormKeys()
{
    qApp->removeEventFilter(this);
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_form || !m_handler)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_form)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Each press is seen once: at the focused control, or at the window itself when no
    // control of it has the focus (a key the control ignores travels on to its parents).
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus && focus->window() == m_form;
    if (focusInside ? widget != focus : widget != m_form)
        return false;
    QPointer<QObject> alive(watched);
    m_handler(key->key(), key->modifiers());
    // A handler that closed the window leaves nothing for the control.
    return !alive || !m_form || !m_form->isVisible();
}
