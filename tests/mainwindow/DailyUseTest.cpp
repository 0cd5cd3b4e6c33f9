// An hour of daily use through the real main window: the strip's menu, a deleted stock, the
// ticker after a set switch, the markers after a failed run, window sizes, the splitter, the
// speech window, the hover looks and the grid's copy typed in the window.
#include "WaitFor.h"
#include "MainTestSupport.h"

#include "core/SharedState.h"
#include "mainwindow/RatingPicture.h"
#include "mainwindow/frmMain.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/NewsTicker.h"
#include "platform/controls/TreeView.h"
#include "tree/TreeTable.h"
#include "platform/controls/Twips.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "update/UpdateRun.h"

#include "mainwindow/frmSpeech.h"
#include "stocks/PortfolioSheets.h"
#include "stocks/ui/StockMenu.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A pointer event delivered to a widget as the window system would, with the buttons held.
void Pointer(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
             Qt::MouseButtons held = Qt::NoButton)
{
    // The event carries the local point and its screen position from mapToGlobal, and it is sent
    // at once, so the widget's handler has run when Pointer returns. `button` is the button that
    // changed and `held` is the set of buttons down after the event.
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The default point (3,3) is just inside the widget's corner. A move with no button held is enough
// to start the hover looks that the tests below check.
void Hover(QWidget *w, QPoint at = QPoint(3, 3))
{
    Pointer(w, QEvent::MouseMove, at);
}

// Sends a Leave event alone, with no move to another widget, so the tests see what the widget does
// on leave by itself.
void LeaveWidget(QWidget *w)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
}

// Compares the action's full text, ampersand included, so "&Delete" must be passed as written.
// Returns the first match, or null when no action has that text.
QAction *MenuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// A cell's text, or "" where the grid has no such cell.
QString CellText(const FlexGrid *g, int row, int col)
{
    // Only the upper bounds are checked. A missing row or column gives an empty string, so a later
    // contains() fails plainly instead of reading past the grid.
    return row < g->Rows() && col < g->Cols() ? g->TextMatrix(row, col) : QString();
}

QByteArray HttpPage(const QByteArray &body)
{
    // A minimal HTTP/1.0 reply whose Content-Length is the body's byte count; a 56-byte body gives
    // "Content-Length: 56".
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// A loopback site answering every request with one page.
class OnePageSite
{
public:
    // Listens on loopback on a port the system picks, then points BRIX_SITES at that port and
    // reloads the host override. The site must therefore be built before the code whose fetches it
    // should answer.
    explicit OnePageSite(QByteArray body) : m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Takes every pending connection on each signal, since several may queue before it
            // fires. Each connection counts as one request, whether or not it is answered.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++requests;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // Replies only after a read that holds the blank line ending the request
                    // headers.
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    s->write(HttpPage(m_body));
                    // Closing after the write ends the body for the client, along with
                    // Content-Length.
                    s->disconnectFromHost();
                });
            }
        });
        qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(m_server.serverPort()));
        ReloadHostOverride();
    }
    // Counts accepted connections; the tests read it to show that a run reached the site.
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
};

} // namespace

class DailyUseTest : public WiredMainTest
{
};

