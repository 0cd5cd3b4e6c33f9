// The mail sender against a scripted server on 127.0.0.1: one row per dialogue.
#include "messaging/SmtpSender.h"
#include "platform/events/DoEvents.h"
#include "ScriptedSmtpPeer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QTimeZone>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A fixed moment with a minus-six-hour offset, so the Date header that Headers() expects does not
// depend on the test machine's clock or zone.
const QDateTime FixedTime(QDate(2026, 12, 14), QTime(8, 28, 54), QTimeZone(-6 * 3600));

struct Outcome
{
    bool sent = false;
    QStringList messages;
};

// The defaults match Headers()' default subject and the line that Body() expects.
struct Mail
{
    QString subject = QStringLiteral("Hello");
    QString body = QStringLiteral("Body line");
};

// Each call uses a new sender, with the fixed clock and with messages collected instead of shown.
Outcome Send(quint16 port, const Mail& mail = {}, double timeout = 5.0)
{
    SmtpSender sender;
    sender.Port = port;
    sender.TimeoutSeconds = timeout;
    sender.Clock = [] { return FixedTime; };
    Outcome out;
    sender.ShowMessage = [&out](const QString& text, bool) { out.messages << text; };
    out.sent = sender.SendEmail(QStringLiteral("127.0.0.1"), QStringLiteral("Me Sender"), QStringLiteral("me@example.org"),
                                QStringLiteral("You"), QStringLiteral("you@example.org"), mail.subject, mail.body);
    // Whether or not the mail went out, the socket must be closed by the time SendEmail returns.
    EXPECT_EQ(sender.Winsock1().State(), Winsock::sckClosed);
    return out;
}

QStringList Greeting() { return {QStringLiteral("S: 220 mail.test ready")}; }

// Each command is a C line followed by the server's S reply; the data command ends with the 354
// reply that lets the message follow.
QStringList Envelope()
{
    return {QStringLiteral("C: HELO brixantello.example.com"), QStringLiteral("S: 250 hello"),
            QStringLiteral("C: mail from: me@example.org"),   QStringLiteral("S: 250 sender ok"),
            QStringLiteral("C: rcpt to: you@example.org"),    QStringLiteral("S: 250 recipient ok"),
            QStringLiteral("C: data"),                        QStringLiteral("S: 354 go ahead")};
}

// Each header is its own client line, and the empty line at the end separates the headers from the
// body.
QStringList Headers(const QString& subject = QStringLiteral("Hello"))
{
    return {QStringLiteral("C: From: Me Sender"), QStringLiteral("C: Date: Mon, 14 Dec 2026 08:28:54 -0600"),
            QStringLiteral("C: X-Mailer: VUV Reporter v 2.x"), QStringLiteral("C: To: You"),
            QStringLiteral("C: Subject: ") + subject, QStringLiteral("C: ")};
}

// The body's own line, the empty line the sender adds after it, and the lone dot that ends the
// data.
QStringList Body() { return {QStringLiteral("C: Body line"), QStringLiteral("C: "), QStringLiteral("C: .")}; }

QStringList Goodbye()
{
    return {QStringLiteral("S: 250 queued"), QStringLiteral("C: quit"), QStringLiteral("S: 221 bye"), QStringLiteral("X:")};
}

struct Dialogue
{
    const char* name;
    Mail mail;
    QStringList script;
    bool sent;
    QString message;   // part of the one message shown, empty when none
};

// gtest prints a parameter with this, so a failing case is named rather than shown as raw bytes.
void PrintTo(const Dialogue& d, std::ostream* os)
{
    *os << d.name;
}

class SmtpDialogue : public ::testing::TestWithParam<Dialogue>
{
};

