// The four research windows offscreen: user and program moves of the sliders, saved chart
// options, Save enabling, the graph pages, the headline boxes and the screen's choices.
#include "SettingsWriteFault.h"
#include "WebToolsFixture.h"

#include "core/WebQueries.h"
#include "platform/files/FileReplace.h"
#include "webtools/BigChart.h"
#include "webtools/Scr.h"
#include "webtools/TechGraph.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest/QTest>

namespace {

using WindowsTest = WebToolsTest;

// Returns the box's item texts in order, or an empty list for an empty box.
QStringList Items(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// These are the two frequency sets the chart window switches between, depending on the slider
// position.
const QStringList Intraday = {"1-Minute", "5-Minute", "15-Minute", "Hourly"};
const QStringList Daily = {"Daily", "Weekly", "Monthly", "Quarterly", "Yearly"};

TEST_F(WindowsTest, ChartSliderUserMovesChoosePeriodsProgramMovesDoNot)
{
    BigChart *w = ShowBigChart(nullptr);
    QComboBox *frq = w->List(ChartListId::Frq);
    EXPECT_EQ(Items(frq), Intraday);
    EXPECT_FALSE(w->cmdSave->isEnabled());

    // A value set by code leaves the tip empty and the set unchanged; only key moves choose a
    // period.
    w->Slider1->setValue(9); // the program's move
    EXPECT_EQ(Items(frq), Intraday);
    EXPECT_TRUE(w->TipText().isEmpty());
    w->Slider1->setValue(0);

    w->Slider1->setFocus();
    // Moves the slider from 0 to 5. The query's time field is the slider value plus one: 5 gives
    // time=6 here, 0 gives time=1 below, and 10 gives time=11 after reopening. With the daily set
    // the freq field is empty.
    QTest::keyClick(w->Slider1, Qt::Key_PageDown); // a click beside the thumb moves 5
    EXPECT_EQ(w->Slider1->value(), 5);
    EXPECT_EQ(w->TipText(), QStringLiteral("3 Month"));
    EXPECT_EQ(Items(frq), Daily);
    EXPECT_EQ(frq->currentText(), QStringLiteral("Daily"));
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->ChartQueryAddress().contains(QStringLiteral("symb=IBM&time=6&freq=&")));

    QTest::keyClick(w->Slider1, Qt::Key_Up); // to "2 Month", still daily
    QTest::keyClick(w->Slider1, Qt::Key_End); // to "All": the set stays
    EXPECT_EQ(w->TipText(), QStringLiteral("All"));
    EXPECT_EQ(Items(frq), Daily);
    // Home takes the slider back to 0, and the intraday set returns.
    QTest::keyClick(w->Slider1, Qt::Key_Home);
    EXPECT_EQ(Items(frq), Intraday);
    EXPECT_TRUE(w->ChartQueryAddress().contains(QStringLiteral("&time=1&freq=9&")));
}

TEST_F(WindowsTest, ChartOptionsRoundTripAndSaveEnabling)
{
    BigChart *w = ShowBigChart(nullptr);
    w->List(ChartListId::Low)->setCurrentIndex(12);
    w->List(ChartListId::Back)->setCurrentIndex(6);
    w->Slider1->setFocus();
    QTest::keyClick(w->Slider1, Qt::Key_PageDown);
    // Two page steps take the slider from 0 to 10.
    QTest::keyClick(w->Slider1, Qt::Key_PageDown); // "Year": daily set
    w->List(ChartListId::Frq)->setCurrentIndex(2);
    // A text that is not a number is replaced by 9 at once.
    w->txtMaval->setText(QStringLiteral("x")); // not a number: back to 9
    EXPECT_EQ(w->txtMaval->text(), QStringLiteral("9"));
    w->txtMaval->setText(QStringLiteral("21"));
    w->cmdSave->click();
    EXPECT_FALSE(w->cmdSave->isEnabled());
    // The options are saved as comma-separated fields with a leading and a closing comma. Back's 6
    // is the first field, Low's 12 the fifth, the moving average 21 the second to last, and the
    // slider value 10 the last.
    EXPECT_EQ(Stored(QStringLiteral("ChartOpt")), QStringLiteral(",6,2,2,3,12,0,1,0,21,10,"));
    // Focus entering the symbol box turns Save on again.
    EnterBox(w->txtSbl);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    w->cmdCancel->click();
    // Processing events lets the pending close finish before the test checks that the window is
    // gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(ChartExplorer(), nullptr);

    w = ShowBigChart(nullptr);
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(w->List(ChartListId::Low)->currentIndex(), 12);
    EXPECT_EQ(w->Slider1->value(), 10);
    // The shown position chose the daily set, and the saved frequency index is back.
    EXPECT_EQ(Items(w->List(ChartListId::Frq)), Daily);
    EXPECT_EQ(w->List(ChartListId::Frq)->currentText(), QStringLiteral("Monthly"));
    EXPECT_TRUE(w->ChartQueryAddress().contains(QStringLiteral("&time=11&freq=&")));

    // Reset returns to the intraday set and the default query. Save turns on because these values
    // differ from the saved ones.
    w->cmdReset->click();
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(Items(w->List(ChartListId::Frq)), Intraday);
    EXPECT_EQ(w->ChartQueryAddress(),
              ChartAddress({QStringLiteral("ibm"), 0, "OHLC", "Default", "Medium", "<None>", "<None>", "<None>", "NASDAQ",
                            "1-Minute", "", "9"}));

    // Saved texts without the closing comma lose the slider field.
    w->cmdCancel->click();
    QCoreApplication::processEvents();
    SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("ChartOpt"),
                QStringLiteral(",0,2,0,3,0,0,1,0,9,14"));
    w = ShowBigChart(nullptr);
    // The other fields still load, for example the index list at 3.
    EXPECT_EQ(w->Slider1->value(), 0);
    EXPECT_EQ(w->List(ChartListId::Index)->currentIndex(), 3);
}

