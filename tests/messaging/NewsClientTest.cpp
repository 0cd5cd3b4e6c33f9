// The news client fed with server replies in pieces of every size, and against a peer on
// 127.0.0.1 for silence, a close in the middle of a reply and reconnecting.
#include "messaging/news/GroupList.h"
#include "messaging/news/HeaderRow.h"
#include "messaging/news/NewsClient.h"
#include "platform/files/AnsiText.h"
#include "WaitFor.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <utility>

namespace {

// One record per client, filled by Watch in the order the signals fire, so a test can compare a
// whole run against another run or against a fixed expectation.
struct Seen
{
    QList<QStringList> rows;
    QStringList commands;
    QStringList statuses;
    // Each GroupsArrived list is appended flat, so names from several batches join into one list
    // and the test does not depend on how many batches the client used.
    QStringList groups;
};

// The lambdas capture seen by reference and have no context object, so each connection lasts as
// long as the client does; seen must stay alive while the client can still emit.
void Watch(NewsClient& client, Seen& seen)
{
    QObject::connect(&client, &NewsClient::HeaderRowReady, [&seen](const QStringList& r) { seen.rows << r; });
    QObject::connect(&client, &NewsClient::CommandSent, [&seen](const QString& c) { seen.commands << c; });
    QObject::connect(&client, &NewsClient::StatusText, [&seen](const QString& s) { seen.statuses << s; });
    QObject::connect(&client, &NewsClient::GroupsArrived, [&seen](const QStringList& g) { seen.groups << g; });
}

// Every reply of one group listing, back to back: two articles, then NEXT refused before
// the group's last number.
const QByteArray GroupReplies =
    "211 2 3000 3002 brix.test\r\n"
    "223 3000 <a@x> status\r\n"
    "221 3000 <a@x> head\r\n"
    "Path: x\r\nFrom: Ann <ann@example.org>\r\nNewsgroups: brix.test\r\n"
    "Subject: First\r\n  folded on\r\nNNTP-Posting-Date: Sun, 1 Jan 2026\r\nDate: Mon, 2 Jan 2026\r\nLines: 12\r\n.\r\n"
    "223 3001 <b@x> status\r\n"
    "221 3001 <b@x> head\r\n"
    "Subject: Second\r\nNNTP-Posting-Date: Tue, 3 Jan 2026\r\n..dotted: header\r\n.\r\n"
    "421 no next article\r\n";

// A fresh client for each call, so nothing from an earlier split carries over. The client is
// marked connected by hand and has no socket: commands leave only as CommandSent signals, and
// replies arrive only through Feed. At the end the test expects the state to be left at "STAT"
// after NEXT is refused with 421.
Seen ListGroup(const QList<QByteArray>& pieces)
{
    NewsClient client;
    Seen seen;
    Watch(client, seen);
    client.NewsConnected = true;
    EXPECT_TRUE(client.OpenGroup(QStringLiteral("brix.test")));
    for (const QByteArray& piece : pieces)
        client.Feed(piece);
    EXPECT_EQ(client.NewsState, QStringLiteral("STAT"));
    return seen;
}

} // namespace

// Expected cells, traced: the folded line "  folded on" is joined to "First" with both of its
// blanks kept. "Date:" wins over "NNTP-Posting-Date:". For the second article the date cell stays
// empty even though a posting date is given, "Lines" is missing and becomes "0", and the last cell
// is the article number.
TEST(NewsClient, GroupListingGivesTheSameRowsWhateverThePieces)
{
    const Seen whole = ListGroup({GroupReplies});
    const QList<QStringList> rows = {
        {"", "First  folded on", "Mon, 2 Jan 2026", "Ann <ann@example.org>", "12", "3000"},
        {"", "Second", "", "", "0", "3001"},
    };
    EXPECT_EQ(whole.rows, rows);
    // After GROUP, the walk starts with STAT at the group's first number, 3000. Each article then
    // costs one HEAD and one NEXT. The second NEXT draws 421, and nothing is sent after it.
    EXPECT_EQ(whole.commands, QStringList({"GROUP brix.test", "STAT 3000", "HEAD", "NEXT", "HEAD", "NEXT"}));
    EXPECT_TRUE(whole.statuses.contains(QStringLiteral("Downloading Header Number 3000 to 3002")));

    // Each cut from 1 to size-1 splits the input somewhere new: inside a status line, between CR
    // and LF, or in the dot terminator. Every split must give the same rows and commands as the
    // whole input.
    for (qsizetype cut = 1; cut < GroupReplies.size(); ++cut) {
        const Seen split = ListGroup({GroupReplies.left(cut), GroupReplies.mid(cut)});
        ASSERT_EQ(split.rows, rows) << "cut at " << cut;
        ASSERT_EQ(split.commands, whole.commands) << "cut at " << cut;
    }
    // One byte per Feed, so a line never arrives whole.
    QList<QByteArray> bytes;
    for (char c : GroupReplies)
        bytes << QByteArray(1, c);
    EXPECT_EQ(ListGroup(bytes).rows, rows);
}

