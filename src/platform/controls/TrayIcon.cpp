// TrayIcon on QSystemTrayIcon; without a notification area nothing is created.
#include "platform/controls/TrayIcon.h"

#include "platform/events/ModalLock.h"

#include <QSystemTrayIcon>
#include <QWidget>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon() = default;

void TrayIcon::ensureIcon()
{
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(m_icon, this);
    m_tray->setToolTip(m_toolTip);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The icon is no window of the program, and a desktop's notification area may tell
        // its clicks past a modal box: while a box or modal dialog is open the click only
        // brings that window to the front, and the program's windows wait for its answer.
        if (QWidget* modal = TopModalWindow()) {
            modal->raise();
            modal->activateWindow();
            return;
        }
        switch (reason) {
        case QSystemTrayIcon::DoubleClick: emit TrayDoubleClick(); break;
        case QSystemTrayIcon::Context: emit TrayMenuRequest(); break;
        default: emit TrayActivate(int(reason)); break;
        }
    });
}

void TrayIcon::setToolTip(const QString& text)
{
    m_toolTip = text;
    if (m_tray)
        m_tray->setToolTip(text);
}

void TrayIcon::setIcon(const QIcon& icon)
{
    m_icon = icon;
    if (m_tray)
        m_tray->setIcon(icon);
}

void TrayIcon::setVisible(bool visible)
{
    m_visible = visible;
    if (visible)
        ensureIcon();
    if (m_tray)
        m_tray->setVisible(visible);
}

bool TrayIcon::Shown() const
{
    return m_tray && m_tray->isVisible();
}
