// The summary options dialog, offscreen: its boxes, the stored choice, Generate and Cancel.
#include "DiskFault.h"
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

// Box states as States() spells them, one digit per box in box order: 1 ticked, 0 clear. The
// dialog shows these when nothing usable is stored.
const QString Defaults = QStringLiteral("111111111011110010");
// The same states in stored form: a leading comma, then each box's digit followed by a comma.
// Generate on an untouched dialog stores exactly this text.
const QString DefaultText = QStringLiteral(",1,1,1,1,1,1,1,1,1,0,1,1,1,1,0,0,1,0,");

// Reads every box in d.chk in order and turns its check state into one digit: 0 unchecked, 1
// checked, 2 partially checked. A whole dialog can then be compared as one string.
QString States(const SummaryOpt& d)
{
    QString s;
    for (QCheckBox* box : d.chk)
        s += QChar(u'0' + (box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0));
    return s;
}

// Named fixture that groups the dialog tests; all setup comes from SummaryHome.
class SummaryOptDialog : public SummaryHome
{
};

TEST_F(SummaryOptDialog, BoxesAsDesigned)
{
    SummaryOpt d;
    // Captions are compared exactly, index by index against d.chk, so trailing spaces and
    // spellings must match as well.
    const char* captions[] = {"Profile", "Analyst's Recommandation ", "Latest Prices", "Annual Balance Sheet ",
                              "Annual Income Statement ", "Earning Growth ", "Earning History ", "Earning Estimates ",
                              "Consensus EPS Trade ", "Insider Trader *", "Upgrades History  ", "Downgrades History ",
                              "Momentum Rating ", "Broker Reports ", "Calls *", "Puts *", "Split History", "Quarterly Reports *"};
    // BoxCount must equal the 18 captions, or the loop reads past the array.
    for (int i = 0; i < SummaryOpt::BoxCount; ++i)
        EXPECT_EQ(d.chk[i]->text(), QLatin1String(captions[i])) << i;
    EXPECT_EQ(States(d), Defaults);
    EXPECT_EQ(d.lbl1->text(), QStringLiteral("* It might take time, please be patiant.."));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("What do you want to see?"));
    // Split History stands between Momentum Rating and Broker Reports in the right column.
    EXPECT_EQ(d.chk[9]->x(), d.chk[16]->x());
    EXPECT_LT(d.chk[12]->y(), d.chk[16]->y());
    EXPECT_LT(d.chk[16]->y(), d.chk[13]->y());
    // Box 0 and box 9 head the two columns: they share a top, and the left column comes first.
    EXPECT_EQ(d.chk[0]->y(), d.chk[9]->y());
    EXPECT_LT(d.chk[0]->x(), d.chk[9]->x());
    // Generate is the default button, which is why Return in EnterGeneratesEscCancels starts
    // generating.
    EXPECT_TRUE(d.cndGenerate->isDefault());
}

TEST_F(SummaryOptDialog, StoredChoiceToBoxes)
{
    // Worked cases. In ",1,x,0,y," box 0 gets 1 and x repeats it, then box 2 gets 0 and y repeats
    // that, giving "1100". In ",0,7,x,0," the 7 keeps box 1 at its designed 1, and x repeats that
    // 1. In ",0,0" the last 0 has no comma after it, so only box 0 changes. Entries past the last
    // box are ignored.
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
    // Each case overwrites the same value. The dialog reads it only when it is constructed, so
    // each case builds a new dialog.
    for (const auto& c : cases) {
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("SummaryOpt"),
                    Variant(QString::fromLatin1(c.stored ? c.stored : "")));
        SummaryOpt d;
        EXPECT_EQ(States(d), c.states) << c.name;
    }
}

// With every box cleared, Generate must refuse. It shows exactly one box, leaves the stored value
// as it was, and opens nothing.
TEST_F(SummaryOptDialog, NothingTickedAsksAndStoresNothing)
{
    Store(QStringLiteral("SummaryOpt"), QStringLiteral(",0,1,"));
    SummaryOpt d;
    for (QCheckBox* box : d.chk)
        box->setChecked(false);
    // Message boxes raised by the click are read back from script.Calls() rather than shown.
    MsgBoxScript script;
    ShellRecorder shell;
    d.cndGenerate->click();
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("You have to select at least one option."));
    // After the refusal the first box is ticked again, so the dialog never stays with nothing
    // chosen.
    EXPECT_TRUE(d.chk[0]->isChecked());
    EXPECT_EQ(Stored(QStringLiteral("SummaryOpt")), QStringLiteral(",0,1,"));
    EXPECT_TRUE(shell.Opened().isEmpty());
}

// A stored 2 greys box 0 (Profile). A greyed box counts as a choice, so no "select at least one"
// box appears, yet the written page has no Profile section.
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

// An untouched dialog's Generate stores DefaultText, opens the page exactly once and hides the
// dialog.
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
    // A new dialog reads back what Generate stored, so its boxes match Defaults.
    SummaryOpt again;
    EXPECT_EQ(States(again), Defaults);
}

// The QPointer becomes null if the dialog is deleted. ASSERT_TRUE(d) therefore checks that
// generating did not destroy it.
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
        // Busy means both buttons are disabled and Generating() reports true at the same moment.
        sawBusy = !d->cndGenerate->isEnabled() && !d->cmdCancel->isEnabled() && d->Generating();
        // Cancel, a second Generate, Esc and close are all tried while busy; the visibility check
        // right after shows that none of them took effect.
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
    // Exactly one open shows that the second Generate started no second page.
    EXPECT_EQ(shell.Opened().size(), 1);
    EXPECT_FALSE(d->isVisible());
    // The dialog has no parent here, so the test deletes it.
    delete d;
}

