// Distance and wave tables, and the per-frame pixel move of the ripple.
#include "mainwindow/ClsManip.h"

#include "platform/events/YieldWait.h"
#include "platform/files/AnsiText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ClsManip::IntRipple(const QString &picturePath, float frequency)
{
    // Read through the file readers, which take a regular file only: the image reader would
    // wait on a pipe in the picture's place. A picture that cannot be read is an empty one.
    IntRipple(QImage::fromData(ReadFileBytes(picturePath).value_or(QByteArray())), frequency);
}

void ClsManip::IntRipple(const QImage &picture, float frequency)
{
    m_frq = frequency;
    m_visible = picture;
    m_source = picture;
    BuildTables();
    m_state = -1;
}

void ClsManip::BuildTables()
{
    m_cy = m_visible.height() / 2 + 1;
    m_cx = m_visible.width() / 2 + 1;
    m_maxDistance = int(std::lround(std::sqrt(double(m_cx) * m_cx + double(m_cy) * m_cy))) + 2;
    m_distance.assign(size_t(m_cx + 1) * size_t(m_cy + 1), 0);
    for (int dy = 0; dy <= m_cy; ++dy)
        for (int dx = 0; dx <= m_cx; ++dx)
            m_distance[size_t(dy) * size_t(m_cx + 1) + size_t(dx)] =
                short(std::lround(std::sqrt(double(dx) * dx + double(dy) * dy)));
    m_wave.assign(size_t(m_maxDistance) + 1, 0);
}

void ClsManip::DoRipple(float frequency)
{
    m_frq = std::clamp(frequency, 0.01f, 1.0f);
    if (m_state == 0) {
        m_state = -1;
        return;
    }
    m_state = 0;
    YieldWait wait(m_form);
    while (m_state == 0) {
        if (!Frame())
            return; // the state stays 0: the next call returns it to idle
        // A window closed by any route, or the program's quit, is an Exit: the loop ends
        // here, before the window is let go.
        if (!wait.Yield())
            m_state = -1;
    }
}

bool ClsManip::Frame()
{
    // The phase wraps before it would overflow its 16 bits; the rings carry on smoothly
    // enough, as a jump of whole wavelengths is rare and brief.
    m_phase = m_phase == 32767 ? 0 : short(m_phase + 1);
    for (int i = 0; i <= m_maxDistance; ++i)
        m_wave[size_t(i)] = short(std::lround(std::sin((i - m_phase) * double(m_frq)) * 15));

    if (m_visible.isNull() || m_visible.format() != QImage::Format_Indexed8 ||
        m_source.format() != QImage::Format_Indexed8 || m_source.size() != m_visible.size()) {
        if (Message)
            Message(QStringLiteral(" 256-color bitmaps only"));
        return false;
    }

    const int bytesPerRow = int(m_visible.bytesPerLine());
    const int sourceRow = int(m_source.bytesPerLine());
    const int lastColumn = std::min(bytesPerRow, sourceRow) - 1;
    for (int y = 0; y < m_visible.height(); ++y) {
        uchar *out = m_visible.scanLine(y);
        const uchar *in = m_source.constScanLine(y);
        const int dy = std::min(std::abs(y - m_cy), m_cy);
        const short *distances = &m_distance[size_t(dy) * size_t(m_cx + 1)];
        for (int x = 0; x < bytesPerRow; ++x) {
            // Fill bytes at the row's end lie beyond the table's reach; they take the edge.
            const int dx = std::min(std::abs(x - m_cx), m_cx);
            const int t = distances[dx];
            int from = std::abs(x - m_wave[size_t(t)]);
            if (from > lastColumn)
                from = std::max(0, 2 * lastColumn - from); // mirror at the row's end
            out[x] = in[from];
        }
    }
    if (Display)
        Display(m_visible);
    return true;
}
