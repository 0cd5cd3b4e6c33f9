// Preparing a message: the Date text, the address check and the reply cutter.
#include "messaging/SmtpReplyReader.h"
#include "messaging/SmtpText.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

TEST(SmtpText, DateHasEnglishNamesAndTheRealOffset)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDate day(2026, 3, 5);
    const QTime time(7, 4, 9);
    EXPECT_EQ(SmtpDateText(QDateTime(day, time, QTimeZone(-6 * 3600))), "Thu, 05 Mar 2026 07:04:09 -0600");
    EXPECT_EQ(SmtpDateText(QDateTime(day, time, QTimeZone(5 * 3600 + 1800))), "Thu, 05 Mar 2026 07:04:09 +0530");
    EXPECT_EQ(SmtpDateText(QDateTime(day, time, QTimeZone::utc())), "Thu, 05 Mar 2026 07:04:09 +0000");
    EXPECT_EQ(SmtpDateText(QDateTime(day, QTime(23, 0), QTimeZone(-(3 * 3600 + 1800)))), "Thu, 05 Mar 2026 23:00:00 -0330");
    QLocale::setDefault(saved);
}

TEST(SmtpText, MailAddresses)
{
    for (const char* good : {"a@b.c", "first.last+tag@mail.example.org", "x_y-z@host-1.example"})
        EXPECT_TRUE(IsMailAddress(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "-", "@b.c", "a@", "a b@c.d", "<a@b.c>", "a@b..c", "a@b.c\r\n", "a@-b.c", "a.@b.c",
                            "a@b.c>", "a\"@b.c", "a@b_c.d"})
        EXPECT_FALSE(IsMailAddress(QString::fromLatin1(bad))) << bad;
}

TEST(SmtpText, EmptyRecipientNameStillGivesItsHeaderLine)
{
    const PreparedMail m = PrepareMail({"h", "", "a@b.c", "", "d@e.f", "", "."}, QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(m.Headers, "From: \r\nDate: Thu, 01 Jan 2026 00:00:00 +0000\r\nX-Mailer: VUV Reporter v 2.x\r\nTo: \r\nSubject: \r\n");
    EXPECT_EQ(m.BodyText, "..\r\n");
    // A body already ended by CR LF gets one more, and the sender adds the empty line.
    EXPECT_EQ(PrepareMail({"h", "", "a@b.c", "", "d@e.f", "", "x\r\n"}, QDateTime::currentDateTime()).BodyText, "x\r\n\r\n");
}

TEST(SmtpReplyReader, CutsWholeReplies)
{
    struct Case
    {
        QList<QByteArray> chunks;
        QStringList replies;
        QString pending;
    };
    const QList<Case> cases = {
        {{"22", "0 ready\r\n"}, {"220 ready\r\n"}, ""},
        {{"250-first\r\n250-sec", "ond\r\n250 last\r\n"}, {"250-first\r\n250-second\r\n250 last\r\n"}, ""},
        {{"250 ok\r\n221 bye\r\n"}, {"250 ok\r\n", "221 bye\r\n"}, ""},
        {{"354 go\n250"}, {"354 go\n"}, "250"},
        {{"250-more"}, {}, "250-more"},
        {{"junk\r\n"}, {"junk\r\n"}, ""},
    };
    for (const Case& c : cases) {
        SmtpReplyReader reader;
        for (const QByteArray& chunk : c.chunks)
            reader.Feed(chunk);
        QStringList got;
        while (reader.HasReply())
            got << reader.TakeReply().Text;
        EXPECT_EQ(got, c.replies);
        EXPECT_EQ(reader.Pending(), c.pending);
    }
    SmtpReplyReader endless;
    endless.Feed(QByteArray(SmtpReplyReader::MaxPending + 10, 'x'));
    EXPECT_TRUE(endless.HasReply());
    EXPECT_EQ(endless.TakeReply().Code, "xxx");
}
