// The new-version check against a raw HTTP peer on 127.0.0.1.
#include "settings_Fixture.h"

#include "DiskFault.h"

#include "UserInput.h"
#include "WaitFor.h"

#include "core/settings/frmUpgrade.h"
#include "core/settings/LinkLabel.h"
#include "core/settings/VersionCheck.h"
#include "core/TextHelpers.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/files/AnsiText.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace {

// Answers the first request with a fixed reply (after delayMs) and hangs up; silent when the
// reply is empty.
class VersionPeer : public QObject
{
public:
    explicit VersionPeer(QByteArray reply, int delayMs = 0)
        : m_reply(std::move(reply))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this, delayMs] {
            QTcpSocket* s = m_server.nextPendingConnection();
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s, delayMs] {
                Request += s->readAll();
                if (Request.endsWith("\r\n\r\n") && !m_reply.isEmpty())
                    QTimer::singleShot(delayMs, s, [this, s] {
                        s->write(m_reply);
                        s->disconnectFromHost();
                    });
            });
        });
    }
    quint16 Port() const { return m_server.serverPort(); }
    QByteArray Request;

private:
    QTcpServer m_server;
    QByteArray m_reply;
};

class SettingsVersionCheck : public SettingsFixture
{
protected:
    void PointAt(quint16 port)
    {
        qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(port));
        ReloadHostOverride();
    }
    void TearDown() override
    {
        qunsetenv("BRIX_SITES");
        ReloadHostOverride();
        SettingsFixture::TearDown();
    }
};

} // namespace

TEST_F(SettingsVersionCheck, ActsOnlyOnStatus200WithThePhraseInTheBody)
{
    struct Case
    {
        const char* name;
        QByteArray reply;
        VersionAnswer answer;
    };
    const QList<Case> cases = {
        {"Newer", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nNew version Available: 5.2\r\n", VersionAnswer::NewVersion},
        {"Older", "HTTP/1.0 200 OK\r\n\r\nYou have the current version.\r\n", VersionAnswer::Latest},
        {"OtherCase", "HTTP/1.0 200 OK\r\n\r\nnew version available\r\n", VersionAnswer::Latest},
        {"ErrorStatus", "HTTP/1.0 404 Not Found\r\n\r\nNew version Available\r\n", VersionAnswer::Latest},
        {"HeaderOnly", "HTTP/1.0 200 OK\r\nX-Note: New version Available\r\n\r\nnothing\r\n", VersionAnswer::Latest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionPeer peer(c.reply);
        PointAt(peer.Port());
        VersionCheck check;
        check.TimeoutSeconds = 5;
        MsgBoxScript script;
        EXPECT_EQ(check.Run(), c.answer);
        EXPECT_TRUE(script.Calls().isEmpty());
        EXPECT_EQ(peer.Request, "GET http://127.0.0.1:" + QByteArray::number(peer.Port())
                                    + "/Bri511.txt HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n");
        // The whole reply is kept, replacing a longer earlier one.
        EXPECT_EQ(ReadFileText(dir.filePath("Bri511.txt")), QString::fromLatin1(c.reply));
    }
}

TEST_F(SettingsVersionCheck, SilentPeerAndRefusedConnectionEndTheWait)
{
    VersionPeer silent{QByteArray()};
    PointAt(silent.Port());
    VersionCheck check;
    check.TimeoutSeconds = 0.3;
    {
        MsgBoxScript script;
        EXPECT_EQ(check.Run(), VersionAnswer::Failed);
        EXPECT_EQ(script.Calls().size(), 1);
    }
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    PointAt(closedPort);
    MsgBoxScript script;
    EXPECT_EQ(check.Run(), VersionAnswer::Failed);
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_TRUE(script.Calls()[0].prompt.startsWith("Error ")) << script.Calls()[0].prompt.toStdString();
    EXPECT_TRUE(script.Calls()[0].prompt.endsWith(" 10061"));
}

TEST_F(SettingsVersionCheck, NewVersionUnloadsTheSettingsAndOpensTheUpgradeWindow)
{
    VersionPeer peer("HTTP/1.1 200 OK\r\n\r\nNew version Available\r\n");
    PointAt(peer.Port());
    Store("Prompt", "0");
    Options* w = OptionsWindow();
    w->show();
    w->cmdUpgrade->click();
    EXPECT_FALSE(OptionsState::Instance().Loaded());
    frmUpgrade* upgrade = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* u = qobject_cast<frmUpgrade*>(top))
            upgrade = u;
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(upgrade->lblNav[0]->isEnabled());
    upgrade->Timer1_Timer();
    EXPECT_EQ(upgrade->Label2->text(), "0 KB/s");
    EXPECT_EQ(upgrade->Label3->text(), "Dun");
}

TEST_F(SettingsVersionCheck, LatestVersionIsSaid)
{
    VersionPeer peer("HTTP/1.0 200 OK\r\n\r\nBrixantello 5.1\r\n");
    PointAt(peer.Port());
    Options* w = OptionsWindow();
    MsgBoxScript script;
    w->CheckForUpgrade();
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].prompt, "You have the last version.");
    EXPECT_EQ(script.Calls()[0].title, "No Upgrade Available");
    EXPECT_TRUE(OptionsState::Instance().Loaded());
    EXPECT_EQ(w->lblInfo->text(), QString());
}

