// The Groups menu during an update run: whichever way its "Group1" is pressed, the set the run
// fetches for stays the current one, and the run fetches every stock of it.
#include "MainTestSupport.h"
#include "RealBoxes.h"
#include "WaitFor.h"

#include "core/SharedState.h"
#include "mainwindow/frmMain.h"
#include "platform/Hosts.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "update/UpdateRun.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A loopback site answering every request with one page and keeping each request's first
// line; once the first request has come, `duringRun` runs from the event loop, as a user's
// input does.
class PageSite
{
public:
    PageSite()
    {
        const QByteArray body = "<html><hr>Acme builds bridges. It was founded in 1950<hr>" + QByteArray(3000, ' ')
                                + "</html>";
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, body] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, body] {
                    m_request += s->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(m_request.left(m_request.indexOf("\r\n")));
                    m_request.clear();
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                    if (requests.size() == 1 && duringRun)
                        QTimer::singleShot(0, duringRun);
                });
            }
        });
        qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(m_server.serverPort()));
        ReloadHostOverride();
    }
    QStringList requests;
    std::function<void()> duringRun;

private:
    QTcpServer m_server;
    QByteArray m_request;
};

} // namespace

class SetMenuDuringRunTest : public WiredMainTest
{
protected:
    void SetUp() override
    {
        WiredMainTest::SetUp();
        for (int box = 0; box < 88; ++box)
            SetSetting(QStringLiteral("Update%1").arg(box), box == 14 ? QStringLiteral("1") : QStringLiteral("0"));
        CurrentSet = 1;
        FillSet({"ZETA", "YAK"});
        SaveStocks();
        CurrentSet = 0;
        FillSet({"ACME", "BOLT", "COIN"});
        SaveStocks();
    }

    // Starts a run with Alt+U, `press` run once its first page has come, and checks that the
    // run went on with set 0 to its end: every stock of it fetched, none of set 1, the menu's
    // tick and the Groups panel still on set 0.
    void RunAndPress(frmMain *w, const std::function<void()> &press)
    {
        PageSite site;
        site.duringRun = press;
        QTest::keyClick(w->windowHandle(), Qt::Key_U, Qt::AltModifier);
        WAIT_TRUE(!UpdateRunActive() && site.requests.size() >= 1);

        EXPECT_EQ(CurrentSet, 0);
        EXPECT_EQ(site.requests.size(), 3) << site.requests.join(QLatin1Char('\n')).toStdString();
        for (const char *symbol : {"ACME", "BOLT", "COIN"})
            EXPECT_EQ(site.requests.filter(QString::fromLatin1(symbol)).size(), 1) << symbol;
        EXPECT_TRUE(w->SetsMenu()->actions().at(0)->isChecked());
        EXPECT_FALSE(w->SetsMenu()->actions().at(1)->isChecked());
        EXPECT_EQ(Stocks[0].Symbol, QStringLiteral("ACME"));
    }
};

// A screen reader caught "Group1" while the user had the menu open before the run; pressed
// during the run, with the menu closed and the Groups panel disabled, it does nothing.
TEST_F(SetMenuDuringRunTest, AScreenReadersPressOnACaughtGroupsItemDoesNotSwitchTheSet)
{
    frmMain *w = OpenMain();
    QMenu *groups = w->SetsMenu();
    QTest::keyClick(w->windowHandle(), Qt::Key_F2);
    WAIT_TRUE(groups->isVisible());
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(groups);
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface *group1 = menu->child(1);
    ASSERT_NE(group1, nullptr);
    ASSERT_NE(group1->actionInterface(), nullptr);
    QTest::keyClick(groups, Qt::Key_Escape);
    WAIT_TRUE(!groups->isVisible());

    RealBoxes boxes(QList<BoxStep>{});
    RunAndPress(w, [group1] { group1->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); });
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// The Groups key still opens the menu during a run; a click on "Group1" in it is refused with
// a box that says why, and the run goes on with its set.
TEST_F(SetMenuDuringRunTest, AClickOnGroup1DuringARunIsRefusedWithABox)
{
    frmMain *w = OpenMain();
    QMenu *groups = w->SetsMenu();
    RealBoxes boxes({TypeKey(Qt::Key_Return)});
    RunAndPress(w, [w, groups] {
        QTest::keyClick(w->windowHandle(), Qt::Key_F2);
        ASSERT_TRUE(groups->isVisible());
        QTest::mouseClick(groups, Qt::LeftButton, {}, groups->actionGeometry(groups->actions().at(1)).center());
    });
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Update running"));
    EXPECT_EQ(boxes.Boxes()[0].owner, w);
}