// Save under a settings file that refuses: the settings box names the chart options, the
// stored options stay, and Save stays on for another try.
TEST_F(WindowsTest, ChartOptionsTheFileRefusesAreSaidAndSaveStaysOn)
{
    // The settings file sits in its own subfolder; the write error the test expects is
    // PathNotFound.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("conf"))));
    const QString settings = dir.filePath(QStringLiteral("conf/settings.reg"));
    RegistryStore::Instance().Open(settings);
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    Store(QStringLiteral("ChartOpt"), QStringLiteral(",0,2,0,3,0,0,1,0,9,14,"));
    BigChart *w = ShowBigChart(nullptr);
    w->List(ChartListId::Low)->setCurrentIndex(12);
    ASSERT_TRUE(w->cmdSave->isEnabled());
    MsgBoxScript boxes;
    {
        SettingsWriteFault fault(settings);
        ASSERT_TRUE(fault.Blocks());
        w->cmdSave->click();
    }
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Settings not saved"));
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("Your change could not be saved in the settings file %1: %2.\r\n"
                                                      "Not saved, so kept as before: the chart options.")
                                           .arg(QDir::toNativeSeparators(settings),
                                                FileWriteErrorText(FileWriteError::PathNotFound)));
    EXPECT_TRUE(w->cmdSave->isEnabled());
    // Reloading from disk shows that the refused Save left the old options in the file.
    RegistryStore::Instance().Reload();
    EXPECT_EQ(Stored(QStringLiteral("ChartOpt")), QStringLiteral(",0,2,0,3,0,0,1,0,9,14,"));
    // Once the fault is gone, the same Save succeeds: it turns off and brings no second box.
    w->cmdSave->click();
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(boxes.Calls().size(), 1);
}

