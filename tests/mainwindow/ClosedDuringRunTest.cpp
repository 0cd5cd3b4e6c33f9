// Windows closed while a long handler runs (an update run, the Relax window's ripple), the
// way a user closes and reopens them with keys and clicks: a reopen is a new window that
// closes as any does, and the closed one, kept until the handler returns, acts no more by
// any route, a screen reader's press included.
#include "FakeSpeechEngine.h"
#include "MainTestSupport.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "core/settings/Options.h"
#include "core/SharedState.h"
#include "mainwindow/frmSpeech.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/GRP.h"
#include "messaging/FirstRunHooks.h"
#include "messaging/news/News.h"
#include "messaging/Thanks.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/ModalDialog.h"
#include "platform/MsgBox.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "stocks/ui/StkSet.h"
#include "webtools/BigChart.h"
#include "webtools/Reuters.h"
#include "webtools/Scr.h"
#include "webtools/TechGraph.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// A user at the keyboard while a long handler runs: each step waits until it can be done,
// then does it (a key, a click, a command: each posted, as input arrives). A step that cannot
// be done within the ceiling ends the run: `unstick` then closes what the fault left open (a
// modal window that no longer closes would keep the handler from returning).
class User
{
public:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    User(QList<Step> steps, std::function<void()> unstick) : m_steps(std::move(steps)), m_unstick(std::move(unstick))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
    }

    // Runs a handler that yields until the user is done, as a long handler does; answers the
    // step the user was left waiting at, or -1 when every step was done.
    int DuringALongHandler()
    {
        m_poll.start(5);
        m_sinceStep.start();
        RunAsHandler([this] {
            while (m_next < m_steps.size() && !m_stuck)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        });
        m_poll.stop();
        return m_stuck ? int(m_next) : -1;
    }

private:
    void Poll()
    {
        if (m_next >= m_steps.size() || m_stuck)
            return;
        if (m_steps[m_next].ready()) {
            const std::function<void()> act = m_steps[m_next].act;
            ++m_next;
            m_sinceStep.restart();
            act();
        } else if (m_sinceStep.elapsed() > 10000) {
            m_stuck = true;
            m_unstick();
        }
    }

    QList<Step> m_steps;
    std::function<void()> m_unstick;
    qsizetype m_next = 0;
    bool m_stuck = false;
    QTimer m_poll;
    QElapsedTimer m_sinceStep;
};

// The shown window of the class, other than `not`.
QWidget *ShownWindow(const char *className, const QWidget *not_ = nullptr)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits(className) && w->isVisible() && w != not_)
            return w;
    return nullptr;
}

void HideShownWindows(const char *className)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits(className) && w->isVisible())
            w->hide();
}

// Where a user's key goes: the window's focused control, else the window.
QWidget *KeyTarget(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

void PostLater(const std::function<void()> &command)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), command, Qt::QueuedConnection);
}

// A screen reader's press, as the accessibility bus delivers it: later, as an event of its own.
void PressLater(QAbstractButton *button)
{
    QPointer<QAbstractButton> target(button);
    PostLater([target] {
        if (target)
            PressLikeAScreenReader(target);
    });
}

class ClosedDuringRunTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        m_showMain = std::exchange(ShowMainWindowHook, nullptr);
    }
    void TearDown() override
    {
        ShowMainWindowHook = m_showMain;
        SetNextSpeechEngine(nullptr);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainTest::TearDown();
    }

    std::function<void()> m_showMain;
};

// Esc, or a click on the window's Close.
std::function<void(QWidget *)> Esc()
{
    return [](QWidget *w) { PostKey(KeyTarget(w), Qt::Key_Escape); };
}
template <class Window>
std::function<void(QWidget *)> Click(QWidget *(*control)(Window *))
{
    return [control](QWidget *w) { PostClick(control(static_cast<Window *>(w))); };
}

