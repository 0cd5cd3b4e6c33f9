// The main window's shortcut table and the application-wide filter that previews keys.
#include "mainwindow/KeyPreview.h"

#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QKeyEvent>

MainShortcut ShortcutOf(int key, Qt::KeyboardModifiers modifiers)
{
    const bool alt = modifiers & Qt::AltModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    auto altKey = [&](Qt::Key k) { return alt && key == k; };
    if (altKey(Qt::Key_X))
        return MainShortcut::ShutDown;
    if (altKey(Qt::Key_S) || key == Qt::Key_F3 || (key == Qt::Key_Escape && shift))
        return MainShortcut::StartMenu;
    if (altKey(Qt::Key_G) || key == Qt::Key_F2)
        return MainShortcut::SetMenu;
    if (altKey(Qt::Key_H))
        return MainShortcut::Chat;
    if (altKey(Qt::Key_A))
        return MainShortcut::Adviser;
    if (altKey(Qt::Key_M))
        return MainShortcut::Summary;
    if (altKey(Qt::Key_R))
        return MainShortcut::Reports;
    if (altKey(Qt::Key_U) || key == Qt::Key_F4)
        return MainShortcut::UpdateOrStop;
    if (key == Qt::Key_F5)
        return MainShortcut::FocusTree;
    if (key == Qt::Key_F6)
        return MainShortcut::FocusGrid;
    if (key == Qt::Key_F9)
        return MainShortcut::Relax;
    if (altKey(Qt::Key_T))
        return MainShortcut::TickerMenu;
    if (altKey(Qt::Key_O))
        return MainShortcut::Veduda;
    if (altKey(Qt::Key_Z))
        return MainShortcut::Zoom;
    if (altKey(Qt::Key_C))
        return MainShortcut::Screen;
    if (altKey(Qt::Key_N))
        return MainShortcut::Setting;
    if (key == Qt::Key_Escape)
        return MainShortcut::StopUpdate;
    return MainShortcut::None;
}

KeyPreview::KeyPreview(frmMain *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease)
        m_acted = nullptr;
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *press = static_cast<QKeyEvent *>(event);
    // One press acts once. A shortcut that opened a modal box may leave the focus elsewhere
    // when the box closes; the same press then travels on to the window and must not act
    // again.
    if (press == m_acted && press->timestamp() == m_actedStamp)
        return false;
    m_acted = nullptr;
    auto *w = static_cast<QWidget *>(watched);
    if (w->window() != m_window)
        return false;
    // A key the focused control leaves unused travels up to its parents; the window
    // acts on its first delivery only.
    QWidget *focus = QApplication::focusWidget();
    const bool focusInWindow = focus && focus->window() == m_window;
    if (focusInWindow ? w != focus : w != m_window)
        return false;
    if (m_window->HandleKey(press->key(), press->modifiers())) {
        m_acted = press;
        m_actedStamp = press->timestamp();
    }
    return false;
}