TEST_F(DailyUseTest, AFailedRunLeavesTheMarkersAsTheDataFileHoldsThem)
{
    // Stores 1 for Update0 and Update1 and 0 for every other of the 88 settings, so the run
    // fetches only those parts.
    for (int box = 0; box < 88; ++box)
        SetSetting(QStringLiteral("Update%1").arg(box), box <= 1 ? QStringLiteral("1") : QStringLiteral("0"));
    // Stored so the test can also check that the strip picture stays visible after the failed run
    // under this setting.
    SetSetting(QStringLiteral("PicBar"), QStringLiteral("1")); // a skin the user chose
    // What a network without the sites answers: a page of its own for every request.
    OnePageSite site("<html><body>The network is unreachable.</body></html>");
    FillSet({"ACME:2", "BOLT:4"});
    SaveStocks();
    frmMain *w = OpenMain();
    // Both markers must be placed (left at 0 or more) before the run; otherwise an unchanged
    // result would prove nothing.
    ASSERT_GE(w->StripPicture(0)->MarkerLeft(), 0);
    ASSERT_GE(w->StripPicture(1)->MarkerLeft(), 0);
    const int before0 = w->StripPicture(0)->MarkerLeft(), before1 = w->StripPicture(1)->MarkerLeft();
    // The script in scope answers any message box the run raises, so the run cannot block on one.
    MsgBoxScript boxes;
    QTest::keyClick(w->windowHandle(), Qt::Key_U, Qt::AltModifier);
    // Alt+U starts the run, and the wait holds until it has ended.
    WAIT_TRUE(!UpdateRunActive());
    EXPECT_GE(site.requests, 1);
    EXPECT_EQ(w->StripPicture(0)->MarkerLeft(), before0);
    EXPECT_EQ(w->StripPicture(1)->MarkerLeft(), before1);
    EXPECT_TRUE(w->StripPicture(0)->isVisible());
}

TEST_F(DailyUseTest, ARightClickOnAStripLineMakesItsStockCurrentBeforeTheMenu)
{
    FillSet({"ACME:2", "BOLT:4"});
    SaveStocks();
    frmMain *w = OpenMain();
    QTest::mouseClick(w->StripLabel(0), Qt::LeftButton);
    ASSERT_EQ(CurrentSymbol, QStringLiteral("ACME"));
    QTest::mouseClick(w->StripPicture(1), Qt::RightButton);
    EXPECT_EQ(CurrentSymbol, QStringLiteral("BOLT"));
    EXPECT_TRUE(w->Strip()[1].Bold);
    EXPECT_FALSE(w->Strip()[0].Bold);
    EXPECT_TRUE(w->StockContextMenu()->isVisible());
    // Closed so the menu does not stay open into the next steps or the next test.
    w->StockContextMenu()->close();
}

TEST_F(DailyUseTest, ADeletedStockLeavesStripTreeAndTickerAndASetSwitchRefillsTheTicker)
{
    // Set 1 is filled and saved first, then CurrentSet goes back to 0 before set 0 is filled, so
    // each set's file holds its own stocks.
    FillSet({"ZETA:3", "ZORRO:2"});
    CurrentSet = 1;
    SaveStocks();
    CurrentSet = 0;
    FillSet({"ACME:2", "BOLT:4", "CROWN:3"});
    SaveStocks();
    frmMain *w = OpenMain();
    QTest::mouseClick(w->StripLabel(2), Qt::LeftButton);
    ASSERT_EQ(CurrentSymbol, QStringLiteral("CROWN"));
    EXPECT_TRUE(w->NewsTicker1()->Caption().contains(QStringLiteral("CROWN")));

    QTest::mouseClick(w->StripPicture(2), Qt::RightButton);
    QAction *remove = MenuAction(w->StockContextMenu(), QStringLiteral("&Delete"));
    ASSERT_NE(remove, nullptr);
    MsgBoxScript answers;
    // The confirmation box that Delete raises is answered Yes by the script.
    answers.QueueAnswer(vbYes);
    remove->trigger();
    w->StockContextMenu()->close();
    EXPECT_TRUE(CurrentSymbol.isEmpty());
    // Every one of the seven strip lines is checked, both for the caption and for the bold flag.
    for (int k = 0; k < 7; ++k) {
        EXPECT_NE(w->Strip()[k].Caption, QStringLiteral("CROWN")) << k;
        EXPECT_FALSE(w->Strip()[k].Bold) << k;
    }
    // Tree node indexes run from 1 to Count.
    for (int i = 1; i <= w->TreeView1()->Nodes().Count(); ++i)
        EXPECT_NE(w->TreeView1()->Nodes().Find(i)->Text(), QStringLiteral("CROWN"));
    EXPECT_FALSE(w->NewsTicker1()->Caption().contains(QStringLiteral("CROWN")));

    // Switching to set 1 must refill the ticker from that set's stocks, so no stock of set 0 may
    // remain in it.
    w->SetAction(1)->trigger();
    const QString ticker = w->NewsTicker1()->Caption();
    EXPECT_TRUE(ticker.contains(QStringLiteral("ZETA"))) << ticker.toStdString();
    EXPECT_FALSE(ticker.contains(QStringLiteral("ACME"))) << ticker.toStdString();
}

