// Cuts the bytes of a news server's replies, as they arrive in pieces of any size, into
// whole lines. A line ends with LF (a CR before it is dropped). A line longer than the
// cap is cut at the cap and the rest of it, up to its end, is dropped. Lines are handed
// out as views into the reader's own store, so a reply of many lines costs no copy of each.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

struct NntpLine
{
    QByteArrayView Text;    // without its line end; valid until the reader is next called
    bool Cut = false;       // longer than the cap; Text holds its beginning
};

class NntpLineReader
{
public:
    static constexpr qsizetype MaxLineBytes = 64 * 1024;

    void Feed(const QByteArray& piece);
    // The next whole line, or nothing until more bytes arrive.
    std::optional<NntpLine> TakeLine();
    void Clear();
    // Bytes of the unfinished last line kept so far (never above the cap).
    qsizetype Pending() const { return m_dropHeld ? 0 : m_buffer.size() - m_start; }

private:
    // Lets go of a cut line's beginning, held while the line handed out looked at it.
    void DropHeld();

    QByteArray m_buffer;
    qsizetype m_start = 0;       // first byte not yet handed out
    qsizetype m_searched = 0;    // bytes before this hold no line end past m_start
    bool m_skipping = false;     // dropping the rest of a cut line
    bool m_dropHeld = false;     // the store holds only the cut line handed out last
};