// The settings window closed with Esc while the check waits for a late answer: the check
// ends with the window, its answer reaches no window and nothing is said.
TEST_F(SettingsVersionCheck, ClosingTheSettingsWhileTheCheckWaitsEndsTheCheck)
{
    VersionPeer peer("HTTP/1.0 200 OK\r\n\r\nBrixantello 5.1\r\n", 1500);
    PointAt(peer.Port());
    Store("Prompt", "0");
    QPointer<Options> w = OptionsWindow();
    w->show();
    MsgBoxScript script;
    QTimer::singleShot(200, w, [w] { PostKey(w, Qt::Key_Escape); });
    w->cmdUpgrade->click();
    WAIT_TRUE(w.isNull());
    QTest::qWait(1800); // past the late answer
    EXPECT_TRUE(script.Calls().isEmpty());
    EXPECT_FALSE(OptionsState::Instance().Loaded());
}

// A reply the disk takes only in part is no answer: an older reply kept in the file is not
// judged again, and the user is told.
TEST_F(SettingsVersionCheck, AReplyTheDiskRefusesIsAFailedCheck)
{
    const QString file = dir.filePath("Bri511.txt");
    const QByteArray older = "HTTP/1.0 200 OK\r\n\r\nNew version Available: 5.2\r\n";
    ASSERT_TRUE(WriteFileAtomic(file, older));
    DISK_FAULT_RUN(report, DiskFault::Kind::FileSizeLimit, dir.path(), 20, [&] {
        VersionPeer peer("HTTP/1.0 200 OK\r\n\r\nYou have the current version.\r\n");
        PointAt(peer.Port());
        VersionCheck check;
        check.TimeoutSeconds = 5;
        MsgBoxScript script;
        QVariantMap out;
        out[QStringLiteral("answer")] = int(check.Run());
        out[QStringLiteral("titles")] = script.Calls().isEmpty() ? QString() : script.Calls().last().title;
        return out;
    });
    EXPECT_EQ(report.values[QStringLiteral("answer")].toInt(), int(VersionAnswer::Failed));
    EXPECT_EQ(report.values[QStringLiteral("titles")].toString(), QStringLiteral("File not saved"));
    EXPECT_EQ(*ReadFileBytes(file), older);
}

// The window the check works for closed but not freed yet (its freeing waits until the
// handlers under it have returned), released while still shown, or the program's quit: each
// ends the wait at once, before the late answer, and nothing more is said; an older reply kept
// in the file is not judged. The check runs as the settings window's click handler does, with
// a handler on the stack.
TEST_F(SettingsVersionCheck, TheWaitEndsOnItsWindowsCloseAndOnQuit)
{
    const struct
    {
        const char* what;
        std::function<void(QWidget*)> act;
    } cases[] = {
        {"window closed, not freed", [](QWidget* window) { window->close(); }},
        {"window released while shown", [](QWidget* window) { window->deleteLater(); }},
        {"program quits", [](QWidget*) { MarkProgramQuitting(); }},
    };
    const QString file = dir.filePath("Bri511.txt");
    const QByteArray older = "HTTP/1.0 200 OK\r\n\r\nNew version Available: 5.2\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileAtomic(file, older));
        VersionPeer peer("HTTP/1.0 200 OK\r\n\r\nBrixantello 5.1\r\n", 3000);
        PointAt(peer.Port());
        QPointer<QWidget> window = new QWidget;
        {
            const HandlerScope click;
            window->show();
            VersionCheck check(window);
            QStringList shown;
            check.ShowInfo = [&shown](const QString& text) { shown << text; };
            MsgBoxScript script;
            QTimer::singleShot(200, window.data(), [&] { c.act(window); });
            QElapsedTimer clock;
            clock.start();
            EXPECT_EQ(check.Run(), VersionAnswer::Abandoned);
            EXPECT_LT(clock.elapsed(), 2000);
            EXPECT_TRUE(script.Calls().isEmpty());
            EXPECT_EQ(shown, QStringList{QStringLiteral("Checking Brixantello Updates")});
            ASSERT_FALSE(window.isNull());
        }
        EXPECT_EQ(ReadFileBytes(file), older);
        delete window.data();
        ResetProgramQuitting();
    }
}
