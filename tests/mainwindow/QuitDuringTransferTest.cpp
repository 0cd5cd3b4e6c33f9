// Quitting with Alt+X while an update run is in the middle of a page: the cached page
// stays as it was and the program's loop ends at once, over HTTP and over the raw socket.
#include "MainTestSupport.h"
#include "WaitFor.h"

#include "core/settings/OptionsState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/MainWiring.h"
#include "platform/controls/FlexGrid.h"
#include "platform/events/DoEvents.h"
#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "platform/net/Winsock.h"
#include "update/DownloadState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// The program's own end, taken before any fixture replaces it.
const std::function<void()> RealEndProgram = frmMain::EndProgram();

// Sends the headers and the first part of a long page, then keeps the line open.
class StallingServer : public QObject
{
public:
    StallingServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    // No Content-Length: only the end of the transfer could tell the page is short.
                    s->write("HTTP/1.0 200 OK\r\n\r\n" + QByteArray(6000, 'n'));
                    s->flush();
                    if (OnPartSent)
                        OnPartSent();
                });
        });
    }
    quint16 Port() const { return m_server.serverPort(); }
    std::function<void()> OnPartSent;

private:
    QTcpServer m_server;
};

class QuitDuringTransferTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        ResetProgramQuitting();
        frmMain::EndProgram() = RealEndProgram;
        SetSetting(QStringLiteral("Prompt"), QStringLiteral("0"));
        SetSetting(QStringLiteral("ShutDown"), QStringLiteral("0"));  // quit without the question
        ASSERT_TRUE(CreateCacheFolders());
    }
    void TearDown() override
    {
        OptionsState::Instance().Unload();
        ResetProgramQuitting();
        ResetDownloadState();
        qunsetenv("BRIX_SITES");
        ReloadHostOverride();
        MainTest::TearDown();
    }
};

TEST_F(QuitDuringTransferTest, AltXMidPageKeepsTheCachedPageAndEndsAtOnce)
{
    const struct
    {
        const char *what;
        int box;
        QString page;
    } cases[] = {
        {"HTTP", 50, CachePath(QString::fromLatin1(CacheName::US))},
        {"raw socket", 83, CachePath(SplitCalendarName(0))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (int box = 0; box < 88; ++box)
            SetSetting(QStringLiteral("Update%1").arg(box), box == c.box ? QStringLiteral("1") : QStringLiteral("0"));
        OptionsState::Instance().Unload();  // the run reads the boxes afresh
        QFile old(c.page);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(3000, 'o'));
        old.close();

        StallingServer server;
        qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(server.Port()));
        ReloadHostOverride();
        ResetProgramQuitting();
        frmMain w;
        w.Form_Load();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.FG()->setFocus();
        WAIT_TRUE(w.FG()->hasFocus());
        int parts = 0;
        server.OnPartSent = [&w, &parts] {
            ++parts;
            QTimer::singleShot(50, &w, [&w] { QTest::keyClick(w.FG(), Qt::Key_X, Qt::AltModifier); });
        };
        QTimer::singleShot(0, &w, [&w] { QTest::keyClick(w.FG(), Qt::Key_U, Qt::AltModifier); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        watchdog.start(15000);
        QElapsedTimer clock;
        clock.start();
        const int code = QApplication::exec();
        watchdog.stop();

        EXPECT_EQ(parts, 1);
        EXPECT_EQ(code, 0);
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_TRUE(ProgramQuitting());
        EXPECT_FALSE(w.isVisible());
        QFile page(c.page);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_EQ(page.readAll(), QByteArray(3000, 'o'));
        EXPECT_EQ(w.Winsock1()->State(), 0);
    }
}

} // namespace
