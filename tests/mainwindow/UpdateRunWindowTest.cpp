// An update run started from the main window's keys against a loopback server: the
// window shows its busy state while the run fetches and its idle state afterwards,
// and the quotes land in the set's data file.
#include "WaitFor.h"
#include "MainTestSupport.h"

#include "core/SharedState.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/frmMain.h"
#include "platform/Hosts.h"
#include "platform/controls/FlexGrid.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"

#include <QApplication>
#include <QFile>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Answers every request with one page, noting what the window showed at that moment.
class QuoteServer : public QObject
{
public:
    // Listens on the loopback address at a port the system picks. Each socket from a new
    // connection is answered from its readyRead.
    explicit QuoteServer(QByteArray page) : m_page(std::move(page))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Answer(s); });
        });
    }
    quint16 Port() const { return m_server.serverPort(); }
    // Runs just before the page is written, while the client is still waiting, so it sees the
    // window's state in the middle of the fetch.
    std::function<void()> OnRequest;
    int requests = 0;

private:
    void Answer(QTcpSocket *s)
    {
        // Returns without answering unless the read holds the blank line that ends the request
        // headers.
        if (!s->readAll().contains("\r\n\r\n"))
            return;
        ++requests;
        if (OnRequest)
            OnRequest();
        // An HTTP/1.0 reply with an explicit Content-Length, followed by a disconnect that ends
        // the response.
        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                 QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QByteArray m_page;
};

QByteArray QuotePage()
{
    QFile f(QStringLiteral(BRIX_FIXTURES "/update/quote.html"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class UpdateRunWindowTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        frmMain::EndProgram() = [] {};
        // Of the 88 update boxes, only box 1 is switched on; "Prompt" is set to "0".
        for (int box = 0; box < 88; ++box)
            SetSetting(QStringLiteral("Update%1").arg(box), box == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        SetSetting(QStringLiteral("Prompt"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        // The host override is cleared and reloaded so that later tests use the normal hosts.
        qunsetenv("BRIX_SITES");
        ReloadHostOverride();
        MainTest::TearDown();
    }
};

TEST_F(UpdateRunWindowTest, AltUShowsBusyWhileFetchingAndSavesTheQuotes)
{
    const QByteArray page = QuotePage();
    ASSERT_FALSE(page.isEmpty());
    QuoteServer server(page);
    // BRIX_SITES points the program at the loopback server, and ReloadHostOverride makes it take
    // effect.
    qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(server.Port()));
    ReloadHostOverride();

    FillSet({"ACME"});
    SaveStocks();
    frmMain w;
    w.Form_Load();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList during;
    // Records four things at the moment of each request: side button 0's caption and picture,
    // whether the groups panel is enabled, and the first tray action's text.
    server.OnRequest = [&] {
        during << w.SideButtonCaption(0) << w.SidePictureName(0)
               << (w.Panel(1)->isEnabled() ? QStringLiteral("groups on") : QStringLiteral("groups off"))
               << w.TrayMenu()->actions().first()->text();
    };
    w.FG()->setFocus();
    WAIT_TRUE(w.FG()->hasFocus());
    // Alt+U on the focused grid starts the update run.
    QTest::keyClick(w.FG(), Qt::Key_U, Qt::AltModifier);

    // The test first waits for the quote to arrive, then for button 0 to return to "Update", which
    // marks the end of the run.
    WAIT_EQ(Stocks[0].LastSale, QStringLiteral("12 3/8"));
    WAIT_EQ(w.SideButtonCaption(0), QStringLiteral("Update"));
    ASSERT_GE(server.requests, 1);
    // The first snapshot shows the busy state: "Stop" with picture B4, groups disabled, and "Stop"
    // in the tray.
    EXPECT_EQ(during.mid(0, 4), (QStringList{QStringLiteral("Stop"), QStringLiteral("B4"), QStringLiteral("groups off"),
                                            QStringLiteral("Stop")}));
    EXPECT_EQ(w.SidePictureName(0), QStringLiteral("B1"));
    EXPECT_TRUE(w.Panel(1)->isEnabled());
    EXPECT_EQ(w.TrayMenu()->actions().first()->text(), QStringLiteral("Update"));

    // Clearing the tables and reading them back shows that the quote came from the set's data
    // file, not from memory.
    ResetStockTables();
    ReadStocks();
    EXPECT_EQ(Stocks[0].LastSale, QStringLiteral("12 3/8")) << "the set's data file holds the quote";
}