TEST_F(DailyUseTest, AfterARunTheSheetOnShowIsBuiltFromTheNewCache)
{
    for (int box = 0; box < 88; ++box)
        SetSetting(QStringLiteral("Update%1").arg(box), box == 14 ? QStringLiteral("1") : QStringLiteral("0"));
    FillSet({"ZETA:3"});
    SaveStocks();
    frmMain *w = OpenMain();
    QTest::mouseClick(w->StripLabel(0), Qt::LeftButton);
    Node *profile = ChildOf(w->TreeView1(), QStringLiteral("ZETA"), QStringLiteral("Profile"));
    ASSERT_NE(profile, nullptr);
    // Scrolled into view first, so visualItemRect gives a point the click can land on.
    w->TreeView1()->scrollToItem(profile->Item());
    QTest::mouseClick(w->TreeView1()->viewport(), Qt::LeftButton, {},
                      w->TreeView1()->visualItemRect(profile->Item()).center());
    // Before any run there is no cache, so the sheet shows the no-information text in cell (0,0).
    ASSERT_TRUE(CellText(w->FG(), 0, 0).contains(QStringLiteral("do not have additional information")))
        << CellText(w->FG(), 0, 0).toStdString();

    // The site is built after the window opened, so only requests made by the update run are
    // counted.
    OnePageSite site("<html><hr>Zeta builds bridges. It was founded in 1950<hr>" + QByteArray(3000, ' ') + "</html>");
    w->mnuUpdate_Click(1); // "Update Selected Stock"
    // Waits both for the run to end and for at least one request to have reached the site.
    WAIT_TRUE(!UpdateRunActive() && site.requests > 0);
    // The sheet already on show is rebuilt from the new cache without another click; the text
    // lands in cell (1,1).
    WAIT_TRUE(CellText(w->FG(), 1, 1).contains(QStringLiteral("Zeta builds bridges")));
}

TEST_F(DailyUseTest, PortfolioDetailColumnsFollowTheWindowAndCutNothing)
{
    Portfolio[1] = {QStringLiteral("ACME"), QStringLiteral("2/14/2026"), 12.5f, 1500, 1234.56f,
                    QStringLiteral("13.25"), QStringLiteral("Buy"), 0, 1};
    // Saved before the window opens, so the window loads this record.
    SavePortfolio();
    frmMain *w = OpenMain();
    FlexGrid *fg = w->FG();
    FG_Portfolio_All(fg);
    // For every row of the first ten columns, measures the cell text in the grid's font, bold
    // where the cell is bold, and requires 6 pixels to spare within the column width converted
    // from twips to pixels.
    auto expectNothingCut = [fg] {
        for (int c = 0; c < 10; ++c)
            for (int r = 0; r < fg->Rows(); ++r) {
                QFont f = fg->font();
                f.setBold(fg->CellAt(r, c).bold);
                const int need = QFontMetrics(f).horizontalAdvance(fg->TextMatrix(r, c));
                EXPECT_LE(need + 6, TwipsToPixels(fg->ColWidth(c))) << "row " << r << " col " << c << " "
                                                                     << fg->TextMatrix(r, c).toStdString();
            }
    };
    expectNothingCut();
    // Column 6's width before the resize. After the window width doubles it must grow by more than
    // half; for example, 1000 twips must pass 1500.
    const int totalBefore = fg->ColWidth(6);
    w->resize(w->width() * 2, w->height());
    WAIT_TRUE(fg->ColWidth(6) > totalBefore * 3 / 2); // the widths follow the grid
    expectNothingCut();
}

