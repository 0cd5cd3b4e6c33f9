// The reader against a real news server that real_nntp_test.sh starts on 127.0.0.1 and
// names in BRIX_REAL_NNTP_PORT; skipped when the variable is not set.
#include "SettingsSandbox.h"
#include "core/settings/LinkLabel.h"
#include "messaging/news/GroupList.h"
#include "messaging/news/News.h"
#include "platform/MsgBox.h"
#include "platform/controls/FlexGrid.h"

#include <QtTest/QTest>

using RealNntp = SettingsSandbox;

namespace {

// Drives the news window against a real local news server through one whole session: connect,
// download the group list, save it to Server.lst and read it back, list one group's headers, fetch
// one article body, then disconnect. Each step is started by calling a button handler and then
// waiting, with WaitLong, until the client's state shows the reply has been handled. WaitLong
// keeps running the event loop while it polls its condition, and gives up after 60 seconds. The
// port and the number of groups the server offers come from environment variables that the
// starting script sets.
bool WaitLong(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 60000);
}

} // namespace

TEST_F(RealNntp, ListsGroupsHeadersAndABodyThenQuits)
{
    const int port = qEnvironmentVariableIntValue("BRIX_REAL_NNTP_PORT");
    if (port <= 0)
        GTEST_SKIP() << "no local news server";
    // An unset or non-numeric variable reads as 0, so without it the count check below expects an
    // empty list.
    const int groups = qEnvironmentVariableIntValue("BRIX_REAL_NNTP_GROUPS");
    auto* news = new News;
    news->show();
    NewsClient& client = news->Client();
    client.Port = port;
    client.NewsHost = QStringLiteral("127.0.0.1");
    news->cmdConnect_Click();
    // Connected alone is not enough: the greeting's reply must also have been read, or the next
    // command would go out while a reply is still due; a failure prints the status line.
    ASSERT_TRUE(WaitLong([&] { return client.NewsConnected && !client.ReplyDue(); })) << news->StatusText().toStdString();
    EXPECT_EQ(news->StatusText(), QStringLiteral("Connected to 127.0.0.1"));

    MsgBoxScript script;
    // A Yes answer is queued, so a message box raised during the list download is answered without
    // a person.
    script.QueueAnswer(vbYes);
    news->cmdServerList_Click();
    // The names that came last are sorted into the list after the reply's end.
    ASSERT_TRUE(WaitLong([&] { return client.NewsState == QLatin1String("None") && !news->List1->Sorting(); }));
    EXPECT_EQ(news->StatusText(), QStringLiteral("List Download"));
    // Every group the server offers must be in the list, with none dropped or doubled.
    EXPECT_EQ(news->List1->Count(), groups);

    // Server.lst round trip; the file is read in turns of the event loop.
    const QStringList fetched = news->List1->Names();
    news->cmdSave_Click();
    // The list is emptied first, so the comparison below can only pass if the names really came
    // back from the file.
    news->List1->Clear();
    news->cmdLocal_Click();
    ASSERT_TRUE(WaitLong([&] { return news->StatusText().startsWith(QStringLiteral("Finished getting list")); }));
    EXPECT_EQ(news->List1->Names(), fetched);

    news->List1->SelectIndex(int(fetched.indexOf(QStringLiteral("brix.test"))));
    news->cmdListGroup_Click();
    // The grid has 8 rows when the six articles are in, because the data starts at row 2; ReplyDue
    // must also be clear so no header reply is still arriving.
    ASSERT_TRUE(WaitLong([&] { return news->FG->Rows() == 8 && !client.ReplyDue(); })) << news->FG->Rows();
    QStringList subjects;
    int dotRow = -1;
    for (int r = 2; r < news->FG->Rows(); ++r) {
        subjects << news->FG->TextMatrix(r, 1);
        if (news->FG->TextMatrix(r, 1) == QLatin1String("A dot line inside"))
            dotRow = r;
        EXPECT_EQ(news->FG->TextMatrix(r, 3), QStringLiteral("Tester <tester@example.org>"));
        EXPECT_FALSE(news->FG->TextMatrix(r, 2).isEmpty());
        EXPECT_FALSE(news->FG->TextMatrix(r, 5).isEmpty());
    }
    // These cover a plain subject, one over 300 characters, and a folded header whose two parts
    // must arrive joined as one subject.
    EXPECT_EQ(subjects, QStringList({"Plain first", "A dot line inside", "Long subject " + QString(300, QChar('x')),
                                     "Folded second part", "Fifth", "Sixth and last"}));

    ASSERT_GE(dotRow, 2);
    news->FG->setRow(dotRow);
    news->FG_Click();
    ASSERT_TRUE(WaitLong([&] { return client.NewsState == QLatin1String("None"); }));
    // BodyText keeps the server's raw reply: the 222 status line, the doubled leading dots of
    // stuffed lines, and the lone "." that ends the reply.
    EXPECT_TRUE(client.BodyText().startsWith(QStringLiteral("222 ")));
    EXPECT_TRUE(client.BodyText().endsWith(QStringLiteral("\r\nbefore\r\n..\r\n...starts with two dots\r\nafter\r\n.\r\n")))
        << client.BodyText().toStdString();

    news->cmdDisconnect_Click();
    // Disconnect is checked at once, without waiting, so closing must finish inside
    // cmdDisconnect_Click.
    EXPECT_FALSE(client.NewsConnected);
    EXPECT_EQ(client.Socket().State(), Winsock::sckClosed);
    EXPECT_TRUE(news->cmdConnect->isEnabled());
}
