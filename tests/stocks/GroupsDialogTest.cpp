// The groups dialog: editing a set's symbols and alerts keeps every other stock's data.
#include "InsideTheRollUp.h"
#include "OpenWatch.h"
#include "SettingsWriteFault.h"
#include "StocksTestSupport.h"
#include "UserInput.h"
#include "WaitFor.h"

#include "core/ErrorLog.h"
#include "core/mdlRegistry.h"
#include "core/SharedState.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/HandlerStack.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/files/Registry.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "stocks/SetNames.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/ui/ActionLabel.h"
#include "stocks/ui/StkSet.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

StockRecord Quoted(const char *symbol, float low, float high)
{
    StockRecord s = QuotedStock(QString::fromLatin1(symbol));
    s.LowAlert = low;
    s.HighAlert = high;
    return s;
}

QStringList Items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void Choose(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            list->setCurrentRow(i);
}

} // namespace

class GroupsDialogTest : public StocksTest
{
protected:
    void SetUp() override
    {
        StocksTest::SetUp();
        ResetSharedState();
        ResetStocksHooks();
        RegistryStore::Instance().Open(FilePath(QStringLiteral("settings.reg")));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
        Stocks[0] = Quoted("IBM", 10, 15);
        Stocks[1] = Quoted("T2", 0, 30);
        Stocks[2] = Quoted("AAA", 1, 2);
        SaveStocks();
        CurrentSet = 4;  // opening the dialog chooses set 0
        Stocks.fill(StockRecord{});
        Stocks[5].Symbol = QStringLiteral("OF SET 4");
        SaveStocks();
        ResetStockTables();
    }
    void TearDown() override
    {
        ResetStocksHooks();
        ResetSharedState();
        StocksTest::TearDown();
    }

    static std::array<StockRecord, StockRows> SetOnDisk(int set)
    {
        const int keep = CurrentSet;
        CurrentSet = set;
        ReadStocks();
        const auto table = Stocks;
        CurrentSet = keep;
        ReadStocks();
        return table;
    }

    MsgBoxScript boxes;
};

TEST_F(GroupsDialogTest, OpensOnSetZeroWithDefaultNames)
{
    StkSet dialog;
    EXPECT_EQ(CurrentSet, 0);
    ASSERT_EQ(dialog.lstSets->count(), 21);
    EXPECT_EQ(dialog.lstSets->item(0)->text(), QStringLiteral("Group0"));
    EXPECT_EQ(dialog.lstSets->item(20)->text(), QStringLiteral("Group20"));
    EXPECT_EQ(Items(dialog.lstStk), (QStringList{"IBM", "T2", "AAA"}));
    EXPECT_TRUE(dialog.lblAction[0]->isEnabled());
    EXPECT_FALSE(dialog.cmdApply->isEnabled());

    boxes.QueueInput(QString());  // an empty name keeps the old one
    dialog.lstSets_DblClick();
    EXPECT_EQ(SetName(0), QStringLiteral("Group0"));
    boxes.QueueInput(QStringLiteral("Growth"));
    dialog.lstSets_DblClick();
    EXPECT_EQ(SetName(0), QStringLiteral("Growth"));
    EXPECT_EQ(dialog.lstSets->item(0)->text(), QStringLiteral("Growth"));
    EXPECT_EQ(dialog.lstSets->currentRow(), 0);
    EXPECT_EQ(boxes.Calls().size(), 2); // the two names asked; a kept name shows no box
}

