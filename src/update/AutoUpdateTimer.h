// The main window's one-minute timer: counts minutes towards UpdateInterval,
// starts a run through the Update button, and shows the minutes left. A run that falls due
// while a box, a dialog or another handler's yield is open starts once that has returned.
#pragma once

#include <QObject>
#include <QTimer>

class AutoUpdateTimer : public QObject
{
    Q_OBJECT
public:
    explicit AutoUpdateTimer(QObject* parent = nullptr);

    // Timer1: 60000 ms, enabled as designed; the settings window turns it on
    // and off with the interval.
    QTimer Timer1;

    // One tick (the handler of Timer1's Timer event).
    void Tick();

    // "   Update Every: <interval> Mintues,  Remain: <left> Mintues." after base.
    static QString CaptionText(const QString& base, int interval, int remain);

private:
    void RunDue();
    bool m_runWaiting = false; // a due run waits for the top level; no minute counts meanwhile
};
