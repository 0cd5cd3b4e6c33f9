// The main window's one-minute timer: counts minutes towards UpdateInterval,
// starts a run through the Update button, and shows the minutes left.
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
};
