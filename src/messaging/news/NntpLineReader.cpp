// Line cutting of news replies with a bounded unfinished line.
#include "messaging/news/NntpLineReader.h"

#include <algorithm>

void NntpLineReader::Feed(const QByteArray& piece)
{
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_start);
        m_searched = std::max<qsizetype>(m_searched - m_start, 0);
        m_start = 0;
    }
    m_buffer.append(piece);
}

std::optional<NntpLine> NntpLineReader::TakeLine()
{
    for (;;) {
        // The unfinished line was searched up to m_searched already: a long line arriving in
        // many small pieces is searched once, not once a piece.
        const qsizetype end = m_buffer.indexOf('\n', std::max(m_start, m_searched));
        m_searched = end < 0 ? m_buffer.size() : 0;
        if (m_skipping) {
            if (end < 0) {
                m_buffer.clear();
                m_start = 0;
                m_searched = 0;
                return std::nullopt;
            }
            m_start = end + 1;
            m_skipping = false;
            continue;
        }
        const qsizetype length = (end < 0 ? m_buffer.size() : end) - m_start;
        if (end < 0 && length <= MaxLineBytes)
            return std::nullopt;
        NntpLine line;
        if (length > MaxLineBytes) {
            line.Text = m_buffer.mid(m_start, MaxLineBytes);
            line.Cut = true;
            if (end < 0) {
                m_skipping = true;
                m_buffer.clear();
                m_start = 0;
                m_searched = 0;
            } else {
                m_start = end + 1;
            }
            return line;
        }
        line.Text = m_buffer.mid(m_start, length);
        if (line.Text.endsWith('\r'))
            line.Text.chop(1);
        m_start = end + 1;
        return line;
    }
}

void NntpLineReader::Clear()
{
    m_buffer.clear();
    m_start = 0;
    m_searched = 0;
    m_skipping = false;
}