// Esc hides the dialog without storing or opening anything. Return, with the window active,
// presses the default Generate button.
TEST_F(SummaryOptDialog, EnterGeneratesEscCancels)
{
    ShellRecorder shell;
    {
        SummaryOpt d;
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(shell.Opened().isEmpty());
        // Cancel leaves no SummaryOpt value at all, not even the defaults.
        EXPECT_FALSE(IsStored(QStringLiteral("SummaryOpt")));
    }
    SummaryOpt d;
    d.show();
    d.activateWindow();
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(shell.Opened(), QStringList{PagePath()});
}

// A directory at the page path cannot be replaced by a file. The result is one "File not saved"
// box naming the path, the directory and its contents kept, nothing opened, and the dialog still
// closing.
TEST_F(SummaryOptDialog, PageThatCannotBeReplacedIsNotOpened)
{
    ASSERT_TRUE(QDir().mkpath(PagePath() + QStringLiteral("/kept")));
    ShellRecorder shell;
    MsgBoxScript boxes;
    SummaryOpt d;
    d.show();
    d.cndGenerate->click();
    EXPECT_TRUE(shell.Opened().isEmpty());
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("File not saved"));
    EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(QStringLiteral("The file ") + QDir::toNativeSeparators(PagePath())));
    EXPECT_TRUE(QFileInfo(PagePath() + QStringLiteral("/kept")).isDir());
    EXPECT_FALSE(d.isVisible());
}

// The parameter is the kind of disk fault; DISK_FAULT_INSTANTIATE below runs the test for its
// kinds.
class SummaryOptOnARefusingDisk : public SummaryHome, public ::testing::WithParamInterface<DiskFault::Kind>
{
};

// Generate on a disk that takes neither the settings file nor the page: a choice the user
// left as it was is not said, one changed is said in the settings box, and the page that
// could not be written is said, naming it and why; nothing is opened.
TEST_P(SummaryOptOnARefusingDisk, ThePageIsSaidAndOnlyAChangedChoice)
{
    Store(QStringLiteral("Filler"), QString(6000, QLatin1Char('f')));  // a settings file the disk refuses
    // The lambda's map comes back as report.values, which the checks after the run read.
    DISK_FAULT_RUN(report, GetParam(), dir.path(), 4096, [&] {
        QVariantMap out;
        // Pass false generates with the boxes as opened. Pass true first clicks box 2 (Latest
        // Prices), so the choice to store differs from the stored one.
        for (const bool change : {false, true}) {
            MsgBoxScript boxes;
            ShellRecorder shell;
            SummaryOpt d;
            d.show();
            if (change)
                d.chk[2]->click();
            d.cndGenerate->click();
            QStringList told;
            for (const MsgBoxScript::Call& call : boxes.Calls())
                told << call.title + QStringLiteral(": ") + call.prompt;
            const QString name = change ? QStringLiteral("changed") : QStringLiteral("as it opened");
            out[name + QStringLiteral(" told")] = told;
            out[name + QStringLiteral(" opened")] = shell.Opened();
            // Records whether a page file exists at all after the failed write.
            out[name + QStringLiteral(" page")] = QFileInfo::exists(PagePath());
        }
        return out;
    });
    // No page was there before: none is said to keep anything.
    const QString page = QStringLiteral("File not saved: The file %1 could not be saved: %2.\r\nThe page is not "
                                        "opened.")
                             .arg(QDir::toNativeSeparators(PagePath()),
                                  FileWriteErrorText(GetParam() == DiskFault::Kind::FullDisk ? FileWriteError::DiskFull
                                                                                             : FileWriteError::TooLarge));
    // The expected error text follows the parameter: FullDisk gives DiskFull, and any other kind
    // gives TooLarge.
    const QString settings = QStringLiteral("Settings not saved: Your change could not be saved in the settings file "
                                            "%1: %2.\r\nNot saved, so kept as before: the parts the summary shows. "
                                            "This summary shows the parts ticked all the same.")
                                 .arg(QDir::toNativeSeparators(RegistryStore::Instance().FilePath()),
                                      FileWriteErrorText(GetParam() == DiskFault::Kind::FullDisk
                                                             ? FileWriteError::DiskFull
                                                             : FileWriteError::TooLarge));
    EXPECT_EQ(report.values[QStringLiteral("as it opened told")].toStringList(), QStringList{page});
    // Only the changed pass raises the settings box, and it comes before the page box.
    EXPECT_EQ(report.values[QStringLiteral("changed told")].toStringList(), (QStringList{settings, page}));
    for (const char* name : {"as it opened", "changed"}) {
        EXPECT_TRUE(report.values[QLatin1String(name) + QStringLiteral(" opened")].toStringList().isEmpty()) << name;
        EXPECT_FALSE(report.values[QLatin1String(name) + QStringLiteral(" page")].toBool()) << name;
    }
}

// Registers the parameterised test once for each kind DISK_FAULT_INSTANTIATE supplies.
DISK_FAULT_INSTANTIATE(SummaryOptOnARefusingDisk);

} // namespace