TEST_F(WindowsTest, ChartQueryOpensAndCloses)
{
    BigChart *w = ShowBigChart(nullptr);
    // The address is read before the click, because the click closes the window.
    const QString address = w->ChartQueryAddress();
    w->cmdQuery->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.Opened(), QStringList{address});
    EXPECT_EQ(ChartExplorer(), nullptr);
}

TEST_F(WindowsTest, GraphPagesStartFromTheirValuesAndTheSpanFollowsTheThumb)
{
    TechGraph *w = ShowTechGraph(nullptr);
    EXPECT_TRUE(w->optGraph[0]->isChecked());
    EXPECT_EQ(w->D[0]->text(), QStringLiteral("30"));
    EXPECT_FALSE(w->D[1]->isVisibleTo(w));
    EXPECT_EQ(w->GraphQueryAddress(), GraphAddress(QStringLiteral("216,30,0,0,0&TESelect=216&Symbol=IBM"), 1));

    w->optGraph[3]->click();
    w->D[0]->setText(QStringLiteral("30"));
    w->optGraph[4]->click();
    EXPECT_EQ(w->lbl[1]->text(), QStringLiteral("Distance"));
    // Each graph page starts from its own values, so the 30 typed on page 3 is not kept: the page
    // comes back showing 28.
    w->optGraph[3]->click();
    EXPECT_EQ(w->D[0]->text(), QStringLiteral("28"));

    w->optGraph[2]->click(); // Insider Trading: only Sells ticked
    w->chk[0]->setChecked(false);
    EXPECT_TRUE(w->GraphQueryAddress().contains(QStringLiteral("&Oval1=0&Oval2=1&Oval3=0&Timespan=1")));
    w->optGraph[10]->click(); // Wilder RSI hides the check boxes and sends none of their states
    EXPECT_FALSE(w->chk[1]->isVisibleTo(w));
    EXPECT_TRUE(w->GraphQueryAddress().contains(QStringLiteral("213,0,0,0,0&TESelect=213&Symbol=IBM&Oval1=0&Oval2=0&")));

    // The span starts at 1 and moves only with key moves. PageDown from 0 to 5 gives 6 Month and a
    // span of 130, and one Down step gives 260.
    w->Slider1->setValue(6); // the program's move: the span stays
    EXPECT_EQ(GraphTimespan, 1);
    w->Slider1->setValue(0);
    w->Slider1->setFocus();
    QTest::keyClick(w->Slider1, Qt::Key_PageDown);
    EXPECT_EQ(w->TipText(), QStringLiteral("6 Month"));
    EXPECT_EQ(GraphTimespan, 130);
    QTest::keyClick(w->Slider1, Qt::Key_Down);
    EXPECT_EQ(GraphTimespan, 260);

    w->cmdQuery->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_TRUE(shell.Opened()[0].endsWith(QStringLiteral("&Timespan=260")));
    EXPECT_EQ(GraphExplorer(), nullptr);
    w = ShowTechGraph(nullptr);
    // Reopening the window puts the thumb back on Day and the span back to 1.
    EXPECT_EQ(GraphTimespan, 1); // the thumb shows "Day" again
}

