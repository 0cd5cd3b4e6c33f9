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
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (w->window() != m_window)
        return false;
    // A key the focused control leaves unused travels up to its parents; the window
    // acts on its first delivery only.
    QWidget *focus = QApplication::focusWidget();
    const bool focusInWindow = focus && focus->window() == m_window;
    if (focusInWindow ? w != focus : w != m_window)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    m_window->HandleKey(ke->key(), ke->modifiers());
    return false;
}
