// TrayIcon: the program's icon in the desktop's notification area on QSystemTrayIcon.
// Where the desktop has no tray it keeps its settings and does nothing.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    QString ToolTip() const { return m_toolTip; }
    void setToolTip(const QString& text);
    QIcon Icon() const { return m_icon; }
    void setIcon(const QIcon& icon);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // True when a notification area exists and the icon is in it.
    bool Shown() const;

signals:
    void TrayDoubleClick();
    void TrayActivate(int reason);
    // The user asked for the icon's menu (right click); the program pops its own menu.
    void TrayMenuRequest();

private:
    void ensureIcon();

    QSystemTrayIcon* m_tray = nullptr;
    QString m_toolTip;
    QIcon m_icon;
    bool m_visible = false;
};