TEST_P(SmtpDialogue, RunsTheWholeScript)
{
    const Dialogue& d = GetParam();
    ScriptedSmtpPeer peer(d.script);
    const Outcome out = Send(peer.Port(), d.mail);
    EXPECT_EQ(out.sent, d.sent);
    // Waits for the script to run out or fail, since the peer may still be reading after SendEmail
    // has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.Finished() || !peer.Failure().isEmpty(); }, 30000));
    EXPECT_TRUE(peer.Finished()) << peer.Failure().toStdString();

    // Nothing beyond the scripted client lines went out.
    QByteArray expected;
    // None of these scripts uses C* lines, so the C lines together are exactly the bytes the
    // client must have sent, in order.
    for (const QString& line : d.script)
        if (line.startsWith(QLatin1String("C: ")))
            expected += line.mid(3).toLatin1() + "\r\n";
    EXPECT_EQ(peer.Received(), expected);

    if (d.message.isEmpty()) {
        EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join('|').toStdString();
    } else {
        // An expected message means exactly one was shown, and it must contain the given part.
        ASSERT_EQ(out.messages.size(), 1);
        EXPECT_TRUE(out.messages.first().contains(d.message)) << out.messages.first().toStdString();
    }
}

// ReplySplitAcrossReads sends "22" and then "0 ready" so the greeting arrives in two reads, and
// swaps the 354 reply that Envelope().mid(0, 7) leaves out for a split one. TwoRepliesInOneRead
// writes 250 and 221 together before quit is read. RefusedRecipient keeps the first five envelope
// lines, up to rcpt to, and answers it with 550. In DotsAndBareLineEnds, lone LF and lone CR both
// end lines, and each line starting with a dot gets one more.
INSTANTIATE_TEST_SUITE_P(
    Mail, SmtpDialogue,
    ::testing::Values(
        Dialogue{"Happy", {}, Greeting() + Envelope() + Headers() + Body() + Goodbye(), true, {}},
        Dialogue{"MultiLineGreeting", {},
                 QStringList{QStringLiteral("S: 220-mail.test first"), QStringLiteral("S: 220-second"),
                             QStringLiteral("S: 220 ready")}
                     + Envelope() + Headers() + Body() + Goodbye(),
                 true, {}},
        Dialogue{"ReplySplitAcrossReads", {},
                 QStringList{QStringLiteral("S~ 22"), QStringLiteral("S: 0 ready")} + Envelope().mid(0, 7)
                     + QStringList{QStringLiteral("S~ 354 go"), QStringLiteral("S:  ahead")} + Headers() + Body()
                     + Goodbye(),
                 true, {}},
        Dialogue{"TwoRepliesInOneRead", {},
                 Greeting() + Envelope() + Headers() + Body()
                     + QStringList{QStringLiteral("S: 250 queued"), QStringLiteral("S: 221 bye"), QStringLiteral("C: quit"),
                                   QStringLiteral("X:")},
                 true, {}},
        Dialogue{"RefusedRecipient", {},
                 Greeting() + Envelope().mid(0, 5)
                     + QStringList{QStringLiteral("S: 550 no such user"), QStringLiteral("C: quit"),
                                   QStringLiteral("S: 221 bye")},
                 false, QStringLiteral("Code should have been: 250 Code recieved: 550 no such user")},
        Dialogue{"DotsAndBareLineEnds", {QStringLiteral("Hello"), QStringLiteral(".\n..x\r\nmid\rend\n.")},
                 Greeting() + Envelope() + Headers()
                     + QStringList{QStringLiteral("C: .."), QStringLiteral("C: ...x"), QStringLiteral("C: mid"),
                                   QStringLiteral("C: end"), QStringLiteral("C: .."), QStringLiteral("C: "),
                                   QStringLiteral("C: .")}
                     + Goodbye(),
                 true, {}},
        Dialogue{"PeerHangsUp", {},
                 Greeting() + QStringList{QStringLiteral("C: HELO brixantello.example.com"), QStringLiteral("X:")}, false,
                 QStringLiteral("closed the connection")}),
    [](const ::testing::TestParamInfo<Dialogue>& info) { return std::string(info.param.name); });

// The empty script never greets, so the sender's 0.3-second bound must end the wait well within
// the 4 seconds allowed.
TEST(SmtpSender, SilentPeerEndsAfterTheBound)
{
    ScriptedSmtpPeer peer({});
    QElapsedTimer clock;
    clock.start();
    const Outcome out = Send(peer.Port(), {}, 0.3);
    EXPECT_FALSE(out.sent);
    EXPECT_LT(clock.elapsed(), 4000);
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_EQ(out.messages.first(), QStringLiteral("SMTP service error, timed out while waiting for response"));
    // It still says goodbye before hanging up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peer.Received().isEmpty(); }, 30000));
    EXPECT_EQ(peer.Received(), QByteArray("quit\r\n"));
}

