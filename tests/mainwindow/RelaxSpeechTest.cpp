// The ripple frame on a small 8-bit picture, the Relax window's start/stop, and the
// speech player's link rules with a fake engine.
#include "DiskFault.h"
#include "FakeSpeechEngine.h"
#include "MainTestSupport.h"
#include "NotAFile.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "mainwindow/ClsManip.h"
#include "mainwindow/frmSpeech.h"
#include "mainwindow/GRP.h"
#include "platform/events/DoEvents.h"
#include "platform/MsgBox.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

namespace {

// An 8-bit picture whose palette index is its column, so moves are easy to read.
QImage ColumnPicture(int width, int height)
{
    QImage img(width, height, QImage::Format_Indexed8);
    QVector<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette << qRgb(i, 255 - i, i / 2); // not grey, so a PNG keeps its palette
    img.setColorTable(palette);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < int(img.bytesPerLine()); ++x)
            img.scanLine(y)[x] = uchar(x);
    return img;
}

} // namespace

class RelaxSpeechTest : public MainTest {};

TEST_F(RelaxSpeechTest, RippleFrameStaysInsideItsPictureAndTables)
{
    // Widths leaving 0..3 fill bytes per row; the last fill byte lies outside the table.
    for (int width : {5, 6, 7, 8, 33}) {
        ClsManip manip;
        manip.IntRipple(ColumnPicture(width, 9), 1.0f);
        for (int frame = 0; frame < 40; ++frame)
            ASSERT_TRUE(manip.Frame()) << width;
        const QImage &out = manip.Visible();
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < int(out.bytesPerLine()); ++x)
                ASSERT_LT(int(out.constScanLine(y)[x]), int(out.bytesPerLine())) << "a column of the source row";
        EXPECT_EQ(manip.Source(), ColumnPicture(width, 9)) << "the source stays untouched";
    }
}

TEST_F(RelaxSpeechTest, RippleWavesAndPhase)
{
    ClsManip manip;
    manip.IntRipple(ColumnPicture(20, 10), 0.5f);
    EXPECT_EQ(manip.MaxDistance(), 15); // centre (11, 6): sqrt(157) rounds to 13, plus 2
    manip.Frame();
    EXPECT_EQ(manip.Phase(), 1);
    EXPECT_EQ(manip.Wave(1), 0);
    EXPECT_EQ(manip.Wave(4), short(std::lround(std::sin(1.5) * 15)));
}

TEST_F(RelaxSpeechTest, NotAn8BitPictureShowsTheMessageAndLeavesTheLoop)
{
    ClsManip manip;
    QStringList messages;
    manip.Message = [&](const QString &m) { messages << m; };
    QImage rgb(8, 8, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    manip.IntRipple(rgb, 0.1f);
    manip.DoRipple(0.1f);
    EXPECT_EQ(messages, QStringList{QStringLiteral(" 256-color bitmaps only")});
    EXPECT_EQ(manip.IsPlay(), QStringLiteral("False"));
    manip.DoRipple(0.1f);
    EXPECT_EQ(manip.IsPlay(), QStringLiteral("True"));
    manip.DoRipple(0.0f);
    EXPECT_FLOAT_EQ(manip.Frequency(), 0.01f);
}

TEST_F(RelaxSpeechTest, RelaxWindowWithATrueColourPictureSaysSoAndExitsCleanly)
{
    QImage trueColour(40, 20, QImage::Format_RGB32);
    trueColour.fill(Qt::green);
    ASSERT_TRUE(trueColour.save(HomeFile(QStringLiteral("dollar.gif")), "PNG"));
    MsgBoxScript script;
    auto *relax = new GRP();
    relax->show();
    relax->StartButton()->click();
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral(" 256-color bitmaps only"));
    EXPECT_EQ(relax->StartButton()->text(), QStringLiteral("Stop"));
    relax->StartButton()->click();
    EXPECT_EQ(relax->StartButton()->text(), QStringLiteral("Start"));
    relax->Slider()->setValue(15);
    EXPECT_FLOAT_EQ(relax->Frequency(), 1.5f);
    QPointer<GRP> guard(relax);
    relax->ExitButton()->click();
    WAIT_TRUE(guard.isNull());
}

