// Key preview of the main window: every key pressed in the window passes the window's
// shortcut table first and then goes on to the focused control.
#pragma once

#include <Qt>
#include <QObject>

class QEvent;

class frmMain;

// The shortcuts in their order of precedence; None when the key is not one of them.
enum class MainShortcut {
    None,
    ShutDown,       // Alt+X
    StartMenu,      // Alt+S, F3, Shift+Esc
    SetMenu,        // Alt+G, F2
    Chat,           // Alt+H
    Adviser,        // Alt+A
    Summary,        // Alt+M
    Reports,        // Alt+R
    UpdateOrStop,   // Alt+U, F4
    FocusTree,      // F5
    FocusGrid,      // F6
    Relax,          // F9
    TickerMenu,     // Alt+T
    Veduda,         // Alt+O
    Zoom,           // Alt+Z
    Screen,         // Alt+C
    Setting,        // Alt+N
    StopUpdate,     // Esc
};

MainShortcut ShortcutOf(int key, Qt::KeyboardModifiers modifiers);

class KeyPreview : public QObject
{
    Q_OBJECT
public:
    explicit KeyPreview(frmMain *window);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMain *m_window;
    const QEvent *m_acted = nullptr; // the press that acted last, while it travels on
    quint64 m_actedStamp = 0;
};
