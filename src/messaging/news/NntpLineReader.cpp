// Line cutting of news replies with a bounded unfinished line.
#include "messaging/news/NntpLineReader.h"

#include <algorithm>

void NntpLineReader::Feed(const QByteArray& piece)
{
    DropHeld();
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_start);
        m_searched = std::max<qsizetype>(m_searched - m_start, 0);
        m_start = 0;
    }
    m_buffer.append(piece);
}

void NntpLineReader::DropHeld()
{
    if (!m_dropHeld)
        return;
    m_dropHeld = false;
    m_buffer.clear();
    m_start = 0;
    m_searched = 0;
}

std::optional<NntpLine> NntpLineReader::TakeLine()
{
    DropHeld();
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
        const QByteArrayView store(m_buffer);
        if (length > MaxLineBytes) {
            NntpLine line{store.sliced(m_start, MaxLineBytes), true};
            if (end < 0) {
                // The rest of the line is dropped as it comes, and what is held of it once
                // the caller has looked.
                m_skipping = true;
                m_dropHeld = true;
            } else {
                m_start = end + 1;
            }
            return line;
        }
        const qsizetype textLength = length > 0 && store[m_start + length - 1] == '\r' ? length - 1 : length;
        NntpLine line{store.sliced(m_start, textLength), false};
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
    m_dropHeld = false;
}