// Each window with an accessor, opened, closed and opened again while a long handler runs: the
// second is a new window, of its full size (not the first rolled up to a strip or hidden), and
// it closes on Esc or its Close as the first did.
TEST_F(ClosedDuringRunTest, AWindowReopenedWhileAHandlerRunsIsANewOneThatCloses)
{
    QStringList speech;
    const struct
    {
        const char *className;
        std::function<void()> open; // the command, as the program runs it
        std::function<void(QWidget *)> close;
    } rows[] = {
        {"Options", [] { ExecModal(OptionsWindow()); }, Esc()},
        {"News", [] { NewsWindow()->show(); }, Esc()},
        {"Thanks", [] { ShowThanks(); }, Click<Thanks>([](Thanks *w) -> QWidget * { return w->cmdClose; })},
        {"frmSplash", [] { ShowStartupSplash(); }, Esc()},
        {"GRP", [] { ShowRelaxWindow(); }, Click<GRP>([](GRP *w) -> QWidget * { return w->ExitButton(); })},
        {"frmSpeech",
         [&speech] {
             SetNextSpeechEngine(std::make_unique<FakeSpeechEngine>(&speech));
             SpeechWindow(nullptr, true)->show();
         },
         Click<frmSpeech>([](frmSpeech *w) -> QWidget * { return w->NavLink(frmSpeech::Close); })},
        {"StkSet", [] { ShowGroupsDialog(); }, Click<StkSet>([](StkSet *w) -> QWidget * { return w->cmdCancel; })},
        {"BigChart", [] { ShowBigChart(nullptr); }, Esc()},
        {"TechGraph", [] { ShowTechGraph(nullptr); }, Esc()},
        {"Scr", [] { ScreenWindow()->show(); }, Esc()},
        {"Reuters", [] { ShowReuters(nullptr, QStringLiteral("IBM")); }, Esc()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.className);
        QPointer<QWidget> first, second;
        int fullHeight = 0, secondHeight = 0;
        bool firstHeld = false; // still there, closed, when the second opened
        const auto closed = [](const QPointer<QWidget> &w) { return w && !w->isVisible() && DeletePending(w); };
        User user({{[] { return true; }, [&] { PostLater(row.open); }},
                   {[&] { return (first = ShownWindow(row.className)) != nullptr; },
                    [&] {
                        fullHeight = first->height();
                        row.close(first);
                    }},
                   {[&] { return closed(first); }, [&] { PostLater(row.open); }},
                   {[&] { return (second = ShownWindow(row.className, first)) != nullptr; },
                    [&] {
                        firstHeld = closed(first);
                        secondHeight = second->height();
                        row.close(second);
                    }},
                   {[&] { return closed(second); }, [] {}}},
                  [&] { HideShownWindows(row.className); });
        EXPECT_EQ(user.DuringALongHandler(), -1) << "the step the user was left at";
        EXPECT_TRUE(firstHeld);
        EXPECT_EQ(secondHeight, fullHeight);
        WAIT_TRUE(first.isNull() && second.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The groups dialog, a stock removed, then Cancel while the Relax window's ripple runs; a
// screen reader presses Apply and OK of the closed dialog, held until the ripple ends: the set's
// file keeps the stock, as the user cancelled. A press on an open window's button, sent beside
// them, acts.
TEST_F(ClosedDuringRunTest, TheGroupsDialogCancelledUnderARunWritesNothingWhatIsPressed)
{
    FillSet({QStringLiteral("IBM"), QStringLiteral("T2"), QStringLiteral("AAA")});
    CurrentSet = 0;
    ASSERT_TRUE(SaveStocks());
    QFile file(HomeFile(QStringLiteral("Set0.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QPushButton open(QStringLiteral("Start"));
    open.show();
    int openClicks = 0;
    QObject::connect(&open, &QPushButton::clicked, [&] { ++openClicks; });

    QPointer<StkSet> dialog;
    User user({{[] { return true; },
                [&] {
                    dialog = ShowGroupsDialog();
                    dialog->lstStk->setCurrentRow(0);
                    dialog->lblAction_Click(1);
                    PostClick(dialog->cmdCancel);
                }},
               {[&] { return dialog && !dialog->isVisible() && DeletePending(dialog); },
                [&] {
                    PressLater(dialog->cmdApply);
                    PressLater(dialog->cmdOK);
                    PressLater(&open);
                }},
               {[&] { return openClicks == 1; }, [] {}}},
              [] { HideShownWindows("StkSet"); });
    EXPECT_EQ(user.DuringALongHandler(), -1);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(CurrentSet, 0);
    WAIT_TRUE(dialog.isNull());
}

// The settings window closed with Esc during an update run; a screen reader presses its
// "Empty Cache": no "Clear Cache?" question comes with no settings window on screen, and the
// cache keeps its pages.
TEST_F(ClosedDuringRunTest, EmptyCacheOfAClosedSettingsWindowAsksNothing)
{
    WriteHome(QStringLiteral("Cache/DataSheet/IBM_ABS.Sh"), "page");
    MsgBoxScript boxes;
    for (int i = 0; i < 4; ++i)
        boxes.QueueAnswer(vbYes);
    QPushButton open(QStringLiteral("Start"));
    open.show();
    int openClicks = 0;
    QObject::connect(&open, &QPushButton::clicked, [&] { ++openClicks; });

    QPointer<Options> options;
    User user({{[] { return true; }, [] { PostLater([] { ExecModal(OptionsWindow()); }); }},
               {[&] { return (options = qobject_cast<Options *>(ShownWindow("Options"))) != nullptr; },
                [&] { PostKey(KeyTarget(options), Qt::Key_Escape); }},
               {[&] { return options && !options->isVisible() && DeletePending(options); },
                [&] {
                    PressLater(options->cmdEmpty);
                    PressLater(&open);
                }},
               {[&] { return openClicks == 1; }, [] {}}},
              [] { HideShownWindows("Options"); });
    EXPECT_EQ(user.DuringALongHandler(), -1);

    EXPECT_TRUE(boxes.Calls().isEmpty());
    EXPECT_TRUE(QFile::exists(HomeFile(QStringLiteral("Cache/DataSheet/IBM_ABS.Sh"))));
    WAIT_TRUE(options.isNull());
}

} // namespace
