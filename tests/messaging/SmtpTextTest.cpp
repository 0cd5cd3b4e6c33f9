// Preparing a message: the Date text, the field check, the body's encoding and the reply cutter.
#include "messaging/SmtpReplyReader.h"
#include "messaging/SmtpText.h"
#include "platform/files/AnsiText.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

TEST(SmtpText, DateHasEnglishNamesAndTheRealOffset)
{
    const QLocale saved;
    // German is made the default locale so the check proves day and month names stay English
    // whatever the locale; it is set back at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDate day(2026, 3, 5);
    const QTime time(7, 4, 9);
    // The offset follows the time's own zone: minus six hours gives -0600, five and a half hours
    // gives +0530, and a negative half-hour keeps its minutes as -0330.
    EXPECT_EQ(SmtpDateText(QDateTime(day, time, QTimeZone(-6 * 3600))), "Thu, 05 Mar 2026 07:04:09 -0600");
    EXPECT_EQ(SmtpDateText(QDateTime(day, time, QTimeZone(5 * 3600 + 1800))), "Thu, 05 Mar 2026 07:04:09 +0530");
    EXPECT_EQ(SmtpDateText(QDateTime(day, time, QTimeZone::utc())), "Thu, 05 Mar 2026 07:04:09 +0000");
    EXPECT_EQ(SmtpDateText(QDateTime(day, QTime(23, 0), QTimeZone(-(3 * 3600 + 1800)))), "Thu, 05 Mar 2026 23:00:00 -0330");
    QLocale::setDefault(saved);
}

TEST(SmtpText, OnlyLineBreaksInAddressesAreRefused)
{
    // The server judges an address; the sender "-" and an empty one go out as they are.
    for (const char* from : {"-", "", "a b@c.d", "<a@b.c>", "user"})
        EXPECT_TRUE(CheckMailFields({"h", "N", from, "R", from, "S", "x"}, nullptr)) << from;
    // A CR LF pair, a bare line feed and a tab are each refused, and the error names which address
    // held it.
    for (const char* bad : {"a@b.c\r\nrcpt to: x@y.z", "a@b.c\n", "a\tb"}) {
        QString error;
        EXPECT_FALSE(CheckMailFields({"h", "N", bad, "R", "d@e.f", "S", "x"}, &error)) << bad;
        EXPECT_TRUE(error.contains(QStringLiteral("sender's address")));
        EXPECT_FALSE(CheckMailFields({"h", "N", "a@b.c", "R", bad, "S", "x"}, &error)) << bad;
        EXPECT_TRUE(error.contains(QStringLiteral("recipient's address")));
    }
}

namespace {

// A reader's decoding of quoted-printable text, kept apart from the encoder under test.
QByteArray DecodeQuotedPrintable(const QString& text)
{
    // "=" followed by CR LF is a soft break and is dropped; any other "=" takes the next two
    // characters as a hex byte, so "=3D" gives "=".
    QByteArray out;
    const QByteArray in = text.toLatin1();
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '=') {
            out += in.at(i);
        } else if (in.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

// Takes one leading dot off each line, undoing the dot-stuffing done before the data is sent.
QString UnStuff(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        if (line.startsWith(QChar('.')))
            line.remove(0, 1);
    return lines.join(QStringLiteral("\r\n"));
}

const QDateTime Noon(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
// The headers added when the body is re-encoded, so tests can check whether it was.
const QString MimeLines = QStringLiteral("MIME-Version: 1.0\r\nContent-Type: text/plain; charset=windows-1252\r\n"
                                         "Content-Transfer-Encoding: quoted-printable\r\n");

} // namespace

TEST(SmtpText, LongLinesGoQuotedPrintableAndDecodeToTheTypedText)
{
    // A paragraph of 1,100 characters with what the encoding must escape: "=", accented
    // letters, a blank before a line end, a dot where a cut may fall, and a second line.
    QString paragraph;
    while (paragraph.size() < 1100)
        paragraph += QStringLiteral("Caf\u00e9 = 5%, tax \u00a3 1. .Next ");
    paragraph.truncate(1100);
    // The blank before a bare LF, the line starting with a dot, the trailing tab and the
    // 998-character last line are each edge cases for the encoder.
    const QString typed = paragraph + QStringLiteral(" \n.second line ends in a tab\t\r\n") + QString(998, QChar('x'));
    const PreparedMail m = PrepareMail({"h", "N", "-", "R", "d@e.f", "S", typed}, Noon);

    // The MIME lines come straight after Subject, at the very end of the headers.
    EXPECT_TRUE(m.Headers.endsWith(QStringLiteral("Subject: S\r\n") + MimeLines)) << m.Headers.toStdString();
    for (const QString& line : m.BodyText.split(QStringLiteral("\r\n"))) {
        EXPECT_LE(line.size(), 77) << line.toStdString();   // 76 and a stuffed dot
        for (const QChar c : line)
            EXPECT_TRUE(c.unicode() >= 32 && c.unicode() < 127) << line.toStdString();
    }
    // Unstuffing and decoding must give back exactly the windows-1252 bytes of the typed text,
    // with normalised line ends and one final CR LF.
    EXPECT_EQ(DecodeQuotedPrintable(UnStuff(m.BodyText)), EncodeAnsi(NormaliseLineEnds(typed) + QStringLiteral("\r\n")));
}

TEST(SmtpText, LinesThatFitAreSentAsTyped)
{
    // 998 characters is the longest line a server must take; a dot-stuffed line counts its dot.
    const struct
    {
        QString body;
        bool quoted;
    } cases[] = {
        {QString(998, QChar('a')), false},
        {QString(997, QChar('a')) + QStringLiteral("\r\n") + QString(998, QChar('=')), false},
        {QString(999, QChar('a')), true},
        {QStringLiteral(".") + QString(997, QChar('a')), true},
        {QStringLiteral("x\r\n") + QString(1200, QChar('b')) + QStringLiteral("\r\ny"), true},
    };
    for (const auto& c : cases) {
        const PreparedMail m = PrepareMail({"h", "N", "a@b.c", "R", "d@e.f", "S", c.body}, Noon);
        EXPECT_EQ(m.Headers.contains(MimeLines), c.quoted) << c.body.size();
        if (!c.quoted) {
            // Text sent as typed is only dot-stuffed and ended with CR LF.
            EXPECT_EQ(m.BodyText, DotStuff(c.body + QStringLiteral("\r\n")));
        }
    }
}

TEST(SmtpText, EmptyRecipientNameStillGivesItsHeaderLine)
{
    // Empty names and subject keep their header lines, with nothing after the colon, and the lone
    // "." body is stuffed to "..".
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
    // Replies are cut only at a line end; a bare LF also ends a line, so "250" after "354 go\n"
    // stays pending. A 250- line that is still open keeps waiting, and a line without a code still
    // counts as a reply.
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
    // Input longer than MaxPending with no line end is given out as a reply, so its code is the
    // first three characters.
    endless.Feed(QByteArray(SmtpReplyReader::MaxPending + 10, 'x'));
    EXPECT_TRUE(endless.HasReply());
    EXPECT_EQ(endless.TakeReply().Code, "xxx");
}