TEST_F(DailyUseTest, TheWindowKeepsItsDesignSizeAsItsMinimum)
{
    frmMain *w = OpenMain();
    // The size the window opens with is taken as its design size.
    const QSize design = w->size();
    w->resize(design / 2);
    // Lets the resize be applied and held at the minimum before the size is read.
    QApplication::processEvents();
    EXPECT_GE(w->width(), design.width());
    EXPECT_GE(w->height(), design.height());
    EXPECT_EQ(w->minimumSize(), design);
}

TEST_F(DailyUseTest, TheSplitterCanBeGrabbedAndAResizeKeepsTheLayoutWhole)
{
    FillSet({"ACME:2", "BOLT:4"});
    SaveStocks();
    frmMain *w = OpenMain();
    QWidget *bar = w->SplitterBar();
    EXPECT_GE(bar->height(), 6) << "thick enough to find and grab";
    EXPECT_NE(bar->cursor().shape(), Qt::ArrowCursor);
    const int treeHeight = TwipsHeight(w->TreeView1());

    // A double click on the bar must set SplitterTop to 400 and hide the strip labels before the
    // resize is tested.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->rect().center());
    ASSERT_EQ(w->SplitterTop(), 400);
    ASSERT_FALSE(w->StripLabel(0)->isVisible());

    const QSize larger = w->size() + QSize(200, 150);
    w->resize(larger);
    WAIT_EQ(w->size(), larger);
    // After the resize the tree must end above the bar and the grid must start below it, with the
    // strip shown again.
    const int splitterTop = TwipsTop(bar);
    EXPECT_LT(TwipsTop(w->TreeView1()) + TwipsHeight(w->TreeView1()), splitterTop);
    EXPECT_GE(TwipsHeight(w->TreeView1()), treeHeight) << "the tree fills the panel above the splitter again";
    EXPECT_TRUE(w->StripLabel(0)->isVisible());
    EXPECT_TRUE(w->StripPicture(0)->isVisible());
    EXPECT_GT(TwipsTop(w->FG()), splitterTop);
}

