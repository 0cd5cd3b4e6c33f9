// A ceiling for a test whose box a fault keeps open (a popup holding the keyboard, so that the
// key that would answer the box never reaches it): past it every popup and the box are closed,
// so that the test fails instead of waiting for a user.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

class StuckBoxGuard
{
public:
    StuckBoxGuard()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_stuck = true;
            while (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                box->done(QDialog::Rejected);
        });
        m_timer.start(20000);
    }
    StuckBoxGuard(const StuckBoxGuard &) = delete;
    StuckBoxGuard &operator=(const StuckBoxGuard &) = delete;

    // The ceiling was reached: the box had to be closed.
    bool Stuck() const { return m_stuck; }

private:
    QTimer m_timer;
    bool m_stuck = false;
};