// A folder, or a named pipe no one writes to, in the picture's place is not read and keeps
// the window's opening from waiting: it opens with no picture, and Start says what it says
// of any picture it cannot ripple.
TEST_F(RelaxSpeechTest, AFolderOrAPipeInThePicturesPlaceIsNoPicture)
{
    const QString path = HomeFile(QStringLiteral("dollar.gif"));
    for (const mode_t kind : kFolderAndPipe) {
        SCOPED_TRACE(KindWord(kind));
        ASSERT_TRUE(MakeKindAt(path, kind));
        MsgBoxScript script;
        QPointer<GRP> relax;
        {
            const DiskFault::PipeRescue rescue(path);
            relax = new GRP();
            EXPECT_FALSE(rescue.Rescued()) << "the picture's read waited on the pipe";
        }
        relax->show();
        relax->StartButton()->click();
        ASSERT_EQ(script.Calls().size(), 1);
        EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral(" 256-color bitmaps only"));
        relax->StartButton()->click();
        relax->ExitButton()->click();
        WAIT_TRUE(relax.isNull());
        EXPECT_EQ(KindAt(path), kind);
        if (kind == S_IFDIR)
            ASSERT_TRUE(QDir().rmdir(path));
        else
            ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(RelaxSpeechTest, ExitDuringTheAnimationStopsItBeforeTheWindowGoes)
{
    ASSERT_TRUE(ColumnPicture(40, 20).save(HomeFile(QStringLiteral("dollar.gif")), "PNG"));
    MsgBoxScript script;
    auto *relax = new GRP();
    relax->show();
    QPointer<GRP> guard(relax);
    QTimer::singleShot(50, relax, [relax] { relax->ExitButton()->click(); });
    relax->StartButton()->click(); // runs until Exit
    EXPECT_TRUE(script.Calls().isEmpty());
    EXPECT_GT(relax->Manip()->Phase(), 0);
    WAIT_TRUE(guard.isNull());
}

// The frame loop runs inside the Start click. A close of the window by any route is Exit and
// the program's quit ends the loop too: the Start click returns, and after an Exit the window
// goes. A watchdog stops a loop that would not end, so that the test ends either way.
TEST_F(RelaxSpeechTest, TheRippleLoopEndsOnEveryCloseAndOnQuit)
{
    ASSERT_TRUE(ColumnPicture(40, 20).save(HomeFile(QStringLiteral("dollar.gif")), "PNG"));
    const struct
    {
        const char *route;
        std::function<void(GRP *)> act;
        bool released; // Exit lets the window go; at a quit the program goes instead
    } routes[] = {
        {"Exit", [](GRP *g) { g->ExitButton()->click(); }, true},
        {"Esc key", [](GRP *g) { QTest::keyClick(g->windowHandle(), Qt::Key_Escape); }, true},
        {"close event (title bar)", [](GRP *g) { g->close(); }, true},
        // What the window manager sends for Alt+F4 or a screen reader's close.
        {"window system close", [](GRP *g) { g->windowHandle()->close(); }, true},
        {"program quit", [](GRP *) { MarkProgramQuitting(); }, false},
    };
    for (const auto &r : routes) {
        SCOPED_TRACE(r.route);
        ResetProgramQuitting();
        MsgBoxScript script;
        auto *relax = new GRP();
        relax->show();
        relax->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(relax));
        const QPointer<GRP> guard(relax);
        bool stuck = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            stuck = true;
            if (guard)
                guard->Manip()->DoRipple(0.1f); // asks the loop to stop
        });
        watchdog.start(5000);
        QTimer::singleShot(100, relax, [&r, relax] { r.act(relax); });
        relax->StartButton()->click(); // the animation, until one of the routes ends it
        watchdog.stop();
        EXPECT_FALSE(stuck) << "the frame loop went on after the window closed";
        EXPECT_TRUE(script.Calls().isEmpty());
        ASSERT_TRUE(guard);
        EXPECT_GT(relax->Manip()->Phase(), 0);
        EXPECT_EQ(relax->Manip()->IsPlay(), QStringLiteral("True"));
        if (r.released) {
            EXPECT_FALSE(relax->isVisible());
            WAIT_TRUE(guard.isNull());
        } else {
            delete relax;
        }
    }
    ResetProgramQuitting();
}

TEST_F(RelaxSpeechTest, SpeechLinksFollowTheEngineState)
{
    QStringList log;
    auto *engine = new FakeSpeechEngine(&log);
    frmSpeech speech(nullptr, std::unique_ptr<SpeechEngine>(engine));
    EXPECT_FALSE(speech.NavLink(frmSpeech::Resume)->isEnabled());
    EXPECT_TRUE(speech.NavLink(frmSpeech::Pause)->isEnabled());
    engine->TtsSpeak(QStringLiteral("one. two."));
    speech.lblNav_Click(frmSpeech::Pause);
    EXPECT_TRUE(speech.NavLink(frmSpeech::Resume)->isEnabled());
    for (int i : {frmSpeech::Pause, frmSpeech::Stop, frmSpeech::Rewind, frmSpeech::Forward})
        EXPECT_FALSE(speech.NavLink(i)->isEnabled()) << i;
    speech.lblNav_Click(frmSpeech::Resume);
    EXPECT_FALSE(speech.NavLink(frmSpeech::Resume)->isEnabled());
    speech.lblNav_Click(frmSpeech::Forward);
    speech.lblNav_Click(frmSpeech::Rewind);
    EXPECT_TRUE(speech.NavLink(frmSpeech::Close)->isEnabled());
    EXPECT_TRUE(speech.NavLink(frmSpeech::Hide)->isEnabled());
    EXPECT_EQ(log, (QStringList{QStringLiteral("speak:one. two."), QStringLiteral("pause"), QStringLiteral("resume"),
                               QStringLiteral("forward"), QStringLiteral("rewind")}));
}

// Close clicked twice quickly: the second click, delivered while the first one yields, is
// refused, and the window goes once.
TEST_F(RelaxSpeechTest, SpeechCloseClickedTwiceClosesOnce)
{
    QStringList log;
    QPointer<frmSpeech> speech = new frmSpeech(nullptr, std::make_unique<FakeSpeechEngine>(&log));
    speech->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(speech));
    for (int i = 0; i < 2; ++i)
        PostClick(speech->NavLink(frmSpeech::Close));
    WAIT_TRUE(speech.isNull());
    EXPECT_EQ(log, QStringList{QStringLiteral("stop")});
}
