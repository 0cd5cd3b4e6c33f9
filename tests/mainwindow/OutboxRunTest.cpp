// An update run started with Alt+U mails the queued feedback with the sender "-" when no
// address is stored: the server decides, the run opens no box, and only a message the
// server took leaves the outbox.
#include "MainTestSupport.h"
#include "WaitFor.h"

#include "core/mdlRegistry.h"
#include "core/settings/OptionsState.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/frmMain.h"
#include "messaging/SmtpSender.h"
#include "platform/MsgBox.h"
#include "platform/controls/FlexGrid.h"

#include <QFile>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// A mail server that takes every command and answers the recipient with `rcptReply`.
class LoopbackSmtp : public QObject
{
public:
    // The server listens on a free port of the local host and greets each connection with 220 at
    // once. Every later arrival of data on that socket goes to Answer.
    explicit LoopbackSmtp(QByteArray rcptReply) : m_rcptReply(std::move(rcptReply))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->write("220 ready\r\n");
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Answer(s); });
            }
        });
    }
    quint16 Port() const { return m_server.serverPort(); }
    // Each command line in the order it came, without the message lines.
    QStringList commands;
    // Messages ended with a lone "." line, one per 250 queued.
    int accepted = 0;

private:
    // Only whole lines are read; a partial line waits for the next readyRead. Each line loses its
    // two closing bytes. For example, "rcpt to: a@b\r\n" becomes "rcpt to: a@b", which takes the
    // prefix branch. The commands are compared in lower case exactly, and inside data every line
    // is skipped until the lone ".".
    void Answer(QTcpSocket *s)
    {
        while (s->canReadLine()) {
            const QByteArray line = s->readLine().chopped(2);
            if (m_inData) {
                if (line == ".") {
                    m_inData = false;
                    ++accepted;
                    s->write("250 queued\r\n");
                }
                continue;
            }
            commands << QString::fromLatin1(line);
            if (line.startsWith("rcpt to:"))
                s->write(m_rcptReply + "\r\n");
            else if (line == "data") {
                m_inData = true;
                s->write("354 go ahead\r\n");
            } else if (line == "quit") {
                s->write("221 bye\r\n");
                s->disconnectFromHost();
            } else {
                s->write("250 ok\r\n");
            }
        }
    }
    QTcpServer m_server;
    QByteArray m_rcptReply;
    // Kept by the server, not by each socket.
    bool m_inData = false;
};

class OutboxRunTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        frmMain::EndProgram() = [] {};
        // All 88 update boxes and the quit question are stored off. The server is the loopback
        // address, and Q_Message holds the one queued message.
        for (int box = 0; box < 88; ++box)
            SetSetting(QStringLiteral("Update%1").arg(box), QStringLiteral("0"));
        SetSetting(QStringLiteral("Prompt"), QStringLiteral("0"));
        SetSetting(QStringLiteral("EmailServer"), QStringLiteral("127.0.0.1"));
        SetSetting(QStringLiteral("Email"), QStringLiteral("x"));
        SetSetting(QStringLiteral("Q_Message"), QStringLiteral("    Brixantello feedback\r\nComments: fine"));
        // The run reads its boxes from the settings just stored.
        OptionsState::Instance().Unload();
    }
    void TearDown() override
    {
        // The port goes back to 25 so that no later test sends to this test's loopback server,
        // which is gone.
        OutboxSmtpPort = 25;
        CloseMainAndOthers();
        OptionsState::Instance().Unload();
        MainTest::TearDown();
    }
    static QString Setting(const QString &name)
    {
        return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name).ToText();
    }
    // Alt+U on the main window, waiting until the run is over; returns the texts the
    // status panel showed meanwhile (looked at whenever the run yields).
    static QStringList RunUpdateByKey(frmMain &w)
    {
        QStringList shown;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QString text = w.Panel(6)->text();
            // Empty texts are skipped and a repeat is kept once. For example, "", "Sending",
            // "Sending", "Mail Sent" gives {"Sending", "Mail Sent"}.
            if (!text.isEmpty() && (shown.isEmpty() || shown.last() != text))
                shown << text;
        });
        watch.start(0);
        w.FG()->setFocus();
        // Focus can arrive later than setFocus returns; the key is sent only once the grid has it.
        WAIT_TRUE(w.FG()->hasFocus());
        QTest::keyClick(w.FG(), Qt::Key_U, Qt::AltModifier);
        // The run is taken as over when the first side button reads Update again.
        WAIT_EQ(w.SideButtonCaption(0), QStringLiteral("Update"));
        return shown;
    }
};

TEST_F(OutboxRunTest, SenderDashIsSentAndARefusalKeepsTheOutboxWithoutABox)
{
    frmMain &w = *OpenMain();
    MsgBoxScript script;

    // The first run meets a refusal of the recipient; the same window then runs again against an
    // accepting server.
    LoopbackSmtp refusing("550 sender not accepted");
    OutboxSmtpPort = refusing.Port();
    const QStringList refusedStatus = RunUpdateByKey(w);
    // Waiting for quit lets the sender finish its exchange before the commands are looked at.
    WAIT_TRUE(refusing.commands.contains(QStringLiteral("quit")));
    EXPECT_TRUE(refusing.commands.contains(QStringLiteral("mail from: -"))) << refusing.commands.join('|').toStdString();
    EXPECT_EQ(refusing.accepted, 0);
    // The prompt is streamed only on failure, so first() is never reached on an empty list.
    EXPECT_TRUE(script.Calls().isEmpty()) << script.Calls().first().prompt.toStdString();
    EXPECT_TRUE(refusedStatus.contains(QStringLiteral("Mail Not Sent"))) << refusedStatus.join('|').toStdString();
    EXPECT_FALSE(Setting(QStringLiteral("Q_Message")).isEmpty());
    QFile log(HomeFile(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("550 sender not accepted"));

    LoopbackSmtp accepting("250 ok");
    OutboxSmtpPort = accepting.Port();
    const QStringList sentStatus = RunUpdateByKey(w);
    WAIT_EQ(accepting.accepted, 1);
    // commands[0] is the greeting command the sender opens with, so the sender and recipient
    // follow at 1 and 2.
    EXPECT_EQ(accepting.commands.mid(1, 2),
              (QStringList{QStringLiteral("mail from: -"), QStringLiteral("rcpt to: support@telvor.example.com")}));
    EXPECT_TRUE(script.Calls().isEmpty());
    EXPECT_TRUE(sentStatus.contains(QStringLiteral("Mail Sent"))) << sentStatus.join('|').toStdString();
    // Only the message the server took leaves the settings.
    EXPECT_TRUE(Setting(QStringLiteral("Q_Message")).isEmpty());
}

} // namespace