TEST(NewsClient, HeaderRowFieldRules)
{
    struct Case
    {
        const char* name;
        QString header;
        QStringList cells;
    };
    // Every case shares this status line, so 7 is the last cell wherever a row is made.
    const QString s = QStringLiteral("221 7 <m@x>\r\n");
    // Labels count only at a line's start and with this exact case. The first Subject wins. Lines
    // values of 40000 or "many" both give "0". The article number takes digits up to the first
    // non-digit, so "12<x>" gives 12. Markup is neither escaped nor unescaped.
    const Case cases[] = {
        {"full", s + "Subject: Hi\r\nDate: D\r\nFrom: F\r\nLines: 5\r\n", {"", "Hi", "D", "F", "5", "7"}},
        {"no subject: no row", s + "Date: D\r\nFrom: F\r\n", {}},
        {"labels only at a line's start", s + "X-Subject: no\r\nSubject: yes\r\nNNTP-Posting-Date: P\r\nX-From: G\r\n",
         {"", "yes", "", "", "0", "7"}},
        {"letter case counts", s + "subject: low\r\nSubject: Up\r\nDATE: d\r\n", {"", "Up", "", "", "0", "7"}},
        {"lines above 16 bits", s + "Subject: a\r\nLines: 40000\r\n", {"", "a", "", "", "0", "7"}},
        {"lines not a number", s + "Subject: a\r\nLines: many\r\n", {"", "a", "", "", "0", "7"}},
        {"first of two", s + "Subject: one\r\nSubject: two\r\n", {"", "one", "", "", "0", "7"}},
        {"article number digits only", "221 12<x> y\r\nSubject: a\r\n", {"", "a", "", "", "0", "12"}},
        {"hostile markup stays text", s + "Subject: <b>bold</b> &amp;\r\n", {"", "<b>bold</b> &amp;", "", "", "0", "7"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderRowCells(c.header), c.cells) << c.name;
}

TEST(NewsClient, GroupListIsReadByLines)
{
    // The trailing "misc.after" follows the terminating dot and must not become a group.
    // "..dotted" is unstuffed to ".dotted", and the name with byte 0x01 is refused, which gives
    // the count of 1 told after "List Download".
    const QByteArray reply = "215 list follows\r\nalt.one 5 1 y\r\n..dotted 1 1 y\r\nbad\x01name 1 1 y\r\n"
                             "comp.two 9 2 m\r\n.\r\nmisc.after 1 1 y\r\n";
    // Cut runs from 0 through size inclusive, so an empty first or an empty second Feed is tried
    // too.
    for (qsizetype cut = 0; cut <= reply.size(); ++cut) {
        NewsClient client;
        Seen seen;
        Watch(client, seen);
        QSignalSpy finished(&client, &NewsClient::ListFinished);
        client.NewsConnected = true;
        ASSERT_TRUE(client.ServerList());
        client.Feed(reply.left(cut));
        client.Feed(reply.mid(cut));
        ASSERT_EQ(seen.groups, QStringList({"alt.one", ".dotted", "comp.two"})) << "cut at " << cut;
        ASSERT_EQ(client.NewsState, QStringLiteral("None"));
        ASSERT_EQ(finished.count(), 1);
        // The refused name is told after the end of the list.
        ASSERT_EQ(seen.statuses.mid(seen.statuses.size() - 2),
                  QStringList({"List Download", "1 names too long or with blanks or control characters left out"}));
    }
}

TEST(NewsClient, RefusedListGoesBackToNone)
{
    NewsClient client;
    Seen seen;
    Watch(client, seen);
    client.NewsConnected = true;
    client.ServerList();
    // The group line after the 502 is fed in the same call and must not be taken, because the
    // refusal already ended the list.
    client.Feed("502 no permission\r\nalt.x 1 1 y\r\n");
    EXPECT_EQ(client.NewsState, QStringLiteral("None"));
    EXPECT_TRUE(seen.groups.isEmpty());
    EXPECT_EQ(seen.statuses.last(), QStringLiteral("The server refused the group list: 502 no permission"));
    EXPECT_FALSE(client.ReplyDue());
}

// These are five names the test expects OpenGroup to refuse: one with a blank, one with an
// embedded CRLF and QUIT, one with a tab, the empty name, and one a character over
// MaxGroupNameChars.
TEST(NewsClient, NoLineBreakOrControlCharacterReachesACommand)
{
    NewsClient client;
    Seen seen;
    Watch(client, seen);
    client.NewsConnected = true;
    // Nor a name too long to go back in a GROUP command of 512 octets.
    for (const QString& name : {QStringLiteral("a b"), QStringLiteral("a\r\nQUIT"), QStringLiteral("x\ty"), QString(),
                                QString(NewsClient::MaxGroupNameChars + 1, QChar('n'))})
        EXPECT_FALSE(client.OpenGroup(name));
    // Neither article argument, the one carrying CRLF and the message-id form, may send a command.
    client.ReadArticle(QStringLiteral("12\r\nQUIT"));
    client.ReadArticle(QStringLiteral("<id@x>"));
    EXPECT_TRUE(seen.commands.isEmpty());
    EXPECT_EQ(seen.statuses.first(), NewsClient::InvalidGroupNameText());

    // A group reply carrying a control character inside its first number.
    client.OpenGroup(QStringLiteral("g"));
    // The literal is split in two so that the hex escape stops at 0b; otherwise \x0b2 would be
    // read as one escape. The client must answer this reply with no STAT.
    client.Feed("211 3 1\x0b" "2 9 g\r\n");
    EXPECT_EQ(seen.commands, QStringList({"GROUP g"}));
}

TEST(NewsClient, BodyShowsTheReplyAsReceivedAndEndsAtItsDot)
{
    NewsClient client;
    QSignalSpy changed(&client, &NewsClient::BodyChanged);
    // No NewsConnected is set here, yet the test expects the state to become BODY.
    client.ReadArticle(QStringLiteral("3000"));
    EXPECT_EQ(client.NewsState, QStringLiteral("BODY"));
    // The body keeps the reply exactly as it came: the status line, "..dot" still stuffed, and the
    // terminator. The 200 line after the dot is not appended, and one Feed gives exactly one
    // BodyChanged.
    client.Feed("222 3000 <a@x>\r\nline one\r\n..dot\r\n.\r\n200 late greeting\r\n");
    EXPECT_EQ(client.BodyText(), QStringLiteral("222 3000 <a@x>\r\nline one\r\n..dot\r\n.\r\n"));
    EXPECT_EQ(client.NewsState, QStringLiteral("None"));
    EXPECT_EQ(changed.count(), 1);

    client.ReadArticle(QStringLiteral("9"));
    // A single-line error reply replaces the earlier body and also ends in "None".
    client.Feed("423 no such article\r\n");
    EXPECT_EQ(client.BodyText(), QStringLiteral("423 no such article\r\n"));
    EXPECT_EQ(client.NewsState, QStringLiteral("None"));
}

TEST(NewsClient, CapsHoldForLinesHeadersAndBodies)
{
    NewsClient client;
    client.NewsConnected = true;
    client.OpenGroup(QStringLiteral("g"));
    // At twice MaxLineBytes, the Subject line and the later body line both pass the line cap.
    const QByteArray longLine(NntpLineReader::MaxLineBytes * 2, 'x');
    client.Feed("211 1 1 2 g\r\n223 1\r\n221 1 <i>\r\nSubject: " + longLine + "\r\n");
    // Forty filler lines of about 4000 bytes, roughly 160 KB in all, push the header past
    // MaxHeaderChars before it ends.
    for (int i = 0; i < 40; ++i)
        client.Feed("X-Filler: " + QByteArray(4000, 'y') + "\r\n");
    EXPECT_LE(client.HeaderText.size(), NewsClient::MaxHeaderChars);
    // The spy is attached only now, so a count of 1 means exactly one status at the cut header's
    // end.
    QSignalSpy told(&client, &NewsClient::StatusText);
    client.Feed(".\r\n");
    EXPECT_EQ(client.NewsState, QStringLiteral("STAT"));
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("1 headers longer than 64 KiB shown cut"));
    // The walk's end says it again, last.
    client.Feed("223 2\r\n221 2 <j>\r\nSubject: s\r\n.\r\n");
    EXPECT_EQ(told.last().at(0).toString(),
              QStringLiteral("Headers listed up to article 2, the group's last; 1 headers longer than 64 KiB shown cut"));

    // A body line longer than the line cap is shown cut, and says so.
    client.ReadArticle(QStringLiteral("2"));
    client.Feed("222 2\r\n" + longLine + "\r\nafter\r\n.\r\n");
    EXPECT_TRUE(client.BodyText().endsWith(
        QStringLiteral("[The rest of this line is longer than 64 KiB and is not shown.]\r\nafter\r\n.\r\n")));

    client.ReadArticle(QStringLiteral("1"));
    client.Feed("222 1\r\n");
    // Each block is 1002 bytes. 1100 blocks make 1,102,200 bytes per Feed, and five Feeds make
    // 5,511,000 bytes, past 4 MiB (4,194,304). The body must stay within MaxBodyChars plus 200
    // characters of room for the note.
    const QByteArray block = QByteArray(1000, 'b') + "\r\n";
    QByteArray many;
    for (int i = 0; i < 1100; ++i)
        many += block;
    for (int i = 0; i < 5; ++i)
        client.Feed(many);
    client.Feed(".\r\n");
    EXPECT_LE(client.BodyText().size(), NewsClient::MaxBodyChars + 200);
    EXPECT_TRUE(client.BodyText().contains(QStringLiteral("longer than 4 MiB")));
    EXPECT_EQ(client.NewsState, QStringLiteral("None"));
}

namespace {

// One connection on 127.0.0.1 that sends what the test tells it and records what it gets.
class Peer : public QObject
{
public:
    // listen is given no port, so the system picks a free one; ConnectTo reads it back from
    // serverPort. On each new connection the greeting is written at once, as a news server's would
    // be.
    Peer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            line = server.nextPendingConnection();
            connect(line, &QTcpSocket::readyRead, this, [this] { received += line->readAll(); });
            line->write("200 test server ready\r\n");
        });
    }
    // flush pushes the bytes out now instead of waiting for the event loop to write them.
    void Send(const QByteArray& bytes)
    {
        line->write(bytes);
        line->flush();
    }
    QTcpServer server;
    QTcpSocket* line = nullptr;
    QByteArray received;
};

