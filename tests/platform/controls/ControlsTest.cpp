// The small controls: twips and colours, the update lock, the news ticker, tray icon and speech.
#include "platform/controls/NewsTicker.h"
#include "platform/controls/TextToSpeech.h"
#include "platform/controls/TrayIcon.h"
#include "platform/controls/Twips.h"
#include "platform/controls/VbColor.h"
#include "platform/controls/WindowUpdateLock.h"
#include "WaitFor.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

// Each pair is (twips, expected pixels) at 15 twips a pixel, rounded to nearest: 22 gives 1.47 and
// so 1, 23 gives 1.53 and so 2, and -30 gives -2.
TEST(Twips, ConversionsAndPlacement)
{
    const std::vector<std::pair<double, int>> toPixels = {{0, 0}, {15, 1}, {22, 1}, {23, 2}, {8775, 585}, {-30, -2}};
    for (const auto& [twips, px] : toPixels)
        EXPECT_EQ(TwipsToPixels(twips), px) << twips;
    EXPECT_EQ(PixelsToTwips(585), 8775);
    QWidget parent;
    QWidget child(&parent);
    // Arguments are left, top, width and height in twips; each divided by 15 gives QRect(20, 10,
    // 300, 26).
    MoveTwips(&child, 300, 150, 4500, 390);
    EXPECT_EQ(child.geometry(), QRect(20, 10, 300, 26));
    EXPECT_EQ(TwipsTop(&child), 150);
    // Setting the width must leave the left edge where it was, read back as 300 twips.
    SetTwipsWidth(&child, 1500);
    EXPECT_EQ(TwipsWidth(&child), 1500);
    EXPECT_EQ(TwipsLeft(&child), 300);
}

TEST(VbColor, BlueGreenRedAndSystemColours)
{
    // A VB colour keeps red in the low byte and blue in the high byte, so 0xFF0000 is blue and
    // 0x0000FF is red.
    EXPECT_EQ(VbColorToQColor(0xFF0000), QColor(Qt::blue));
    EXPECT_EQ(VbColorToQColor(0x0000FF), QColor(Qt::red));
    EXPECT_EQ(VbColorToQColor(RGBColor(170, 250, 250)), QColor(170, 250, 250));
    // A system colour constant is resolved through the application palette, not read as bytes.
    EXPECT_EQ(VbColorToQColor(vbWindowBackground), QGuiApplication::palette().color(QPalette::Base));
    // The reverse packs 0x12, 0x34, 0x56 as 0x563412.
    EXPECT_EQ(QColorToVbColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

TEST(WindowUpdateLock, ReleasedOnEveryPath)
{
    QWidget w;
    try {
        WindowUpdateLock lock(&w);
        EXPECT_FALSE(w.updatesEnabled());
        {
            // The inner lock's release must not re-enable updates while the outer lock still
            // holds.
            WindowUpdateLock inner(&w); // nested: the outer lock still holds afterwards
        }
        EXPECT_FALSE(w.updatesEnabled());
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    // Unwinding through the throw releases the outer lock.
    EXPECT_TRUE(w.updatesEnabled());
    WindowUpdateLock early(&w);
    early.Release();
    EXPECT_TRUE(w.updatesEnabled());
    // A lock on no widget holds nothing.
    WindowUpdateLock none(nullptr);
    EXPECT_FALSE(none.Locked());
}

TEST(NewsTicker, ItemsScrollAndClickByNumber)
{
    NewsTicker t;
    t.resize(400, 26);
    // The caption is split at ';', with spaces trimmed and empty items dropped, which leaves three
    // items.
    t.setCaption(QStringLiteral("IBM 120.50;; MSFT 30.10 ;Title"));
    EXPECT_EQ(t.Items(), QStringList({"IBM 120.50", "MSFT 30.10", "Title"}));
    EXPECT_TRUE(t.Scrolling());
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    // The text enters from the right edge and moves left.
    EXPECT_EQ(t.ItemAt(5), 0);
    const int before = t.Offset();
    WAIT_TRUE(t.Offset() > before + 3);

    t.setScrolling(false);
    // An offset equal to the 400-pixel width brings the first item to the left edge, so x = 3 hits
    // item 1; items are numbered from 1.
    t.setOffset(400); // the first item now starts at the left edge
    QSignalSpy click(&t, &NewsTicker::Click);
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(3, 13));
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click.at(0).at(0).toInt(), 1);
    const int secondX = QFontMetrics(t.font()).horizontalAdvance(QStringLiteral("IBM 120.50")) + 40;
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(secondX, 13));
    ASSERT_EQ(click.count(), 2);
    EXPECT_EQ(click.at(1).at(0).toInt(), 2);

    // An empty caption stops the scrolling and leaves no item to hit.
    t.setCaption({});
    EXPECT_FALSE(t.Scrolling());
    EXPECT_EQ(t.ItemAt(3), 0);
}

TEST(TrayIcon, HarmlessWithoutANotificationArea)
{
    TrayIcon tray;
    tray.setToolTip(QStringLiteral("Double Click To Update"));
    tray.setVisible(true);
    EXPECT_TRUE(tray.Visible());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("Double Click To Update"));
    tray.setVisible(false);
}

TEST(TextToSpeech, WithoutAnEngineEveryCallDoesNothing)
{
    // With the engine "none", speech calls do nothing and the mode reads 0 even after it is set to
    // 3, but the load setting is still kept.
    TextToSpeech tts(nullptr, QStringLiteral("none"));
    EXPECT_FALSE(tts.HasEngine());
    tts.TtsSpeak(QStringLiteral("IBM is up. MSFT is down."));
    tts.TtsPause();
    tts.TtsResume();
    tts.TtsRewind();
    tts.TtsForward();
    tts.TtsStop();
    tts.setTtsMode(3);
    EXPECT_EQ(tts.TtsIsSpeaking(), 0);
    EXPECT_EQ(tts.TtsMode(), 0);
    EXPECT_EQ(tts.TtsModeQuery(1), 0);
    tts.setTtsLoadSetting(10);
    EXPECT_EQ(tts.TtsLoadSetting(), 10);
}

TEST(TextToSpeech, TextIsSpokenSentenceBySentence)
{
    // Text is split after '.', ';', '!' and line breaks, but not at ':', and the pieces are
    // trimmed; whitespace alone gives no sentences.
    EXPECT_EQ(TextToSpeech::SplitSentences(QStringLiteral("IBM is up 2. MSFT: 30.10;  Next!\r\nLast line")),
              QStringList({"IBM is up 2.", "MSFT: 30.10;", "Next!", "Last line"}));
    EXPECT_TRUE(TextToSpeech::SplitSentences(QStringLiteral("  \r\n ")).isEmpty());
}
