// Collects what a mail server sends and cuts it into whole replies: a reply ends
// with a line whose code is not followed by "-" ("250-a", "250-b", "250 c").
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct SmtpReply
{
    QString Code;   // the first three characters of the reply
    QString Text;   // the whole reply, every line with its line end
};

class SmtpReplyReader
{
public:
    // Replies longer than this are cut off and handed over as they are, so a peer
    // that never ends its reply cannot grow the buffer without bound.
    static constexpr qsizetype MaxPending = 64 * 1024;

    void Feed(const QByteArray& bytes);
    bool HasReply() const { return !m_replies.isEmpty(); }
    SmtpReply TakeReply();
    // Text received but not yet part of a whole reply.
    QString Pending() const;
    void Clear();

private:
    void CutReplies();

    QByteArray m_pending;      // bytes of the reply still arriving
    QByteArray m_current;      // whole lines of a multi-line reply so far
    QList<SmtpReply> m_replies;
};