// Connect is expected to return Connecting without blocking. The waits then let both ends see the
// connection, and finally the greeting be consumed.
void ConnectTo(NewsClient& client, Peer& peer)
{
    client.NewsHost = QStringLiteral("127.0.0.1");
    client.Port = peer.server.serverPort();
    EXPECT_EQ(client.Connect(), NewsClient::ConnectOutcome::Connecting);
    WAIT_TRUE(client.NewsConnected && peer.line);
    WAIT_TRUE(!client.ReplyDue());   // the greeting is in
}

} // namespace

TEST(NewsClient, SilenceWhileAReplyIsDueDisconnects)
{
    Peer peer;
    NewsClient client;
    // A 150 ms idle limit makes the silence trip quickly; the peer never answers the LIST.
    client.IdleTimeoutMs = 150;
    Seen seen;
    Watch(client, seen);
    QSignalSpy offered(&client, &NewsClient::ConnectOffered);
    ConnectTo(client, peer);
    client.ServerList();
    WAIT_TRUE(!client.NewsConnected);
    EXPECT_TRUE(seen.statuses.last().startsWith(QStringLiteral("No reply from 127.0.0.1")));
    EXPECT_EQ(offered.last().at(0).toBool(), true);
    // The client is expected to close its own socket and to offer Connect again.
    EXPECT_EQ(client.Socket().State(), Winsock::sckClosed);
}

