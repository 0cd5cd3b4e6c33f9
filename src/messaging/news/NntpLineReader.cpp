// Line cutting of news replies with a bounded unfinished line.
#include "messaging/news/NntpLineReader.h"

void NntpLineReader::Feed(const QByteArray& piece)
{
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    m_buffer.append(piece);
}

std::optional<NntpLine> NntpLineReader::TakeLine()
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_start);
        if (m_skipping) {
            if (end < 0) {
                m_buffer.clear();
                m_start = 0;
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
    m_skipping = false;
}