TEST_F(DailyUseTest, TheSpeechWindowMovesOnlyWhileTheButtonIsHeldAndShowsWholeCaptions)
{
    frmMain *w = OpenMain();
    frmSpeech *speech = SpeechWindow(w, true);
    speech->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(speech));
    // Each of the seven links must fit inside its parent and be wide enough for its whole text.
    for (int i = 0; i < 7; ++i) {
        QLabel *link = speech->NavLink(i);
        EXPECT_LE(link->geometry().right(), link->parentWidget()->width()) << link->text().toStdString();
        EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text())) << link->text().toStdString();
    }

    // A click on a link, then the pointer moves with no button held: the window stays.
    QLabel *hide = speech->NavLink(frmSpeech::Rewind);
    const QPoint start = speech->pos();
    // A press and release on a link with the left button, followed by a move with no button held,
    // must not move the window.
    Pointer(hide, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    Pointer(hide, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    Pointer(speech, QEvent::MouseMove, QPoint(60, 40));
    EXPECT_EQ(speech->pos(), start);

    // A drag on the blue area moves it while the button is held, and no further.
    Pointer(speech, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    Pointer(speech, QEvent::MouseMove, QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
    // A move from (20,20) to (50,30) with the button held gives an offset of (30,10).
    WAIT_EQ(speech->pos(), start + QPoint(30, 10));
    const QPoint dropped = speech->pos();
    Pointer(speech, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton, Qt::NoButton);
    Pointer(speech, QEvent::MouseMove, QPoint(90, 60));
    // Flushes any queued moves, so a late move after the release would show up before the check.
    QApplication::processEvents();
    EXPECT_EQ(speech->pos(), dropped);
    speech->close();
    // Deleted at once so the window does not outlive the test.
    delete speech;
}

TEST_F(DailyUseTest, SideButtonHoverEndsWithThePointerAndAllShareOneSize)
{
    frmMain *w = OpenMain();
    // Hovering side picture 3 changes its image name to B3; the Leave alone must bring back B1.
    Hover(w->SidePicture(3));
    ASSERT_EQ(w->SidePictureName(3), QStringLiteral("B3"));
    LeaveWidget(w->SidePicture(3));
    EXPECT_EQ(w->SidePictureName(3), QStringLiteral("B1"));

    const QSize large = w->size() * 2;
    w->resize(large);
    WAIT_EQ(w->size(), large);
    // After the window doubles in size, a hovered picture must keep the same pixmap size as the
    // rest; all seven are compared with picture 0.
    Hover(w->SidePicture(2));
    const QSize size = w->SidePicture(0)->pixmap().size();
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(w->SidePicture(i)->pixmap().size(), size) << i;
}

TEST_F(DailyUseTest, TheStatusBarFrameMarksOnlyTheButtonUnderThePointer)
{
    frmMain *w = OpenMain();
    EXPECT_FALSE(w->HoverFrame()->isVisible());
    Hover(w->Panel(0));
    EXPECT_TRUE(w->HoverFrame()->isVisible());
    // The frame starts at panel 0's left edge and ends within it, before panel 1 begins, so it
    // marks only the one button.
    EXPECT_EQ(w->HoverFrame()->x(), w->Panel(0)->x());
    EXPECT_LE(w->HoverFrame()->geometry().right(), w->Panel(0)->geometry().right());
    EXPECT_LT(w->HoverFrame()->geometry().right(), w->Panel(1)->x());
    LeaveWidget(w->Panel(0));
    EXPECT_FALSE(w->HoverFrame()->isVisible());
}

// Ctrl+A then Ctrl+C typed in the main window over the current prices: what reaches the
// clipboard is the grid's copy through the spreadsheet guard, names from pages included.
TEST_F(DailyUseTest, CtrlAThenCtrlCInTheWindowCopiesTheSheetGuarded)
{
    FillSet({"ACME:3", "ZETA:2"});
    // One name begins with '=' and the other with spaces and quotes, the two cases the guard must
    // change.
    Stocks[0].Name = QStringLiteral("=HYPERLINK(\"http://host.test/\",\"open\")");
    Stocks[1].Name = QStringLiteral("  \"Quoted\" Name");
    SaveStocks();
    frmMain *w = OpenMain();
    Node *root = nullptr;
    // The stocks root is the first node whose image is StocksRootImage; clicking it shows the
    // Current view.
    for (int i = 1; i <= w->TreeView1()->Nodes().Count() && !root; ++i)
        if (Node *n = w->TreeView1()->Nodes().Find(i); n && n->Image() == StocksRootImage)
            root = n;
    ASSERT_NE(root, nullptr);
    w->TreeView1()->scrollToItem(root->Item());
    QTest::mouseClick(w->TreeView1()->viewport(), Qt::LeftButton, {},
                      w->TreeView1()->visualItemRect(root->Item()).center());
    ASSERT_EQ(CurrentView, QStringLiteral("Current"));

    w->activateWindow();
    w->FG()->setFocus();
    // Cleared first, so text left from earlier cannot pass the checks.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    // The formula-like name must get a leading apostrophe. The name with spaces and quotes must be
    // wrapped in quotes with its inner quotes doubled. Each must sit between tabs as a cell of its
    // own.
    EXPECT_TRUE(copied.contains(QStringLiteral("\t'=HYPERLINK(\"http://host.test/\",\"open\")\t")))
        << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("\t\"  \"\"Quoted\"\" Name\"\t"))) << copied.toStdString();
}