TEST(NewsClient, CloseInTheMiddleOfAReplyOffersConnectAgainAndReconnectingStartsClean)
{
    Peer peer;
    NewsClient client;
    Seen seen;
    Watch(client, seen);
    QSignalSpy offered(&client, &NewsClient::ConnectOffered);
    ConnectTo(client, peer);
    client.ReadArticle(QStringLiteral("5"));
    WAIT_TRUE(peer.received.contains("BODY 5\r\n"));
    // Only part of the body is sent, with no terminator, and the connection is then closed from
    // the peer's side.
    peer.Send("222 5 <x>\r\nhalf a bo");
    WAIT_TRUE(client.BodyText().contains(QStringLiteral("222 5")));
    peer.line->disconnectFromHost();
    WAIT_TRUE(!client.NewsConnected);
    EXPECT_EQ(seen.statuses.last(), QStringLiteral("Disconnected From 127.0.0.1"));
    EXPECT_EQ(offered.last().at(0).toBool(), true);

    // The next connection's greeting goes to nobody, not into the message pane.
    const QString before = client.BodyText();
    // Cleared so that ConnectTo waits for the new connection, and not for the pointer left over
    // from the closed one.
    peer.line = nullptr;
    ConnectTo(client, peer);
    EXPECT_EQ(client.BodyText(), before);
    EXPECT_EQ(client.NewsState, QStringLiteral("None"));

    client.Disconnect();
    // Disconnect must send QUIT before the client counts as disconnected.
    WAIT_TRUE(peer.received.endsWith("QUIT\r\n"));
    EXPECT_FALSE(client.NewsConnected);
}

