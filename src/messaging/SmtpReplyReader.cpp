// Cutting a mail server's stream into whole replies.
#include "messaging/SmtpReplyReader.h"

#include "platform/files/AnsiText.h"

namespace {

QString Decode(const QByteArray& bytes)
{
    return DecodeAnsi(bytes);
}

SmtpReply MakeReply(const QByteArray& bytes)
{
    SmtpReply reply;
    // The whole reply is decoded in one piece, so for a multi-line reply the code comes from its
    // first line.
    reply.Text = Decode(bytes);
    // The first three characters are taken as they are. A short or garbled reply gives a code that
    // cannot equal an expected one such as "250", so the sender treats it as a wrong code.
    reply.Code = reply.Text.left(3);
    return reply;
}

} // namespace

void SmtpReplyReader::Feed(const QByteArray& bytes)
{
    m_pending += bytes;
    CutReplies();
}

void SmtpReplyReader::CutReplies()
{
    for (;;) {
        // Only lines ended by LF are cut off. A partial line stays in m_pending until more bytes
        // arrive.
        const qsizetype lf = m_pending.indexOf('\n');
        if (lf < 0)
            break;
        const QByteArray line = m_pending.left(lf + 1);
        m_pending.remove(0, lf + 1);
        m_current += line;
        // "250-" continues the reply; any other line ("250 ok", "250", garbage) ends it.
        const bool continues = line.size() > 3 && line.at(3) == '-';
        if (!continues) {
            m_replies.append(MakeReply(m_current));
            m_current.clear();
        }
    }
    // Both the unfinished reply and the partial line count toward the limit. For example, 70000
    // bytes with no LF become one reply holding all of them.
    if (m_current.size() + m_pending.size() > MaxPending) {
        m_replies.append(MakeReply(m_current + m_pending));
        m_current.clear();
        m_pending.clear();
    }
}

SmtpReply SmtpReplyReader::TakeReply()
{
    // Hands out an empty reply, with an empty Code, when none is waiting, so callers check
    // HasReply first.
    return m_replies.isEmpty() ? SmtpReply{} : m_replies.takeFirst();
}

QString SmtpReplyReader::Pending() const
{
    return Decode(m_current + m_pending);
}

void SmtpReplyReader::Clear()
{
    m_pending.clear();
    m_current.clear();
    m_replies.clear();
}