TEST_F(WindowsTest, HeadlineBoxesAndQuery)
{
    Reuters *w = ShowReuters(nullptr, QStringLiteral("IBM"));
    // With the fixed clock on 12 July, the 7-day length puts From at 12 - 7 = 5, month 07.
    EXPECT_EQ(w->cboLength->currentText(), QStringLiteral("7 Days"));
    EXPECT_EQ(w->txtFromDay->text(), QStringLiteral("5"));
    EXPECT_EQ(w->txtFromMonth->text(), QStringLiteral("07"));
    EXPECT_EQ(w->txt_ToDay->text(), QStringLiteral("12"));
    EXPECT_EQ(w->txt_ToMonth->text(), QStringLiteral("07"));

    w->txt_ToDay->setText(QStringLiteral("15"));
    w->txt_ToMonth->setText(QStringLiteral("03"));
    w->cboLength->setCurrentIndex(0);
    // Length index 0 sets QueryLength to 24 and moves From to the 14th, one day before the new To
    // of 15 March.
    EXPECT_EQ(w->QueryLength, 24);
    EXPECT_EQ(w->txtFromDay->text(), QStringLiteral("14"));
    EXPECT_EQ(w->txtFromMonth->text(), QStringLiteral("03"));

    w->txtFromDay->setText(QStringLiteral("x"));
    // On leaving the box, a text that is not a number is emptied, and a one-digit day or month is
    // padded to two digits, as 9 becomes 09.
    LeaveBox(w->txtFromDay);
    EXPECT_EQ(w->txtFromDay->text(), QString());
    w->txt_ToDay->setText(QStringLiteral("9"));
    LeaveBox(w->txt_ToDay);
    EXPECT_EQ(w->txt_ToDay->text(), QStringLiteral("09"));
    w->txt_ToMonth->setText(QStringLiteral("3"));
    LeaveBox(w->txt_ToMonth);
    EXPECT_EQ(w->txt_ToMonth->text(), QStringLiteral("03"));
    w->txtFromMonth->setText(QStringLiteral("a")); // empties itself, not To Day
    EXPECT_EQ(w->txtFromMonth->text(), QString());
    EXPECT_EQ(w->txt_ToDay->text(), QStringLiteral("09"));
    w->txtSymbol[1]->setText(QStringLiteral("dell"));
    LeaveBox(w->txtSymbol[1]);
    EXPECT_EQ(w->txtSymbol[1]->text(), QStringLiteral("DELL"));
    w->txtSymbol[2]->setText(QStringLiteral("GE"));

    const QString expected = NewsAddress({"IBM", "DELL", "GE"}, 24, NewsDates{"5", "07", "09", "03"});
    w->cmdQuery->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.Opened(), QStringList{expected});
    EXPECT_EQ(HeadlineQueryWindow(), nullptr);
}

TEST_F(WindowsTest, HeadlineQueryRefusedStillCloses)
{
    RefuseConnection();
    MsgBoxScript script;
    // The window closes even when the connection check refuses and nothing opens.
    ShowReuters(nullptr, QStringLiteral("IBM"))->cmdQuery->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell.Opened().isEmpty());
    EXPECT_EQ(HeadlineQueryWindow(), nullptr);
}

TEST_F(WindowsTest, ScreenChoicesResetAndColours)
{
    Scr *w = ScreenWindow();
    w->show();
    // The first Show, with nothing chosen, opens ScreenAddress({}).
    w->cmdShow->click();
    w->Option(Scr::SP, 2)->click();
    w->Option(Scr::PEG, 6)->click();
    w->lstIndestry->setCurrentRow(193);
    w->cmdShow->click();
    // The chosen option is drawn blue and each option not chosen grey.
    EXPECT_EQ(w->Option(Scr::PEG, 6)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(w->Option(Scr::PEG, 0)->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    w->cmdReset->click();
    w->cmdShow->click();
    ScreenChoice pick;
    pick.sandp = 2;
    pick.peg = 6;
    pick.industryRow = 193;
    // Reset puts the S&P 500 group on "Yes", every other group on "None" and the list on its first row.
    ScreenChoice reset;
    reset.sandp = 1;
    // Three Shows opened three addresses, in click order: the blank choice, the picks, and the
    // reset choice.
    EXPECT_EQ(shell.Opened(), (QStringList{ScreenAddress({}), ScreenAddress(pick), ScreenAddress(reset)}));
    EXPECT_EQ(w->Options(Scr::SP)->checkedId(), 1);
    EXPECT_EQ(w->Option(Scr::SP, 1)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(w->Option(Scr::SP, 2)->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(w->Options(Scr::PEG)->checkedId(), 0);

    RefuseConnection();
    MsgBoxScript script;
    w->cmdShow->click();
    // Under a refused connection the fourth Show opens nothing, so the count stays at 3.
    EXPECT_EQ(shell.Opened().size(), 3);
}

} // namespace