TEST(NewsClient, HeaderWalkEndsAtTheGroupsLastArticleOrAtTheCap)
{
    struct Case
    {
        const char* name;
        const char* groupReply;
        bool advancing;    // NEXT moves on by one; else the server names article 7 forever
        int rows;
        QString status;
    } const cases[] = {
        {"last number", "211 5 1 5 g", true, 5, QStringLiteral("Headers listed up to article 5, the group's last")},
        {"never advancing", "211 5 1 999999999 g", false, NewsClient::MaxHeaderRows,
         QStringLiteral("The header list stops after %1 articles; the rest of the group is left out")
             .arg(NewsClient::MaxHeaderRows)},
        {"no last number", "211 5 1 many g", true, NewsClient::MaxHeaderRows,
         QStringLiteral("The header list stops after %1 articles; the rest of the group is left out")
             .arg(NewsClient::MaxHeaderRows)},
    };
    for (const Case& c : cases) {
        NewsClient client;
        Seen seen;
        Watch(client, seen);
        QStringList due;
        QObject::connect(&client, &NewsClient::CommandSent, [&due](const QString& line) { due << line; });
        client.NewsConnected = true;
        client.OpenGroup(QStringLiteral("g"));
        int article = 0;
        // A server that answers every command, NEXT included, for as long as it is asked.
        while (!due.isEmpty()) {
            const QString command = due.takeFirst();
            if (command.startsWith(QStringLiteral("GROUP")))
                client.Feed(QByteArray(c.groupReply) + "\r\n");
            else if (command.startsWith(QStringLiteral("STAT")) || command == QLatin1String("NEXT"))
                client.Feed("223 " + QByteArray::number(c.advancing ? ++article : 7) + " <a@x>\r\n");
            else if (command == QLatin1String("HEAD"))
                client.Feed("221 " + QByteArray::number(article) + " <a@x>\r\nSubject: s\r\n.\r\n");
        }
        EXPECT_EQ(seen.rows.size(), c.rows) << c.name;
        EXPECT_EQ(seen.statuses.last(), c.status) << c.name;
        EXPECT_EQ(client.NewsState, QStringLiteral("None")) << c.name;
    }
}

TEST(NewsClient, GroupListKeepsOnlyNamesThatCanBeOpenedAndCapsTheirCharacters)
{
    NewsClient client;
    Seen seen;
    Watch(client, seen);
    client.NewsConnected = true;
    ASSERT_TRUE(client.ServerList());
    // Two refused lines come first: a name one character too long, and a line longer than the line
    // cap. These are the "2 names" in the final status.
    client.Feed("215 list follows\r\n" + QByteArray(NewsClient::MaxGroupNameChars + 1, 'L') + " 1 1 y\r\n"
                + QByteArray(NntpLineReader::MaxLineBytes + 10, 'C') + " 1 1 y\r\n");
    // Names of the longest kind, until their characters pass the cap.
    const QByteArray line = QByteArray(NewsClient::MaxGroupNameChars, 'n') + " 1 1 y\r\n";
    // The number of longest-kind names whose characters fit in GroupList::MaxNameChars. The 50
    // extra names pass the cap; the status reports them through FullText, and they are not added
    // to the refused count.
    const qsizetype fitting = GroupList::MaxNameChars / NewsClient::MaxGroupNameChars;
    QByteArray piece;
    for (qsizetype i = 0; i < fitting + 50; ++i) {
        piece += line;
        if (piece.size() > 256 * 1024)
            client.Feed(std::exchange(piece, {}));
    }
    client.Feed(piece + ".\r\n");
    EXPECT_EQ(seen.groups.size(), fitting);
    // The end of the list is said first, what was left out after it.
    ASSERT_GE(seen.statuses.size(), 2);
    EXPECT_EQ(seen.statuses.at(seen.statuses.size() - 2), QStringLiteral("List Download"));
    EXPECT_EQ(seen.statuses.last(),
              QStringLiteral("2 names too long or with blanks or control characters left out; ") + GroupList::FullText());
}

