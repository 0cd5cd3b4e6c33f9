// The summary options dialog, offscreen: its boxes, the stored choice, Generate and Cancel.
#include "SummaryTestHome.h"

#include "WaitFor.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "reports/SummaryOpt.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

const QString Defaults = QStringLiteral("111111111011110010");
const QString DefaultText = QStringLiteral(",1,1,1,1,1,1,1,1,1,0,1,1,1,1,0,0,1,0,");

QString States(const SummaryOpt& d)
{
    QString s;
    for (QCheckBox* box : d.chk)
        s += QChar(u'0' + (box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0));
    return s;
}

class SummaryOptDialog : public SummaryHome
{
};

TEST_F(SummaryOptDialog, BoxesAsDesigned)
{
    SummaryOpt d;
    const char* captions[] = {"Profile", "Analyst's Recommandation ", "Latest Prices", "Annual Balance Sheet ",
                              "Annual Income Statement ", "Earning Growth ", "Earning History ", "Earning Estimates ",
                              "Consensus EPS Trade ", "Insider Trader *", "Upgrades History  ", "Downgrades History ",
                              "Momentum Rating ", "Broker Reports ", "Calls *", "Puts *", "Split History", "Quarterly Reports *"};
    for (int i = 0; i < SummaryOpt::BoxCount; ++i)
        EXPECT_EQ(d.chk[i]->text(), QLatin1String(captions[i])) << i;
    EXPECT_EQ(States(d), Defaults);
    EXPECT_EQ(d.lbl1->text(), QStringLiteral("* It might take time, please be patiant.."));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("What do you want to see?"));
    // Split History stands between Momentum Rating and Broker Reports in the right column.
    EXPECT_EQ(d.chk[9]->x(), d.chk[16]->x());
    EXPECT_LT(d.chk[12]->y(), d.chk[16]->y());
    EXPECT_LT(d.chk[16]->y(), d.chk[13]->y());
    EXPECT_EQ(d.chk[0]->y(), d.chk[9]->y());
    EXPECT_LT(d.chk[0]->x(), d.chk[9]->x());
    EXPECT_TRUE(d.cndGenerate->isDefault());
}

TEST_F(SummaryOptDialog, StoredChoiceToBoxes)
{
    struct
    {
        const char* name;
        const char* stored;   // nullptr: no value
        QString states;
    } const cases[] = {
        {"missing", nullptr, Defaults},
        {"default text", ",1,1,1,1,1,1,1,1,1,0,1,1,1,1,0,0,1,0,", Defaults},
        {"short", ",0,0,", QStringLiteral("00") + Defaults.mid(2)},
        {"last entry needs its comma", ",0,0", QStringLiteral("0") + Defaults.mid(1)},
        {"non-digit repeats the state before it", ",1,x,0,y,", QStringLiteral("1100") + Defaults.mid(4)},
        {"non-digit first is clear", ",x,", QStringLiteral("0") + Defaults.mid(1)},
        {"two is greyed", ",2,0,", QStringLiteral("20") + Defaults.mid(2)},
        {"seven leaves the box as designed", ",0,7,x,0,", QStringLiteral("0110") + Defaults.mid(4)},
        {"extra entries", ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,", QString(18, u'0')},
    };
    for (const auto& c : cases) {
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("SummaryOpt"),
                    Variant(QString::fromLatin1(c.stored ? c.stored : "")));
        SummaryOpt d;
        EXPECT_EQ(States(d), c.states) << c.name;
    }
}

TEST_F(SummaryOptDialog, NothingTickedAsksAndStoresNothing)
{
    Store(QStringLiteral("SummaryOpt"), QStringLiteral(",0,1,"));
    SummaryOpt d;
    for (QCheckBox* box : d.chk)
        box->setChecked(false);
    MsgBoxScript script;
    ShellRecorder shell;
    d.cndGenerate->click();
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("You have to select at least one option."));
    EXPECT_TRUE(d.chk[0]->isChecked());
    EXPECT_EQ(Stored(QStringLiteral("SummaryOpt")), QStringLiteral(",0,1,"));
    EXPECT_TRUE(shell.Opened().isEmpty());
}

TEST_F(SummaryOptDialog, GreyedBoxCountsButIncludesNothing)
{
    Store(QStringLiteral("SummaryOpt"), QStringLiteral(",2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"));
    SummaryOpt d;
    MsgBoxScript script;
    ShellRecorder shell;
    d.show();
    d.cndGenerate->click();
    EXPECT_TRUE(script.Calls().isEmpty());
    QFile page(PagePath());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_FALSE(page.readAll().contains("Profile:"));
}

TEST_F(SummaryOptDialog, GenerateStoresWritesOpensAndCloses)
{
    SummaryOpt d;
    ShellRecorder shell;
    d.show();
    d.cndGenerate->click();
    EXPECT_EQ(Stored(QStringLiteral("SummaryOpt")), DefaultText);
    EXPECT_EQ(shell.Opened(), QStringList{PagePath()});
    EXPECT_FALSE(d.isVisible());
    // The label keeps the last section's progress text.
    EXPECT_EQ(d.lbl1->text(), QStringLiteral("Processing Broker report, please wait.."));
    SummaryOpt again;
    EXPECT_EQ(States(again), Defaults);
}

TEST_F(SummaryOptDialog, ButtonsEscAndCloseDoNothingWhileGenerating)
{
    QPointer<SummaryOpt> d = new SummaryOpt;
    ShellRecorder shell;
    d->show();
    bool sawBusy = false;
    bool tried = false;
    // Runs in the generator's first yield.
    QTimer::singleShot(0, d, [&] {
        tried = true;
        sawBusy = !d->cndGenerate->isEnabled() && !d->cmdCancel->isEnabled() && d->Generating();
        d->cmdCancel_Click();
        d->cndGenerate_Click();
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        EXPECT_TRUE(d->isVisible());
    });
    d->cndGenerate->click();
    ASSERT_TRUE(d);
    EXPECT_TRUE(tried);
    EXPECT_TRUE(sawBusy);
    EXPECT_EQ(shell.Opened().size(), 1);
    EXPECT_FALSE(d->isVisible());
    delete d;
}

TEST_F(SummaryOptDialog, EnterGeneratesEscCancels)
{
    ShellRecorder shell;
    {
        SummaryOpt d;
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(shell.Opened().isEmpty());
        EXPECT_FALSE(IsStored(QStringLiteral("SummaryOpt")));
    }
    SummaryOpt d;
    d.show();
    d.activateWindow();
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(shell.Opened(), QStringList{PagePath()});
}

TEST_F(SummaryOptDialog, PageThatCannotBeReplacedIsNotOpened)
{
    ASSERT_TRUE(QDir().mkpath(PagePath() + QStringLiteral("/kept")));
    ShellRecorder shell;
    SummaryOpt d;
    d.show();
    d.cndGenerate->click();
    EXPECT_TRUE(shell.Opened().isEmpty());
    EXPECT_TRUE(QFileInfo(PagePath() + QStringLiteral("/kept")).isDir());
    EXPECT_FALSE(d.isVisible());
}

} // namespace
