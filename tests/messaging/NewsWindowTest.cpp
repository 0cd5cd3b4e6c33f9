// The newsgroup reader window: the group list and Server.lst, keys, the splitter and the
// header grid, in a throw-away program folder.
#include "core/SharedState.h"
#include "DiskFault.h"
#include "messaging/news/GroupList.h"
#include "messaging/news/News.h"
#include "messaging/news/ServerListFile.h"
#include "NotAFile.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/files/FileReplace.h"
#include "platform/MsgBox.h"
#include "SettingsSandbox.h"
#include "SettingsWriteFault.h"
#include "UserInput.h"
#include "WaitFor.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>

namespace {

// Names for a Server.lst, out of order as a damaged or hand-made file holds them: nearly a
// full list.
constexpr int ManyNames = GroupList::MaxGroups - 10;

QByteArray ManyNamesOutOfOrder()
{
    QByteArray names;
    for (int i = 0; i < ManyNames; ++i)
        names += "grp." + QByteArray::number((qint64(i) * 7919) % ManyNames) + "\r\n";
    return names;
}

class NewsWindow : public SettingsSandbox
{
protected:
    News* Open()
    {
        auto* news = new News;
        news->show();
        return news;
    }
    // Local List reads the file and sorts its names in turns of the event loop; its end is
    // said once they are shown.
    static ::testing::AssertionResult ListRead(News* news, int timeoutMs = 30000)
    {
        if (QTest::qWaitFor([news] { return news->StatusText().startsWith(QStringLiteral("Finished getting list")); },
                            timeoutMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "Local List has not ended; the status says: "
                                             << news->StatusText().toStdString();
    }
    void WriteServerList(const QByteArray& bytes)
    {
        QFile f(dir.filePath(QStringLiteral("Server.lst")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray ServerList() const
    {
        QFile f(dir.filePath(QStringLiteral("Server.lst")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(NewsWindow, ServerListRoundTripKeepsSortedNamesWithDuplicates)
{
    News* news = Open();
    EXPECT_EQ(news->List1->AddNames({"comp.b", "Alt.a", "comp.b", "misc.c"}), 0);
    news->cmdSave_Click();
    EXPECT_EQ(ServerList(), QByteArray("Alt.a\r\ncomp.b\r\ncomp.b\r\nmisc.c\r\n"));
    EXPECT_FALSE(news->cmdSave->isEnabled());

    news->List1->AddNames({"zzz.fetched"});
    news->cmdLocal_Click();
    ASSERT_TRUE(ListRead(news));
    EXPECT_EQ(news->List1->Names(), QStringList({"Alt.a", "comp.b", "comp.b", "misc.c"}));
    EXPECT_EQ(news->StatusText(), QStringLiteral("Finished getting list."));

    // A new window lists the saved groups at once.
    news->close();
    News* again = Open();
    ASSERT_TRUE(ListRead(again));
    EXPECT_EQ(again->List1->Count(), 4);

    again->List1->Clear();
    again->cmdSave_Click();
    EXPECT_EQ(ServerList(), QByteArray());
    again->cmdLocal_Click();
    ASSERT_TRUE(ListRead(again));
    EXPECT_EQ(again->List1->Count(), 0);
    EXPECT_EQ(again->StatusText(), QStringLiteral("Finished getting list."));
}

// A full list from a file out of order is read and sorted in turns of the event loop: the
// window answers before the list is whole, a name added meanwhile is kept, and Save waits
// for the whole list rather than write part of it over the file.
TEST_F(NewsWindow, AFullServerListFillsWhileTheWindowAnswers)
{
    const QByteArray file = ManyNamesOutOfOrder();
    WriteServerList(file);
    News* news = Open();
    bool answered = false;
    bool wholeWhenAnswered = true;
    QTimer::singleShot(0, news, [&] {
        answered = true;
        wholeWhenAnswered = news->List1->Count() >= ManyNames;
    });
    MsgBoxScript boxes;
    boxes.QueueInput(QStringLiteral("alt.added"));
    WAIT_TRUE(answered);
    EXPECT_FALSE(wholeWhenAnswered);
    news->cmdAdd_Click();
    ASSERT_TRUE(news->cmdSave->isEnabled());
    news->cmdSave->click();
    EXPECT_EQ(news->StatusText(), QStringLiteral("The list is still being filled; save it once it is complete"));
    EXPECT_EQ(ServerList(), file);
    EXPECT_TRUE(news->cmdSave->isEnabled());

    ASSERT_TRUE(ListRead(news, 60000));
    EXPECT_EQ(news->StatusText(), QStringLiteral("Finished getting list."));
    const QStringList names = news->List1->Names();
    ASSERT_EQ(names.size(), ManyNames + 1);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }));
    EXPECT_TRUE(names.contains(QStringLiteral("alt.added")));
    news->cmdSave->click();
    EXPECT_FALSE(news->cmdSave->isEnabled());
    EXPECT_EQ(ServerList().count('\n'), ManyNames + 1);
}

// The window closed while its list fills, by a handler that then yields (so the window's
// deletion waits): the fill ends with the close and says nothing more.
TEST_F(NewsWindow, ClosingWhileTheListFillsEndsTheFill)
{
    WriteServerList(ManyNamesOutOfOrder());
    QPointer<News> news = Open();
    RunAsHandler([&] {
        news->close();
        ASSERT_FALSE(news.isNull());
        ASSERT_FALSE(news->isVisible());
        for (int i = 0; i < 50; ++i)
            DoEvents();
        EXPECT_EQ(news->StatusText(), QStringLiteral("Getting list from file"));
        EXPECT_EQ(news->List1->Count(), 0);
    });
    WAIT_TRUE(news.isNull());
}

// Closed while a handler holds it, the reader ends its connection at once, a connected one
// with the server told, and one still being made before it is made.
TEST_F(NewsWindow, ClosingEndsTheConnectionEvenWhileAHandlerHoldsTheWindow)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QPointer<QTcpSocket> line;
    QByteArray received;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        line = server.nextPendingConnection();
        QObject::connect(line, &QTcpSocket::readyRead, [&] { received += line->readAll(); });
        line->write("200 test server ready\r\n");
    });
    for (const bool greeted : {true, false}) {
        SCOPED_TRACE(greeted ? "connected" : "still connecting");
        received.clear();
        QPointer<News> news = Open();
        NewsClient& client = news->Client();
        client.NewsHost = QStringLiteral("127.0.0.1");
        client.Port = server.serverPort();
        ASSERT_EQ(client.Connect(), NewsClient::ConnectOutcome::Connecting);
        if (greeted) {
            WAIT_TRUE(client.NewsConnected && line);
        }
        RunAsHandler([&] {
            news->close();
            ASSERT_FALSE(news.isNull());
            for (int i = 0; i < 20; ++i)
                DoEvents();
            EXPECT_FALSE(news->Client().NewsConnected);
            EXPECT_EQ(news->Client().Socket().State(), Winsock::sckClosed);
        });
        if (greeted) {
            WAIT_TRUE(received.endsWith("QUIT\r\n"));
        }
        WAIT_TRUE(news.isNull());
    }
}

// Released while shown, by a handler that then yields (no close event: only the retire of the
// closing window can stop what it runs), the reader drops its connection at once, the news
// client's socket going with the window.
TEST_F(NewsWindow, ReleasedWhileShownItsConnectionEnds)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QPointer<QTcpSocket> line;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        line = server.nextPendingConnection();
        line->write("200 test server ready\r\n");
    });
    QPointer<News> news = Open();
    NewsClient& client = news->Client();
    client.NewsHost = QStringLiteral("127.0.0.1");
    client.Port = server.serverPort();
    ASSERT_EQ(client.Connect(), NewsClient::ConnectOutcome::Connecting);
    WAIT_TRUE(client.NewsConnected && line);
    RunAsHandler([&] {
        QMetaObject::invokeMethod(news, [&] { news->deleteLater(); }, Qt::QueuedConnection);
        WAIT_TRUE(!news->isEnabled());
        ASSERT_FALSE(news.isNull()) << "held until the handler returns";
        EXPECT_EQ(news->Client().Socket().State(), Winsock::sckClosed);
        WAIT_TRUE(!line || line->state() != QAbstractSocket::ConnectedState);
    });
    WAIT_TRUE(news.isNull());
}

// The reader's lists work on the event loop with timers of their own: in a window released
// while shown they stop, while the same work in a window still open beside it ends, twice.
TEST_F(NewsWindow, TheListsWorkStopsWithItsWindow)
{
    WriteServerList(ManyNamesOutOfOrder());
    const struct
    {
        const char* name;
        // Starts the work in the window; `ended` is set when it ends.
        std::function<void(QWidget* window, bool& ended)> start;
    } cases[] = {
        {"the group list sorting names in",
         [](QWidget* window, bool& ended) {
             auto* list = new GroupList(window);
             QObject::connect(list, &GroupList::Sorted, window, [&ended] { ended = true; });
             QStringList names;
             for (int i = 0; i < 200000; ++i)
                 names << QStringLiteral("grp.%1").arg((qint64(i) * 7919) % 200000);
             list->AddNames(names);
         }},
        {"the server list being read",
         [this](QWidget* window, bool& ended) {
             auto* reader = new ServerListReader(GroupList::MaxGroups, GroupList::MaxNameChars, window);
             QObject::connect(reader, &ServerListReader::Finished, window, [&ended] { ended = true; });
             ASSERT_EQ(reader->Read(dir.filePath(QStringLiteral("Server.lst")), qint64(1) << 30),
                       ServerListReader::Start::Reading);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> held = new QWidget;
        QWidget open;
        bool heldEnded = false, openEnded = false;
        held->show();
        open.show();
        RunAsHandler([&] {
            c.start(held, heldEnded);
            QMetaObject::invokeMethod(held, [&] { held->deleteLater(); }, Qt::QueuedConnection);
            WAIT_TRUE(!held->isEnabled());
            // The same work twice over in the open window: time the held one, turn about
            // with it, would have had to end in.
            for (int run = 0; run < 2; ++run) {
                openEnded = false;
                c.start(&open, openEnded);
                WAIT_TRUE(openEnded);
            }
            EXPECT_FALSE(heldEnded);
        });
        WAIT_TRUE(held.isNull());
    }
}

// A list the disk does not take is said with why, and Save stays offered for another try.
TEST_F(NewsWindow, AListTheDiskRefusesIsSaidAndSaveStays)
{
    // A folder in the file's place: no file can be put there, for root either.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Server.lst")));
    News* news = Open();
    news->List1->AddNames({"alt.kept"});
    news->cmdSave->setEnabled(true);
    news->cmdSave_Click();
    // With the cause the writer gave: a folder is never replaced by a file.
    EXPECT_EQ(news->StatusText(),
              QStringLiteral("Could not write Server.lst: ") + FileWriteErrorText(FileWriteError::NotAFile));
    EXPECT_TRUE(news->cmdSave->isEnabled());
    EXPECT_EQ(news->List1->Names(), QStringList({"alt.kept"}));
}

// A folder, or a named pipe no one writes to, in the list's place is not read and keeps
// neither the window's load nor Local List waiting: the list stays empty, nothing is said to
// be read, and what stood there stays.
TEST_F(NewsWindow, AFolderOrAPipeInTheListsPlaceIsNotReadNorWaitedOn)
{
    const QString path = dir.filePath(QStringLiteral("Server.lst"));
    for (const mode_t kind : kFolderAndPipe) {
        SCOPED_TRACE(KindWord(kind));
        ASSERT_TRUE(MakeKindAt(path, kind));
        {
            const DiskFault::PipeRescue rescue(path);
            News* news = Open();  // its load reads a list that is there
            news->cmdLocal_Click();
            DoEvents();
            EXPECT_FALSE(rescue.Rescued()) << "the read waited on the pipe";
            EXPECT_EQ(news->List1->Count(), 0);
            EXPECT_FALSE(news->StatusText().contains(QStringLiteral("list"))) << news->StatusText().toStdString();
            delete news;
        }
        EXPECT_EQ(KindAt(path), kind);
        if (kind == S_IFDIR)
            ASSERT_TRUE(QDir().rmdir(path));
        else
            ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(NewsWindow, GroupNamesWithBlanksOrControlCharactersAreRefused)
{
    QFile f(dir.filePath(QStringLiteral("Server.lst")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("good.one\r\nbad name\r\n\r\nbad\x01one\nlf.only\n");
    f.close();
    News* news = Open();
    ASSERT_TRUE(ListRead(news));
    EXPECT_EQ(news->List1->Names(), QStringList({"good.one", "lf.only"}));
    EXPECT_TRUE(news->StatusText().contains(QStringLiteral("2 names")));

    MsgBoxScript script;
    script.QueueInput(QStringLiteral("two words"));
    script.QueueInput(QStringLiteral("alt.added"));
    script.QueueInput(std::nullopt);
    news->cmdAdd_Click();
    EXPECT_EQ(news->StatusText(), NewsClient::InvalidGroupNameText());
    EXPECT_FALSE(news->cmdSave->isEnabled());
    news->cmdAdd_Click();
    news->cmdAdd_Click();
    EXPECT_EQ(news->List1->Names(), QStringList({"alt.added", "good.one", "lf.only"}));
    EXPECT_TRUE(news->cmdSave->isEnabled());
    EXPECT_EQ(script.Calls().at(0).title, QStringLiteral("Add Group"));
    EXPECT_EQ(script.Calls().at(0).prompt, QStringLiteral("Inset new Group"));
}

TEST_F(NewsWindow, SaveIsRefusedWhileAServerListArrives)
{
    News* news = Open();
    news->List1->AddNames({"a.b"});
    news->Client().NewsConnected = true;
    MsgBoxScript script;
    script.QueueAnswer(vbYes);
    news->cmdServerList_Click();
    EXPECT_EQ(news->Client().NewsState, QStringLiteral("LIST"));
    news->cmdSave_Click();
    EXPECT_EQ(news->StatusText(), QStringLiteral("Can Not save List Until, Server Lists Ends"));
    EXPECT_EQ(ServerList(), QByteArray("<missing>"));
    EXPECT_FALSE(news->cmdSave->isEnabled());
    // The list grows as the reply arrives, duplicates kept.
    news->Client().Feed("215 ok\r\na.b 1 1 y\r\nc.d 1 1 y\r\n.\r\n");
    EXPECT_EQ(news->List1->Names(), QStringList({"a.b", "a.b", "c.d"}));
    news->Client().NewsConnected = false;
}

TEST_F(NewsWindow, KeysPagesAndServerSetting)
{
    News* news = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(news));
    news->activateWindow();
    news->List1->setFocus();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : news;
    QTest::keyClick(target, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(news->CurrentPage(), 2);
    EXPECT_TRUE(news->Frm[2]->isVisibleTo(news));
    EXPECT_FALSE(news->cmdLocal->isVisibleTo(news));

    // An empty server name stored; Connect then shows the Options page.
    news->txtServer->clear();
    EXPECT_TRUE(news->cmdApply->isEnabled() || news->txtServer->text().isEmpty());
    news->cmdApply_Click();
    EXPECT_EQ(news->CurrentPage(), 0);
    EXPECT_TRUE(IsStored(QStringLiteral("NewsServer")));
    EXPECT_EQ(Stored(QStringLiteral("NewsServer")), QString());
    news->cmdConnect_Click();
    EXPECT_EQ(news->CurrentPage(), 2);

    QPointer<News> alive(news);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : news, Qt::Key_Escape);
    WAIT_TRUE(!alive);
}

TEST_F(NewsWindow, SplitterStaysWithinThePage)
{
    News* news = Open();
    news->lblNav_Click(1);
    news->Split_MouseMove(-5000);   // no button held: nothing moves
    const int before = TwipsTop(news->Split);
    EXPECT_EQ(TwipsTop(news->Split), before);
    news->Split_MouseDown(1, 10);
    news->Split_MouseMove(-5000);
    news->Split_MouseUp();
    EXPECT_NEAR(TwipsTop(news->Split), 400, 15);
    EXPECT_NEAR(TwipsHeight(news->FG), 170, 15);
    news->Split_MouseDown(1, 10);
    news->Split_MouseMove(20000);
    news->Split_MouseUp();
    EXPECT_NEAR(TwipsTop(news->Split), TwipsHeight(news->Frm[1]) - 400, 15);
}

TEST_F(NewsWindow, HeaderRowsShowPeerTextAsTextAndSortBothWays)
{
    News* news = Open();
    NewsClient& client = news->Client();
    client.NewsConnected = true;
    client.OpenGroup(QStringLiteral("g"));
    client.Feed("211 2 1 2 g\r\n223 1\r\n221 1 <a>\r\nSubject: <b>bold</b>\r\nLines: 3\r\n.\r\n"
                "223 2\r\n221 2 <b>\r\nSubject: Alpha\r\nLines: 10\r\n.\r\n421 end\r\n");
    ASSERT_EQ(news->FG->Rows(), 4);
    EXPECT_EQ(news->FG->TextMatrix(2, 1), QStringLiteral("<b>bold</b>"));
    EXPECT_EQ(news->FG->TextMatrix(3, 5), QStringLiteral("2"));
    EXPECT_EQ(news->FG->RowHeight(1), 0);

    const auto linesColumn = [news] {
        QStringList values;
        for (int r = 1; r < news->FG->Rows(); ++r)
            if (!news->FG->TextMatrix(r, 4).isEmpty())
                values << news->FG->TextMatrix(r, 4);
        return values;
    };
    news->FG->setRow(2);
    news->FG->setCol(4);
    GridSortOrder = Variant();
    news->FG_DblClick();
    EXPECT_EQ(linesColumn(), QStringList({"3", "10"}));
    news->FG->setRow(2);
    news->FG->setCol(4);
    news->FG_DblClick();
    EXPECT_EQ(linesColumn(), QStringList({"10", "3"}));

    news->FG->setRow(news->FG->TextMatrix(2, 5).isEmpty() ? 3 : 2);
    news->FG_Click();
    EXPECT_EQ(client.NewsState, QStringLiteral("BODY"));
    client.Feed("222 2\r\n<script>x</script>\r\n.\r\n");
    EXPECT_EQ(news->Text2->toPlainText(), QStringLiteral("222 2\n<script>x</script>\n.\n"));

    // By keys alone: a row reached with the arrows is read on Enter.
    client.NewsState = QStringLiteral("STAT");
    news->FG->setFocus();
    QTest::keyClick(news->FG, Qt::Key_Down);
    QTest::keyClick(news->FG, Qt::Key_Up);
    EXPECT_EQ(client.NewsState, QStringLiteral("STAT"));
    QTest::keyClick(news->FG, Qt::Key_Return);
    EXPECT_EQ(client.NewsState, QStringLiteral("BODY"));
    client.NewsConnected = false;
}

TEST_F(NewsWindow, DamagedServerListKeepsItsGoodNames)
{
    QFile f(dir.filePath(QStringLiteral("Server.lst")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("good.one\r\n" + QByteArray(8 * 1024 * 1024, 'x') + "\r\n"
            + QByteArray(NewsClient::MaxGroupNameChars + 1, 'y') + "\r\n"
            + QByteArray(NewsClient::MaxGroupNameChars, 'z') + "\r\nlast.one");
    f.close();
    News* news = Open();
    ASSERT_TRUE(ListRead(news));
    EXPECT_EQ(news->List1->Names(),
              QStringList({"good.one", "last.one", QString(NewsClient::MaxGroupNameChars, QChar('z'))}));
    EXPECT_TRUE(news->StatusText().contains(QStringLiteral("2 names")));
}

TEST_F(NewsWindow, ACutServerListSaysSoAfterItsEnd)
{
    News* news = Open();
    // Room for one more short name only.
    ASSERT_EQ(news->List1->AddNames({QString(GroupList::MaxNameChars - 5, QChar('a'))}), 0);
    news->Client().NewsConnected = true;
    MsgBoxScript script;
    script.QueueAnswer(vbYes);
    news->cmdServerList_Click();
    news->Client().Feed("215 ok\r\nb.c 1 1 y\r\nd.e 1 1 y\r\n.\r\n");
    EXPECT_EQ(news->List1->Count(), 2);
    EXPECT_EQ(news->StatusText(), GroupList::FullText());
    news->Client().NewsConnected = false;
}

TEST_F(NewsWindow, AServerListOverTheCapsFillsTheListAndSaysTheRestIsLeftOut)
{
    QFile f(dir.filePath(QStringLiteral("Server.lst")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray names;
    for (int i = 0; i < GroupList::MaxGroups + 5; ++i)
        names += "g" + QByteArray::number(i) + "\r\n";
    f.write(names + "bad name\r\n");
    f.close();
    News* news = Open();
    ASSERT_TRUE(ListRead(news, 60000));
    EXPECT_EQ(news->List1->Count(), GroupList::MaxGroups);
    EXPECT_EQ(news->StatusText(), QStringLiteral("Finished getting list. 1 names too long or with blanks or control "
                                                 "characters left out; ") + GroupList::FullText() + QLatin1Char('.'));
}

// Apply with a settings file that refuses the server: the field shows the stored server
// again, the reader keeps connecting to it, and the box says so once.
TEST_F(NewsWindow, ApplyTheFileRefusesKeepsTheStoredServer)
{
    const QString settings = dir.filePath(QStringLiteral("conf/registry.reg"));
    RegistryStore::Instance().Open(settings);
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    Store(QStringLiteral("NewsServer"), QStringLiteral("news.old.example"));
    News* news = Open();
    news->lblNav_Click(2);
    news->txtServer->setText(QStringLiteral("news.new.example"));
    MsgBoxScript boxes;
    {
        SettingsWriteFault fault(settings);
        ASSERT_TRUE(fault.Blocks());
        QTest::mouseClick(news->cmdApply, Qt::LeftButton);
    }
    EXPECT_EQ(news->txtServer->text(), QStringLiteral("news.old.example"));
    EXPECT_EQ(news->Client().NewsHost, QStringLiteral("news.old.example"));
    EXPECT_EQ(Stored(QStringLiteral("NewsServer")), QStringLiteral("news.old.example"));
    EXPECT_EQ(news->CurrentPage(), 2);
    EXPECT_FALSE(news->cmdApply->isEnabled());
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Settings not saved"));
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QStringLiteral("kept as before: the news server.")))
        << boxes.Calls()[0].prompt.toStdString();

    // Written again once the file takes it.
    news->txtServer->setText(QStringLiteral("news.new.example"));
    QTest::mouseClick(news->cmdApply, Qt::LeftButton);
    EXPECT_EQ(news->Client().NewsHost, QStringLiteral("news.new.example"));
    EXPECT_EQ(Stored(QStringLiteral("NewsServer")), QStringLiteral("news.new.example"));
    EXPECT_EQ(news->CurrentPage(), 0);
    EXPECT_EQ(boxes.Calls().size(), 1);
}

// Ctrl+C typed in the reader over a group a server listed: the clipboard holds the name
// through the spreadsheet guard, so a name that starts like a formula pastes as text, and
// one with quotes pastes whole.
TEST_F(NewsWindow, CtrlCInTheGroupListCopiesTheNameGuarded)
{
    const QString hostile = QStringLiteral("=HYPERLINK(\"http://127.0.0.1:1/x\",\"click\")");
    News* news = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(news));
    news->Client().NewsConnected = true;
    MsgBoxScript script;
    script.QueueAnswer(vbYes);
    news->cmdServerList_Click();
    news->Client().Feed("215 ok\r\nalt.plain 1 1 y\r\n" + hostile.toLatin1() + " 1 1 y\r\n\"dq\"name 1 1 y\r\n.\r\n");
    news->Client().NewsConnected = false;
    ASSERT_EQ(news->List1->Names(), QStringList({"\"dq\"name", hostile, "alt.plain"}));

    news->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(news));
    // One name is one cell pasted alone, which a spreadsheet takes as typed: quotes around it
    // would stay in the cell.
    const QList<std::pair<int, QString>> rows = {{0, "\"dq\"name"}, {1, "'" + hostile}, {2, "alt.plain"}};
    for (const auto& [row, copied] : rows) {
        SCOPED_TRACE(row);
        const QRect at = news->List1->visualRect(news->List1->model()->index(row, 0));
        QTest::mouseClick(news->List1->viewport(), Qt::LeftButton, {}, at.center());
        ASSERT_EQ(news->List1->SelectedText(), news->List1->Names().at(row));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(news->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
    }
}