TEST(NewsClient, GroupListNamesAreJudgedAlikeWhateverThePieces)
{
    const QByteArray longest(NewsClient::MaxGroupNameChars, 'm');
    // Three refused names: the 60 KiB name, the cut line, and the stuffed name that is one too
    // long once unstuffed. A line with no fields is still taken, and "..longest minus one"
    // unstuffs to exactly the maximum. The 0xE9 and 0x80 bytes decode as windows-1252, and ".."
    // alone becomes ".".
    const QByteArray list = "215 list follows\r\n"
                            "alt.first 1 1 y\r\n"
                            + QByteArray(60 * 1024, 'n') + " 1 1 y\r\n"                       // name too long
                            + QByteArray(NntpLineReader::MaxLineBytes + 10, 'c') + " 1 1 y\r\n"  // line cut
                            + longest + "\r\n"                                                   // no fields
                            + ".." + longest + " 1 1 y\r\n"                                      // stuffed, too long
                            + ".." + longest.left(NewsClient::MaxGroupNameChars - 1) + " 1 1 y\r\n"
                            + "caf\xe9.\x80uro 1 1 y\r\n"
                            + "..\r\n"
                            + "alt.last 1 1 y\r\n.\r\n";
    const QStringList names = {QStringLiteral("alt.first"), QString::fromLatin1(longest),
                               QStringLiteral(".") + QString::fromLatin1(longest.left(NewsClient::MaxGroupNameChars - 1)),
                               QStringLiteral("caf\u00e9.\u20acuro"), QStringLiteral("."), QStringLiteral("alt.last")};
    // Piece sizes from single bytes, through a small odd size and one smaller and one larger than
    // most lines, up to the whole list in one Feed.
    for (qsizetype size : {qsizetype(1), qsizetype(7), qsizetype(4096), qsizetype(256 * 1024), list.size()}) {
        NewsClient client;
        Seen seen;
        Watch(client, seen);
        client.NewsConnected = true;
        ASSERT_TRUE(client.ServerList());
        for (qsizetype at = 0; at < list.size(); at += size)
            client.Feed(list.mid(at, size));
        EXPECT_EQ(seen.groups, names) << "pieces of " << size;
        EXPECT_EQ(client.NewsState, QStringLiteral("None")) << "pieces of " << size;
        ASSERT_FALSE(seen.statuses.isEmpty());
        EXPECT_EQ(seen.statuses.last(), QStringLiteral("3 names too long or with blanks or control characters left out"))
            << "pieces of " << size;
    }
}

// A name from the server is judged on its bytes before any decoding: it is taken exactly when
// the text it decodes to is a name the reader takes.
TEST(NewsClient, GroupListTakesANameExactlyWhenTheReaderWould)
{
    NewsClient client;
    Seen seen;
    Watch(client, seen);
    client.NewsConnected = true;
    ASSERT_TRUE(client.ServerList());
    QByteArray list = "215 list follows\r\n";
    QStringList taken;
    // Every byte value is tried in the middle of a three-letter name, except LF and blank, which
    // would end the line or the name themselves.
    for (int b = 0; b < 256; ++b) {
        if (b == '\n' || b == ' ')
            continue; // the line's end, and the blank before its fields
        const QByteArray name = "a" + QByteArray(1, char(b)) + "z";
        list += name + " 1 1 y\r\n";
        // The expectation comes from the reader's own rule applied to the decoded text, so the
        // list must take exactly the names that ValidGroupName accepts, in order.
        if (NewsClient::ValidGroupName(DecodeAnsi(name)))
            taken << DecodeAnsi(name);
    }
    client.Feed(list + ".\r\n");
    EXPECT_EQ(seen.groups, taken);
}
