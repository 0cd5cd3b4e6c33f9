// The ripple effect of the Relax window: rings running outward from the picture's centre,
// moving each pixel sideways, computed on the bytes of an 8-bit palette picture.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class ClsManip
{
public:
    // Shows a frame (the visible picture changed); the window sets it.
    std::function<void(const QImage &)> Display;
    // Reports a picture that is not 8 bits per pixel.
    std::function<void(const QString &)> Message;

    // The window the effect runs in: the frame loop ends when it closes, as on Exit.
    void IntCls(QWidget *form) { m_form = form; }
    // Loads the picture twice (visible and untouched source) and builds the tables.
    void IntRipple(const QString &picturePath, float frequency);
    // The same from a picture in memory.
    void IntRipple(const QImage &picture, float frequency);
    // Starts the frame loop when idle (returns when it ends); asks it to stop when running.
    // The loop also ends when its window closes by any route and when the program quits.
    void DoRipple(float frequency);
    // "True" while idle, "False" while the frame loop runs.
    QString IsPlay() const { return m_state == -1 ? QStringLiteral("True") : QStringLiteral("False"); }

    // One frame; false (after the message) when the picture is not an 8-bit picture.
    bool Frame();

    const QImage &Visible() const { return m_visible; }
    const QImage &Source() const { return m_source; }
    float Frequency() const { return m_frq; }
    short Phase() const { return m_phase; }
    int MaxDistance() const { return m_maxDistance; }
    short Wave(int distance) const { return m_wave[distance]; }

private:
    void BuildTables();

    QPointer<QWidget> m_form;
    QImage m_visible;
    QImage m_source;
    short m_state = -1;
    float m_frq = 0.1f;
    int m_cx = 0;
    int m_cy = 0;
    int m_maxDistance = 0;
    std::vector<short> m_distance; // (cx + 1) x (cy + 1), row-major by dy
    std::vector<short> m_wave;
    short m_phase = 0;
};