// With the settings file near its cap, a long new name is refused by the store: the set
// keeps its old name, the error log has the fault, and the user is told.
TEST_F(GroupsDialogTest, ARenameTheSettingsFileCannotTakeIsToldAndTheOldNameStays)
{
    ASSERT_TRUE(RenameSet(2, QStringLiteral("Tech")));
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    ASSERT_TRUE(SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("Filler"),
                            QString(int(RegistryStore::MaxFileBytes) - 1000, QLatin1Char('x'))));
    StkSet dialog;
    dialog.lstSets->setCurrentRow(2);
    boxes.QueueInput(QString(2000, QLatin1Char('L')));
    const qsizetype asked = boxes.Calls().size();
    dialog.lstSets_DblClick();

    EXPECT_EQ(SetName(2), QStringLiteral("Tech"));
    EXPECT_EQ(dialog.lstSets->item(2)->text(), QStringLiteral("Tech"));
    ASSERT_EQ(boxes.Calls().size(), asked + 2); // the name asked, then the fault told
    const MsgBoxScript::Call &told = boxes.Calls().last();
    EXPECT_EQ(told.prompt, QStringLiteral("Your change could not be saved in the settings file %1: it would grow "
                                          "past 16 MB, more than the program reads.\r\n"
                                          "Not saved, so kept as before: the name of the set Tech.")
                               .arg(QDir::toNativeSeparators(FilePath(QStringLiteral("settings.reg")))));
    EXPECT_EQ(told.title, QStringLiteral("Settings not saved"));
    const QByteArray log = ReadFileBytes(ErrorLogPath()).value_or(QByteArray());
    EXPECT_TRUE(log.contains("could not be written: HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5\\Groups\\Group2"))
        << log.toStdString();
}

// A name with characters the settings file (windows-1252) cannot hold would come back with
// "?" in their place: it is refused before anything is stored, and the box names them, each
// isolated (FSI ... PDI) so that right-to-left letters keep the list's order on screen.
TEST_F(GroupsDialogTest, ANameTheSettingsFileCannotHoldIsRefusedNamingItsCharacters)
{
    const struct
    {
        const char *what;
        QString name;
        QString lacks;
    } cases[] = {
        {"Hebrew", QString::fromUtf8("\u05de\u05e0\u05d9\u05d5\u05ea"),
         QString::fromUtf8("\u2068\"\u05de\"\u2069, \u2068\"\u05e0\"\u2069, \u2068\"\u05d9\"\u2069, "
                           "\u2068\"\u05d5\"\u2069 and \u2068\"\u05ea\"\u2069")},
        {"right-to-left mark", QString::fromUtf8("Tech\u200f"), QString::fromUtf8("\u2068U+200F\u2069")},
        {"emoji", QString::fromUtf8("Growth \U0001F680"), QString::fromUtf8("\u2068\"\U0001F680\"\u2069")},
    };
    StkSet dialog;
    dialog.lstSets->setCurrentRow(1);
    const QByteArray before = FileBytes(QStringLiteral("settings.reg"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.QueueInput(c.name);
        const qsizetype asked = boxes.Calls().size();
        dialog.lstSets_DblClick();
        ASSERT_EQ(boxes.Calls().size(), asked + 2);  // the name asked, then what the file cannot hold
        EXPECT_EQ(boxes.Calls().last().title, QStringLiteral("Settings not saved"));
        EXPECT_EQ(boxes.Calls().last().prompt,
                  QStringLiteral("Your change could not be saved in the settings file %1.\r\nThe settings file holds "
                                 "windows-1252 text, which has no %2, so this is kept as before: the name of the "
                                 "set Group1.")
                      .arg(QDir::toNativeSeparators(FilePath(QStringLiteral("settings.reg"))), c.lacks));
        EXPECT_EQ(SetName(1), QStringLiteral("Group1"));
        EXPECT_EQ(dialog.lstSets->item(1)->text(), QStringLiteral("Group1"));
        EXPECT_EQ(FileBytes(QStringLiteral("settings.reg")), before);
    }
    // A name the code page holds, accents and the euro sign included, is kept as typed.
    boxes.QueueInput(QString::fromUtf8("Caf\u00e9 \u20ac"));
    dialog.lstSets_DblClick();
    EXPECT_EQ(SetName(1), QString::fromUtf8("Caf\u00e9 \u20ac"));
}

// A rename the settings file refuses (its folder cannot be written, which stops root too)
// leaves the old name everywhere the main window's set is named, and no later save that
// succeeds writes it: a restart reads the old name.
TEST_F(GroupsDialogTest, ARenameTheFileRefusesLeavesTheOldNameEverywhereAndAfterARestart)
{
    const QString settings = FilePath(QStringLiteral("conf/settings.reg"));
    RegistryStore::Instance().Open(settings);
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
    ASSERT_TRUE(RenameSet(4, QStringLiteral("Tech")));
    QStringList menu, treeRoot;  // the name each shows after each call
    Hooks().LoadSets = [&] { menu << SetName(4); };
    Hooks().RecaptionStocksRoot = [&] { treeRoot << SetName(4); };
    CurrentSet = 4;  // the main window's set
    StkSet dialog;
    dialog.lstSets->setCurrentRow(4);
    {
        SettingsWriteFault fault(settings);
        ASSERT_TRUE(fault.Blocks());
        boxes.QueueInput(QStringLiteral("Energy"));
        dialog.lstSets_DblClick();
        EXPECT_EQ(boxes.Calls().last().title, QStringLiteral("Settings not saved"));
    }
    EXPECT_EQ(dialog.lstSets->item(4)->text(), QStringLiteral("Tech"));
    EXPECT_EQ(menu, QStringList{QStringLiteral("Tech")});
    EXPECT_EQ(treeRoot, QStringList{QStringLiteral("Tech")});

    dialog.lstSets->setCurrentRow(5);
    boxes.QueueInput(QStringLiteral("Bonds"));
    dialog.lstSets_DblClick();
    RegistryStore::Instance().Reload();
    EXPECT_EQ(SetName(4), QStringLiteral("Tech"));
    EXPECT_EQ(SetName(5), QStringLiteral("Bonds"));
}

// A settings file without the key of the set names (trimmed by hand, or older than the
// first run's set-up) takes a rename: the key is made and the name kept.
TEST_F(GroupsDialogTest, ARenameIntoAFileWithoutTheSetNamesKeyIsKept)
{
    WriteBytes(QStringLiteral("trimmed.reg"), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5]\r\n"
                                              "\"RunOnce\"=\"1\"\r\n\r\n");
    RegistryStore::Instance().Open(FilePath(QStringLiteral("trimmed.reg")));
    StkSet dialog;
    dialog.lstSets->setCurrentRow(3);
    boxes.QueueInput(QStringLiteral("Energy"));
    const qsizetype asked = boxes.Calls().size();
    dialog.lstSets_DblClick();
    EXPECT_EQ(boxes.Calls().size(), asked + 1);  // the name asked, nothing told
    EXPECT_EQ(dialog.lstSets->item(3)->text(), QStringLiteral("Energy"));
    RegistryStore::Instance().Reload();
    EXPECT_EQ(SetName(3), QStringLiteral("Energy"));
    EXPECT_EQ(QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("RunOnce")).ToText(),
              QStringLiteral("1"));
}

