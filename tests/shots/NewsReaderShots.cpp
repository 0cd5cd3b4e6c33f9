// The newsgroup reader with a server's group list, and with a group's headers and an
// article open, against a small news server on 127.0.0.1 that answers the reader's commands
// from a fixed group of six articles.
#include "SettingsSandbox.h"
#include "Shots.h"

#include "messaging/news/GroupList.h"
#include "messaging/news/News.h"
#include "platform/MsgBox.h"
#include "platform/controls/FlexGrid.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest/QTest>

namespace {

// One article of the fake group: its subject and its body lines, stored without their CRLF
// endings.
struct Article
{
    // A subject holding "\r\n " is written into the header as it stands, so it spans two header
    // lines.
    QByteArray subject; // may hold a folded line
    QByteArrayList body;
};

// Answers LIST, GROUP, STAT, NEXT, HEAD and BODY for the group "brix.test", as a server does.
class NewsServer : public QObject
{
public:
    // Listens on the loopback address at a free port that Port reports; each connection gets the
    // 200 greeting and its own buffer of unanswered input.
    NewsServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // The loop takes every connection waiting, not just one per signal.
            while (QTcpSocket* line = m_server.nextPendingConnection()) {
                // Parented to the server, each socket is deleted along with it.
                line->setParent(this);
                // The buffer is shared by the read handler's copies and keeps a partly received
                // command until its CRLF arrives.
                auto pending = std::make_shared<QByteArray>();
                connect(line, &QTcpSocket::readyRead, line, [this, line, pending] {
                    *pending += line->readAll();
                    // Each complete line is answered in the order it came; for example "GROUP
                    // brix.test\r\nHE" answers GROUP and keeps "HE" for the next read.
                    for (qsizetype end; (end = pending->indexOf("\r\n")) >= 0;) {
                        line->write(Answer(pending->left(end)));
                        pending->remove(0, end + 2);
                    }
                });
                line->write("200 news.example ready\r\n");
            }
        });
    }
    quint16 Port() const { return m_server.serverPort(); }

private:
    QByteArray Answer(const QByteArray& command)
    {
        // value() gives an empty word when one is missing, so "STAT" with no number reads as 0 and
        // gets the 423 answer.
        const QByteArrayList words = command.split(' ');
        const QByteArray verb = words.value(0).toUpper();
        if (verb == "LIST") {
            QByteArray list = "215 list follows\r\n";
            // Seven groups, each listed with the same last and first numbers and the flag "y"; a
            // lone "." ends the list.
            for (const char* group : {"alt.invest.ideas", "brix.test", "comp.lang.c++", "misc.invest.stocks",
                                      "misc.invest.funds", "news.answers", "sci.econ"})
                list += QByteArray(group) + " 0000000010 0000000001 y\r\n";
            return list + ".\r\n";
        }
        if (verb == "GROUP")
            return words.value(1) == "brix.test" ? "211 6 1 6 brix.test\r\n" : "411 no such group\r\n";
        if (verb == "STAT")
            return Select(words.value(1).toInt());
        // NEXT from article 6 answers 421; with nothing selected yet (m_current 0) it selects
        // article 1.
        if (verb == "NEXT")
            return m_current < m_articles.size() ? Select(m_current + 1) : QByteArray("421 no next article\r\n");
        // HEAD ignores any number and answers for the current article, so a STAT or NEXT must come
        // before it.
        if (verb == "HEAD")
            return Head();
        if (verb == "BODY")
            return Body(words.value(1).toInt());
        if (verb == "QUIT")
            return "205 bye\r\n";
        return "500 what?\r\n";
    }
    // Numbers outside 1 to 6 leave the current article as it was; a valid one becomes current and
    // is answered with 223 and its id.
    QByteArray Select(int number)
    {
        if (number < 1 || number > m_articles.size())
            return "423 no such article\r\n";
        m_current = number;
        return "223 " + QByteArray::number(number) + " " + Id(number) + "\r\n";
    }
    QByteArray Head() const
    {
        const Article& a = m_articles[m_current - 1];
        // The minute of the Date follows the article number (article 3 gives 10:03:00), and Lines
        // counts the body lines.
        return "221 " + QByteArray::number(m_current) + " " + Id(m_current) + "\r\n" +
               "From: Tester <tester@example.org>\r\nNewsgroups: brix.test\r\nSubject: " + a.subject +
               "\r\nDate: Tue, 14 Jul 2026 10:0" + QByteArray::number(m_current) + ":00 +0000\r\n" +
               "Message-ID: " + Id(m_current) + "\r\nLines: " + QByteArray::number(a.body.size()) + "\r\n.\r\n";
    }
    QByteArray Body(int number) const
    {
        if (number < 1 || number > m_articles.size())
            return "423 no such article\r\n";
        QByteArray text = "222 " + QByteArray::number(number) + " " + Id(number) + "\r\n";
        for (const QByteArray& line : m_articles[number - 1].body)
            text += (line.startsWith('.') ? "." + line : line) + "\r\n";
        return text + ".\r\n";
    }
    static QByteArray Id(int number) { return "<" + QByteArray::number(number) + "@news.example>"; }

    QTcpServer m_server;
    // The articles cover dot lines in a body, a subject 300 characters longer than usual, and a
    // folded subject.
    const QList<Article> m_articles = {
        {"Plain first", {"Hello from the first article.", "Second line."}},
        {"A dot line inside", {"before", ".", "..starts with two dots", "after"}},
        {"Long subject " + QByteArray(300, 'x'), {"long subject body"}},
        {"Folded\r\n second part", {"folded subject body"}},
        {"Fifth", {"fifth body"}},
        {"Sixth and last", {"sixth body"}},
    };
    // 0 means no article has been selected yet.
    int m_current = 0;
};

