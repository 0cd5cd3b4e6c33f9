// Put on air and the speech player's Close racing each other, on the program's own speech
// control and its real engine, round after round: no engine is freed, or a second one made,
// while one synthesises, so nothing of the voice library goes from under its worker thread.
// A fault there ends the run (most often under the sanitizer build).
#include "MainTestSupport.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "mainwindow/MainWiring.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSpeech.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextToSpeech.h"
#include "stocks/StockRecords.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class SpeechRaceTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        frmMain::EndProgram() = [] {};
        SetNextSpeechEngine(nullptr); // the program's own speech control
    }
    void TearDown() override
    {
        CloseMainAndOthers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainTest::TearDown();
    }
};

// Alt+T and the ticker menu's last item, "Put on air all stocks Prices".
void PutOnAir(frmMain *main)
{
    main->FG()->setFocus();
    main->TickerMenu()->setActiveAction(nullptr); // Up then lands on the last item again
    PostKey(main->FG(), Qt::Key_T, Qt::AltModifier);
    PostKey(main->TickerMenu(), Qt::Key_Up);
    PostKey(main->TickerMenu(), Qt::Key_Return);
}

// Put on air has shown its player and handed it the text.
bool Speaking(frmMain *main)
{
    const frmSpeech *player = SpeechWindow(main, false);
    return player && player->isVisible() && player->WaitLabel()->isHidden() && !main->TickerMenu()->isVisible();
}

// Clicks a link `delayMs` after Return chose the menu item, in whatever yield of the item's
// command, or after it, runs then.
class ClickAfterMenu : public QObject
{
public:
    ClickAfterMenu(QMenu *menu, QLabel *link, int delayMs) : m_menu(menu), m_link(link)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(delayMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_link)
                QTest::mouseClick(m_link, Qt::LeftButton);
            clicked = true;
        });
        menu->installEventFilter(this);
    }
    bool clicked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_menu && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return && !m_timer.isActive() && !clicked)
            m_timer.start();
        return false;
    }

private:
    QMenu *m_menu;
    QPointer<QLabel> m_link;
    QTimer m_timer;
};

} // namespace

// A player speaking, then Put on air again and, 0 to 5 ms later, a click on that player's
// Close, thirty times. The click lands while Put on air composes its text (then it shows a
// new player while the closed one has not gone yet), shows its player, or speaks.
TEST_F(SpeechRaceTest, PutOnAirAndCloseRaceRoundAfterRound)
{
    if (!TextToSpeech().HasEngine())
        GTEST_SKIP() << "no speech engine can be loaded here (qt6-speech-flite-plugin)";
    frmMain *main = OpenMain();
    FillSet({"ACME", "BOLT", "CORE", "DUKE", "EAST"}); // after the window read its (empty) set
    for (int row = 0; row < 5; ++row) {
        Stocks[row].LastSale = QStringLiteral("%1.25").arg(20 + row);
        Stocks[row].DChange = QStringLiteral("+0.%1").arg(row + 1);
        Stocks[row].PChange = QStringLiteral("%1%").arg(row + 1);
    }
    for (int round = 0; round < 30; ++round) {
        if (!Speaking(main)) {
            PutOnAir(main);
            WAIT_TRUE(Speaking(main));
        }
        const QPointer<frmSpeech> player = SpeechWindow(main, false);
        ASSERT_TRUE(player);
        ClickAfterMenu click(main->TickerMenu(), player->NavLink(frmSpeech::Close), round % 6);
        PutOnAir(main);
        WAIT_TRUE(click.clicked && !main->TickerMenu()->isVisible() && (!player || !player->isVisible()));
    }
}