TEST_F(GroupsDialogTest, EditingTheListKeepsEveryOtherStocksRecord)
{
    const StockRecord ibm = Quoted("IBM", 10, 15), t2 = Quoted("T2", 0, 30), aaa = Quoted("AAA", 1, 2);
    StockRecord aaaAlerted = aaa;
    aaaAlerted.LowAlert = 5;
    StockRecord ibmAlerted = ibm;
    ibmAlerted.HighAlert = 20.5f;
    StockRecord msft;
    msft.Symbol = QStringLiteral("MSFT");
    StockRecord t3;
    t3.Symbol = QStringLiteral("T3");
    const struct
    {
        const char *what;
        std::function<void(StkSet &, MsgBoxScript &)> edit;
        QList<StockRecord> expected;
        int messages;
    } cases[] = {
        {"remove the first",
         [](StkSet &d, MsgBoxScript &) {
             Choose(d.lstStk, QStringLiteral("IBM"));
             d.lblAction_Click(1);
         },
         {t2, aaa}, 0},
        {"add in lower case",
         [](StkSet &d, MsgBoxScript &b) {
             b.QueueInput(QStringLiteral("msft"));
             d.lblAction_Click(0);
         },
         {ibm, t2, aaa, msft}, 0},
        {"rename the middle one",
         [](StkSet &d, MsgBoxScript &b) {
             Choose(d.lstStk, QStringLiteral("T2"));
             b.QueueInput(QStringLiteral("t3"));
             d.lblAction_Click(3);
         },
         {ibm, t3, aaa}, 0},
        {"alerts of two stocks",
         [](StkSet &d, MsgBoxScript &) {
             Choose(d.lstStk, QStringLiteral("AAA"));
             d.txtAlert[0]->setText(QStringLiteral("5"));
             Choose(d.lstStk, QStringLiteral("IBM"));
             d.txtAlert[1]->setText(QStringLiteral("20.5"));
         },
         {ibmAlerted, t2, aaaAlerted}, 0},
        {"remove above an alerted stock",
         [](StkSet &d, MsgBoxScript &) {
             Choose(d.lstStk, QStringLiteral("AAA"));
             d.txtAlert[0]->setText(QStringLiteral("5"));
             Choose(d.lstStk, QStringLiteral("T2"));
             d.lblAction_Click(1);
         },
         {ibm, aaaAlerted}, 0},
        {"symbols outside the rule, and a duplicate",
         [](StkSet &d, MsgBoxScript &b) {
             for (const char *typed : {"A B", "TOOLONGSYMBOL", "X/Y", "ibm"}) {
                 b.QueueInput(QString::fromLatin1(typed));
                 d.lblAction_Click(0);
             }
         },
         {ibm, t2, aaa}, 4},
        {"an emptied alert box keeps the alert",
         [](StkSet &d, MsgBoxScript &) {
             Choose(d.lstStk, QStringLiteral("IBM"));
             d.txtAlert[0]->clear();
         },
         {ibm, t2, aaa}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MsgBoxScript script;
        CurrentSet = 0;
        Stocks.fill(StockRecord{});
        Stocks[0] = ibm;
        Stocks[1] = t2;
        Stocks[2] = aaa;
        SaveStocks();
        {
            StkSet dialog;
            c.edit(dialog, script);
            dialog.cmdApply_Click();
        }
        EXPECT_EQ(std::count_if(script.Calls().begin(), script.Calls().end(), [](const auto &call) { return !call.input; }),
                  c.messages);
        const auto disk = SetOnDisk(0);
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(disk[size_t(i)] == c.expected[i]) << "row " << i << " " << disk[size_t(i)].Symbol.toStdString();
        EXPECT_TRUE(disk[size_t(c.expected.size())] == StockRecord{});
        EXPECT_EQ(StockCount, c.expected.size());
    }
}

// The box that refuses a symbol says the rule the symbol is held to: letters A-Z (typed in
// either case), digits 0-9 and ". ^ = -", 1 to 12 of them; a letter of another alphabet is
// outside it, as the box says.
TEST_F(GroupsDialogTest, ASymbolOutsideTheRuleIsRefusedWithTheRuleItself)
{
    const QString rule = QString::fromUtf8("A stock symbol has 1 to 12 characters, each a letter A\u2013Z, a digit "
                                           "0\u20139 or one of . ^ = -, and at least one of them a letter or a digit.");
    const struct
    {
        QString typed;
        QString added;  // empty: refused with the rule
    } cases[] = {
        {QString::fromUtf8("\u05d0\u05d1"), {}},          // Hebrew letters
        {QString::fromUtf8("CAF\u00c9"), {}},               // a Latin letter outside A-Z
        {QString::fromUtf8("\u0661\u0662"), {}},           // Arabic-Indic digits
        {QStringLiteral("ABCDEFGHIJKLM"), {}},              // 13 characters
        {QStringLiteral("..."), {}},                        // no letter or digit
        {QStringLiteral("brk.b"), QStringLiteral("BRK.B")},
        {QStringLiteral("^DJI"), QStringLiteral("^DJI")},
        {QStringLiteral("EURUSD=X"), QStringLiteral("EURUSD=X")},
        {QStringLiteral("ABCDEFGHIJ-1"), QStringLiteral("ABCDEFGHIJ-1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        MsgBoxScript script;
        StkSet dialog;
        const int before = dialog.lstStk->count();
        script.QueueInput(c.typed);
        dialog.lblAction_Click(0);
        if (c.added.isEmpty()) {
            ASSERT_EQ(script.Calls().size(), 2);
            EXPECT_EQ(script.Calls()[1].title, QStringLiteral("Invalid stock symbol"));
            EXPECT_EQ(script.Calls()[1].prompt, rule);
            EXPECT_EQ(dialog.lstStk->count(), before);
        } else {
            EXPECT_EQ(script.Calls().size(), 1);
            ASSERT_EQ(dialog.lstStk->count(), before + 1);
            EXPECT_EQ(dialog.lstStk->item(before)->text(), c.added);
        }
    }
}

TEST_F(GroupsDialogTest, LetterInAnAlertBoxIsRefused)
{
    StkSet dialog;
    Choose(dialog.lstStk, QStringLiteral("IBM"));
    dialog.txtAlert[1]->setText(QStringLiteral("1x"));
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].prompt, QStringLiteral("Please type numbers."));
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Numbers only"));
    EXPECT_TRUE(dialog.txtAlert[1]->text().isEmpty());
}

TEST_F(GroupsDialogTest, ChangingSetAsksBeforeDroppingEditsAndWaitsForAnUpdate)
{
    StkSet dialog;
    boxes.QueueInput(QStringLiteral("NEW"));
    dialog.lblAction_Click(0);

    boxes.QueueAnswer(vbCancel);
    dialog.lstSets->setCurrentRow(4);
    EXPECT_EQ(dialog.lstSets->currentRow(), 0);
    EXPECT_EQ(CurrentSet, 0);
    EXPECT_TRUE(Items(dialog.lstStk).contains(QStringLiteral("NEW")));

    bool busy = true;
    Hooks().UpdateRunBusy = [&] { return busy; };
    dialog.lstSets->setCurrentRow(4);
    EXPECT_EQ(CurrentSet, 0);
    EXPECT_EQ(boxes.Calls().last().title, QStringLiteral("Update running"));
    busy = false;

    boxes.QueueAnswer(vbYes);
    dialog.lstSets->setCurrentRow(4);
    EXPECT_EQ(CurrentSet, 4);
    EXPECT_EQ(Items(dialog.lstStk), QStringList{"OF SET 4"});
    EXPECT_EQ(SetOnDisk(0)[3].Symbol, QStringLiteral("NEW"));

    dialog.cmdCancel_Click();  // the main window's set comes back
    EXPECT_EQ(CurrentSet, 4);
}

TEST_F(GroupsDialogTest, OkWritesTheSetAndSelectsItInTheMainWindow)
{
    CurrentSet = 7;
    int selected = -1, captions = 0;
    Hooks().SelectSet = [&](int set) { selected = set; };
    Hooks().LoadSets = [&] { ++captions; };
    StkSet dialog;
    Choose(dialog.lstStk, QStringLiteral("AAA"));
    dialog.lblAction_Click(1);
    dialog.cmdOK_Click();
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(StockCount, 2);
}

TEST_F(GroupsDialogTest, CancelBringsBackTheMainWindowsSet)
{
    CurrentSet = 4;
    StkSet dialog;
    EXPECT_EQ(CurrentSet, 0);
    dialog.cmdCancel_Click();
    EXPECT_EQ(CurrentSet, 4);
    EXPECT_EQ(Stocks[5].Symbol, QStringLiteral("OF SET 4"));
}

// Esc is the dialog's own key and Alt+C is Cancel's: each is Cancel, taken at the key. When the
// key returns the dialog has gone (or is leaving) and the main window's set is current again.
TEST_F(GroupsDialogTest, EscAndCancelsAccessKeyCancelAtTheKey)
{
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        const Qt::Key key = modifiers ? Qt::Key_C : Qt::Key_Escape;
        SCOPED_TRACE(modifiers ? "Alt+C" : "Esc");
        CurrentSet = 4;
        QPointer<StkSet> dialog = ShowGroupsDialog();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_EQ(dialog->cmdCancel->shortcut(), QKeySequence(QStringLiteral("Alt+C")));

        KeyThroughTheWindow(dialog, key, modifiers);

        EXPECT_TRUE(Gone(dialog) || WindowLeaving(dialog) || !dialog->isVisible());
        EXPECT_EQ(CurrentSet, 4);
        WAIT_TRUE(dialog.isNull());
    }
}