// The program quits while the sender waits for the server: the exchange ends at once (not
// at its bound), without a message, and the line is let go.
TEST(SmtpSender, QuitWhileWaitingEndsTheExchangeAtOnceAndSilently)
{
    ScriptedSmtpPeer peer({});
    // The flag is raised 200 ms into a wait bounded at 10 seconds, and the 2-second limit below
    // shows the exchange stopped when it was raised.
    QTimer::singleShot(200, [] { MarkProgramQuitting(); });
    QElapsedTimer clock;
    clock.start();
    const Outcome out = Send(peer.Port(), {}, 10.0);
    const qint64 took = clock.elapsed();
    // The quitting flag is cleared straight away so it cannot reach later tests.
    ResetProgramQuitting();
    EXPECT_FALSE(out.sent);
    EXPECT_LT(took, 2000);
    EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join('|').toStdString();
}

TEST(SmtpSender, ConnectionRefusedIsReportedAtOnce)
{
    quint16 port = 0;
    {
        // The probe's port was free and is released when the scope ends, so the connect below
        // finds nothing listening.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const Outcome out = Send(port);
    EXPECT_FALSE(out.sent);
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages.first().endsWith(QStringLiteral(" 10061"))) << out.messages.first().toStdString();
}

TEST(SmtpSender, UnsafeFieldsAreRefusedBeforeConnecting)
{
    struct Case
    {
        QString server, fromName, fromAddress, toName, toAddress, subject, message;
    };
    const QString host = QStringLiteral("127.0.0.1");
    const QString from = QStringLiteral("me@example.org");
    const QString to = QStringLiteral("you@example.org");
    // Each case puts a line break into one field; the last member is the part of the message that
    // names that field.
    const QList<Case> cases = {
        {host, "Me", from, "You", to, "Hi\r\nBcc: victim@example.org", "subject"},
        {host, "Me\n", from, "You", to, "Hi", "sender's name"},
        {host, "Me", from, "You\r", to, "Hi", "recipient's name"},
        {host, "Me", "me@example.org\r\nrcpt to: x@y.z", "You", to, "Hi", "sender's address"},
        {host, "Me", from, "You", "you@example.org\r\ndata", "Hi", "recipient's address"},
        {"mail.example.org\r\n", "Me", from, "You", to, "Hi", "mail server"},
    };
    ScriptedSmtpPeer peer({});
    for (const Case& c : cases) {
        SmtpSender sender;
        sender.Port = peer.Port();
        QStringList shown;
        sender.ShowMessage = [&shown](const QString& text, bool) { shown << text; };
        EXPECT_FALSE(sender.SendEmail(c.server, c.fromName, c.fromAddress, c.toName, c.toAddress, c.subject, "x"));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(c.message)) << shown.first().toStdString();
    }
    // Running pending events once lets a connection attempt reach the peer before its count is
    // checked.
    QTest::qWait(0);
    EXPECT_EQ(peer.Connections(), 0);
}

TEST(SmtpSender, SecondSendWhileBusyIsRefusedWithTheSocketState)
{
    ScriptedSmtpPeer peer(Greeting() + Envelope() + Headers() + Body() + Goodbye());
    SmtpSender sender;
    sender.Port = peer.Port();
    sender.Clock = [] { return FixedTime; };
    QStringList shown;
    bool innerResult = true;
    sender.ShowMessage = [&shown](const QString& text, bool) { shown << text; };
    // While the first exchange waits for its greeting, a second one is started.
    QObject::connect(&sender, &SmtpSender::StatusChanged, &sender, [&](const QString& status) {
        if (status == QLatin1String("Connecting...."))
            innerResult = sender.SendEmail("127.0.0.1", "A", "a@example.org", "B", "b@example.org", "S", "x");
    });
    EXPECT_TRUE(sender.SendEmail("127.0.0.1", "Me Sender", "me@example.org", "You", "you@example.org", "Hello", "Body line"));
    EXPECT_FALSE(innerResult);
    // The refused second call shows one message made from the socket's state, while the outer send
    // still completes.
    EXPECT_EQ(shown, QStringList{QStringLiteral(" 7")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.Finished(); }, 30000)) << peer.Failure().toStdString();
}

} // namespace