bool WaitLong(const std::function<bool()>& done)
{
    // Waits up to 30 seconds for the condition.
    return QTest::qWaitFor(done, 30000);
}

} // namespace

using NewsReaderShots = SettingsSandbox;

TEST_F(NewsReaderShots, GroupListThenAGroupAndAnArticle)
{
    // The server is listening before the reader exists, so its port can be given to the client
    // before connecting.
    NewsServer server;
    auto* news = new News;
    news->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(news));
    NewsClient& client = news->Client();
    client.Port = server.Port();
    client.NewsHost = QStringLiteral("127.0.0.1");
    news->cmdConnect_Click();
    // Connected alone is not enough; the reader must also have no reply pending before the next
    // command.
    ASSERT_TRUE(WaitLong([&] { return client.NewsConnected && !client.ReplyDue(); }));

    MsgBoxScript boxes;
    boxes.QueueAnswer(vbYes); // "Load All Groups?"
    news->cmdServerList_Click();
    // NewsState reading "None" marks that the group list has been fully received.
    ASSERT_TRUE(WaitLong([&] { return client.NewsState == QLatin1String("None"); }));
    EXPECT_TRUE(SaveShot(news, QStringLiteral("reader-groups.png")));

    news->List1->SelectIndex(int(news->List1->Names().indexOf(QStringLiteral("brix.test"))));
    news->cmdListGroup_Click();
    // Eight rows: the loop below starts at row 2, so two rows come before the six articles' rows.
    ASSERT_TRUE(WaitLong([&] { return news->FG->Rows() == 8 && !client.ReplyDue(); })) << news->FG->Rows();
    // Makes the row whose subject is "A dot line inside" current, so the click opens the article
    // with dot lines in its body.
    for (int r = 2; r < news->FG->Rows(); ++r)
        if (news->FG->TextMatrix(r, 1) == QLatin1String("A dot line inside"))
            news->FG->setRow(r);
    news->FG_Click();
    ASSERT_TRUE(WaitLong([&] { return client.NewsState == QLatin1String("None"); }));
    EXPECT_TRUE(SaveShot(news, QStringLiteral("reader-brix-test.png")));
    news->cmdDisconnect_Click();
}