// Clicks queued behind a Cancel reach the dialog while it rolls up to close: it closes once,
// and an OK behind the Cancel writes nothing of what Cancel dropped.
TEST_F(GroupsDialogTest, ClicksDuringTheRollCloseTheDialogOnceAndCancelHolds)
{
    const QList<QStringList> clicks = {{"cmdCancel", "cmdCancel", "cmdCancel"}, {"cmdCancel", "cmdOK"}};
    for (const QStringList& buttons : clicks) {
        SCOPED_TRACE(buttons.join(QLatin1Char(' ')).toStdString());
        CurrentSet = 4;
        QPointer<StkSet> dialog = ShowGroupsDialog();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        Choose(dialog->lstStk, QStringLiteral("AAA"));
        dialog->lblAction_Click(1);
        for (const QString& name : buttons)
            PostClick(dialog->findChild<QPushButton*>(name));
        WAIT_TRUE(dialog.isNull());
        EXPECT_EQ(CurrentSet, 4);
        EXPECT_EQ(Stocks[5].Symbol, QStringLiteral("OF SET 4"));
        EXPECT_EQ(SetOnDisk(0)[2].Symbol, QStringLiteral("AAA"));
    }
}

// Apply given while the dialog rolls up after Cancel, by any route, writes nothing: the set
// file keeps the stock that Cancel dropped from the list.
TEST_F(GroupsDialogTest, ApplyDuringTheRollUpAfterCancelWritesNothing)
{
    for (const PressRoute& route : PressRoutes()) {
        SCOPED_TRACE(route.name);
        CurrentSet = 0; // Cancel keeps set 0 current: an Apply would write it
        QPointer<StkSet> dialog = ShowGroupsDialog();
        if (!route.Reaches(dialog->cmdApply)) {
            delete dialog.data(); // Apply has no access key
            continue;
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        Choose(dialog->lstStk, QStringLiteral("AAA"));
        dialog->lblAction_Click(1);
        ASSERT_TRUE(dialog->cmdApply->isEnabled());
        const InsideTheRollUp inside(dialog, [&] { route.inside(dialog->cmdApply); });
        if (route.before)
            route.before(dialog->cmdApply);

        dialog->cmdCancel->click();

        EXPECT_TRUE(inside.Ran());
        WAIT_TRUE(dialog.isNull());
        EXPECT_EQ(SetOnDisk(0)[2].Symbol, QStringLiteral("AAA"));
    }
}

TEST_F(GroupsDialogTest, CompanyNameIsEncodedIntoTheLookupAddress)
{
    ShellRecorder shell;
    StkSet dialog;
    boxes.QueueInput(QStringLiteral("A&B Co/x?y"));
    const YieldAfterOpenWatch watch(shell);
    dialog.lblAction_Click(2);
    EXPECT_FALSE(watch.Seen()) << "the lookup yields after its open";
    ASSERT_EQ(shell.Opened().size(), 1);
    EXPECT_TRUE(shell.Opened()[0].endsWith(QStringLiteral("/l?s=A%26B%20Co%2Fx%3Fy"))) << shell.Opened()[0].toStdString();
}

TEST_F(GroupsDialogTest, ASetHoldsAtMost201Stocks)
{
    CurrentSet = 0;
    for (int i = 0; i < StockRows; ++i)
        Stocks[size_t(i)].Symbol = QStringLiteral("S%1").arg(i);
    SaveStocks();
    StkSet dialog;
    dialog.lblAction_Click(0);
    EXPECT_EQ(boxes.Calls().last().title, QStringLiteral("Set full"));
    EXPECT_EQ(dialog.lstStk->count(), 201);
}

// The groups dialog under a real box: no script answers here.
class GroupsDialogUnderABox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        SetAppPath(home.path());
        ResetSharedState();
        ResetStocksHooks();
        ResetStockTables();
        RegistryStore::Instance().Open(home.filePath(QStringLiteral("settings.reg")));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
    }
    void TearDown() override
    {
        delete dialog.data();
        ResetStockTables();
        ResetStocksHooks();
        ResetSharedState();
        ResetAppPath();
    }
    QTemporaryDir home;
    QPointer<StkSet> dialog;
};

// A screen reader presses the dialog's OK while the box asking a set's new name is open: the
// dialog neither closes under its box nor takes the box along, and the rename goes on.
TEST_F(GroupsDialogUnderABox, OkPressedUnderTheRenameBoxDoesNothing)
{
    dialog = ShowGroupsDialog();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->lstSets->setCurrentRow(2);
    QTimer::singleShot(0, [this] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), dialog);
        PressLikeAScreenReader(dialog->cmdOK);
        QTimer::singleShot(400, box, [box] {
            box->setTextValue(QStringLiteral("Tech"));
            box->accept();
        });
    });
    dialog->lstSets_DblClick();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(SetName(2), QStringLiteral("Tech"));
}
