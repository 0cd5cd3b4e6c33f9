// The start-up sequence: first run, later run with the main window, a bad splash delay,
// and the strip's selection rules in the real window.
#include "DiskFault.h"
#include "FileMarks.h"
#include "LockTrouble.h"
#include "MainTestSupport.h"
#include "NotAFile.h"

#include "core/ColumnLayout.h"
#include "core/FileNotRead.h"
#include "core/mdlRegistry.h"
#include "core/SharedState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/LeftoverSweep.h"
#include "mainwindow/RatingPicture.h"
#include "mainwindow/StartUp.h"
#include "messaging/MailConfig.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/files/CutWriteNote.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/Registry.h"
#include "platform/MsgBox.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <iostream>
#include <sys/stat.h>

namespace {

QString Stored(const char *name)
{
    return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QString::fromLatin1(name)).ToText();
}

void CloseMainWindow()
{
    delete MainWindowIfLoaded();
    CloseSplash();
}

} // namespace

class StartUpTest : public MainTest
{
protected:
    // Settings of a later run with no splash wait, and a set of two stocks on the disk.
    void LaterRunWithTwoStocks()
    {
        SetSetting(QStringLiteral("RunOnce"), QStringLiteral("1"));
        SetSetting(QStringLiteral("Thanks"), QStringLiteral("1"));
        SetSetting(QStringLiteral("SplashDelay"), QStringLiteral("0"));
        FillSet({"ACME:2", "BOLT:4"});
        SaveStocks();
        ResetStockTables();
    }

    void TearDown() override
    {
        CloseMainWindow();
        MainTest::TearDown();
    }
};

TEST_F(StartUpTest, FirstRunCreatesTheKeysAndHandsOverToTheNetworkSettings)
{
    RegistryStore::Instance().Open(HomeFile(QStringLiteral("fresh.reg")));
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    ASSERT_TRUE(Main());
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("NetSetting")});
    EXPECT_TRUE(RegistryStore::Instance().KeyExists(QStringLiteral("HKEY_CURRENT_USER\\") + QLatin1String(GroupsKey)));
    EXPECT_EQ(Stored("Path"), m_home.path());
    EXPECT_EQ(MainWindowIfLoaded(), nullptr);
}

// Dotfiles linked before the first run: a settings file that is a link to a file not made
// yet is a first run like a missing file, and its settings go to the link's target.
TEST_F(StartUpTest, ASettingsLinkToAFileNotMadeYetIsAFirstRun)
{
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("dotfiles"))));
    const QString link = HomeFile(QStringLiteral("linked.reg"));
    ASSERT_TRUE(QFile::link(HomeFile(QStringLiteral("dotfiles/registry.reg")), link));
    RegistryStore::Instance().Open(link);
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    MsgBoxScript boxes;
    ASSERT_TRUE(Main());
    EXPECT_TRUE(boxes.Calls().isEmpty());
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("NetSetting")});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    RegistryStore::Instance().Open(HomeFile(QStringLiteral("dotfiles/registry.reg")));
    EXPECT_EQ(Stored("Path"), m_home.path());
}

// The start removes what saves a killed run cut short left beside the program's files, in
// the program folder, its cache and the settings file's folder; nothing else, and no name of
// that form made for a file the program does not write there (a user's look-alike).
TEST_F(StartUpTest, LeftoversOfCutSavesAreRemovedAtTheStart)
{
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("conf"))));
    ASSERT_TRUE(CreateCacheFolders());
    RegistryStore::Instance().Open(HomeFile(QStringLiteral("conf/settings.reg")));
    QStringList leftovers;
    for (const char *made :
         {"Set0.dat", "Set20.dat", "Portfolio.dat", "US.dat", "LayOut.dat", "Server.lst", "Tip.Sh", "Bri511.txt",
          "bar.jpg", "write-check", "Set3.dat.damaged-20240131", "Portfolio.dat.damaged-20240131-2",
          "LayOut.dat.damaged-20240131", "Server.lst.damaged-20240131-3",
          "Cache/DataSheet/IBM_ABS.Sh", "Cache/DataSheet/BRK.B_P.Sh", "Cache/DataSheet/quote.Sh",
          "Cache/DataSheet/BrMAS_Q.Sh", "Cache/DataSheet/F_Growth.Sh", "Cache/News/IBM.txt", "Cache/News/Temp.htm",
          "Cache/Reports/Stock Prices.Htm", "Cache/Reports/Summary/IBM.htm",
          "Cache/Reports/Earnings/IBM Earnings History.Htm", "Cache/Reports/Options/IBM Calls.htm",
          "conf/settings.reg", "conf/settings.reg.damaged-20240131"}) {
        const QString path = QString::fromUtf8(made);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        leftovers << path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1) + QStringLiteral(".brixnew-x1Y2z3");
    }
    // Look-alikes: names of that form made for no file the program writes in that folder.
    const QStringList kept{QStringLiteral("Set0.dat.x1Y2z3"),
                           QStringLiteral("Cache/DataSheet/IBM_ABS.Sh"),
                           QStringLiteral(".mynotes.brixnew-NOTES1"),
                           QStringLiteral(".Set21.dat.brixnew-NOTES1"),
                           QStringLiteral(".settings.reg.brixnew-NOTES1"),
                           QStringLiteral(".Set0.dat.bak.brixnew-NOTES1"),
                           QStringLiteral(".Set3.dat.damaged-2024.brixnew-NOTES1"),
                           QStringLiteral("conf/.mynotes.brixnew-NOTES1"),
                           QStringLiteral("conf/.Set0.dat.brixnew-NOTES1"),
                           QStringLiteral("Cache/.mynotes.brixnew-NOTES1"),
                           QStringLiteral("Cache/DataSheet/.mynotes.brixnew-NOTES1"),
                           QStringLiteral("Cache/DataSheet/.IBM_XYZ.Sh.brixnew-NOTES1"),
                           QStringLiteral("Cache/DataSheet/.IBM.txt.brixnew-NOTES1"),
                           QStringLiteral("Cache/News/.IBM_ABS.Sh.brixnew-NOTES1"),
                           QStringLiteral("Cache/Reports/.mynotes.brixnew-NOTES1"),
                           QStringLiteral("Cache/Reports/Summary/.IBM.txt.brixnew-NOTES1"),
                           QStringLiteral("Cache/Reports/Earnings/.IBM Calls.htm.brixnew-NOTES1")};
    for (const QString &name : leftovers + kept)
        WriteHome(name, "bytes");
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    ASSERT_TRUE(Main());
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(HomeFile(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(HomeFile(name))) << name.toStdString();
}

// A write in place that a killed run cut short (its copy of the old bytes, with the note of what
// the write was to leave, beside a file that holds new bytes over the old tail, as the writer
// leaves it) is put back before anything is read: the set and the settings read are what they
// held before it; and it is said once, in one box that names each file. The copies go.
TEST_F(StartUpTest, WritesInPlaceCutShortArePutBackBeforeTheyAreReadAndSaid)
{
    LaterRunWithTwoStocks();
    const QString settings = RegistryStore::Instance().FilePath();
    const QString set = HomeFile(QStringLiteral("Set0.dat"));
    QStringList copies;
    for (const QString &file : {set, settings}) {
        const QByteArray before = *ReadFileBytes(file);
        const QFileInfo info(file);
        const QString copy = info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".brixold-Ab3dE9");
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(before + NoteOfWrite(before, QByteArray(before.size() + 100, 'X')));
        kept.close();
        copies << copy;
        QFile cut(file);
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        cut.write(QByteArray(12, 'X'));  // the new bytes the write got to, over the old ones
    }
    RegistryStore::Instance().Reload();  // what an earlier read of the cut file would hold
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    MsgBoxScript boxes;
    ASSERT_TRUE(Main());
    EXPECT_EQ(m_calls, QStringList()) << "the settings were read cut: a first run";
    frmMain *main = MainWindowIfLoaded();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Strip()[1].Caption, QStringLiteral("BOLT"));
    for (const QString &copy : copies)
        EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
    const QList<MsgBoxScript::Call> put = boxes.Calls();
    ASSERT_EQ(put.size(), 1);
    EXPECT_EQ(put[0].title, QStringLiteral("File put back"));
    for (const QString &file : {set, settings}) {
        const QString shown = QDir::toNativeSeparators(QFileInfo(file).canonicalFilePath());
        EXPECT_TRUE(put[0].prompt.contains(QStringLiteral("A save of %1 was cut short").arg(shown)))
            << put[0].prompt.toStdString();
        // What the cut write left is kept, and named.
        const QString aside = DamagedCopyPath(shown, QDate::currentDate());
        EXPECT_TRUE(put[0].prompt.contains(QStringLiteral("What it held after the cut save is kept as %1.").arg(aside)))
            << put[0].prompt.toStdString();
        const std::optional<QByteArray> kept = ReadFileBytes(DamagedCopyPath(file, QDate::currentDate()));
        EXPECT_TRUE(kept && kept->startsWith(QByteArray(12, 'X')));
    }
}

// A copy an earlier version of the program left beside the set, without a note, cannot tell a
// save cut short from one that finished: the start leaves the set as it is (its stocks are
// read), keeps the copy for the user under a name of its own, and says so as what may have
// happened; no later start says it again.
TEST_F(StartUpTest, ACopyAnEarlierVersionLeftIsKeptAndTheSetLeftAsItIs)
{
    LaterRunWithTwoStocks();
    const QString set = HomeFile(QStringLiteral("Set0.dat"));
    const QString copy = HomeFile(QStringLiteral(".Set0.dat.brixold-Ab3dE9"));
    WriteHome(QStringLiteral(".Set0.dat.brixold-Ab3dE9"), "what the set held before");
    const QByteArray before = *ReadFileBytes(set);
    MsgBoxScript boxes;
    ASSERT_TRUE(Main());
    frmMain *main = MainWindowIfLoaded();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Strip()[1].Caption, QStringLiteral("BOLT"));
    EXPECT_EQ(ReadFileBytes(set), before);
    EXPECT_FALSE(QFileInfo::exists(copy));
    const QString kept = DamagedCopyPath(set, QDate::currentDate());
    EXPECT_EQ(ReadFileBytes(kept), QByteArray("what the set held before"));
    const QList<MsgBoxScript::Call> said = boxes.Calls();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, QStringLiteral("Copy of a file kept"));
    const QString shown = QDir::toNativeSeparators(QFileInfo(set).canonicalFilePath());
    EXPECT_TRUE(said[0].prompt.startsWith(QStringLiteral("A save of %1 may have been cut short").arg(shown)))
        << said[0].prompt.toStdString();
    EXPECT_TRUE(said[0].prompt.endsWith(
        QStringLiteral("the copy is kept as %1.").arg(QDir::toNativeSeparators(QFileInfo(kept).canonicalFilePath()))))
        << said[0].prompt.toStdString();
    EXPECT_TRUE(PutBackCutSaves().isEmpty()) << "said again";
}

TEST_F(StartUpTest, LaterRunShowsTheMainWindowWithoutWaiting)
{
    LaterRunWithTwoStocks();
    ASSERT_TRUE(Main());
    frmMain *main = MainWindowIfLoaded();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(SplashOpen());
    EXPECT_EQ(main->Strip()[1].Caption, QStringLiteral("BOLT"));
    EXPECT_TRUE(QFileInfo(HomeFile(QStringLiteral("Cache/Reports/Consultation"))).isDir());
}

// The splash closed by the window system (Alt+F4 through the window manager) during its
// delay: the wait ends with it, and the start goes on to the main window at once.
TEST_F(StartUpTest, ClosingTheSplashEndsItsWait)
{
    SetSetting(QStringLiteral("RunOnce"), QStringLiteral("1"));
    SetSetting(QStringLiteral("Thanks"), QStringLiteral("1"));
    SetSetting(QStringLiteral("SplashDelay"), QStringLiteral("20"));
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<frmSplash *>(top) && top->isVisible() && top->windowHandle()) {
                closer.stop();
                top->windowHandle()->close();
                return;
            }
    });
    closer.start(50);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Main());
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_NE(MainWindowIfLoaded(), nullptr);
    EXPECT_TRUE(MainWindowIfLoaded()->isVisible());
}

TEST_F(StartUpTest, SelectingAStripLineMakesItCurrentAndRefreshesTheTicker)
{
    frmMain w;
    w.Form_Load();
    FillSet({"ACME:2", "BOLT:4", "CRWN:1"});
    w.LoadPrices();
    w.ShowRec();
    w.SelectLine(1);
    EXPECT_EQ(CurrentSymbol, QStringLiteral("BOLT"));
    EXPECT_TRUE(w.Strip()[1].Bold);
    EXPECT_FALSE(w.Strip()[0].Bold);
    EXPECT_EQ(w.TickerCaption(), QStringLiteral("... Latest BOLT CORP News ...;"));

    w.mnuTicker_Click(1);
    w.SelectLine(2);
    EXPECT_TRUE(w.TickerCaption().startsWith(QStringLiteral("CRWN CORP  -  Last Price: ")));
    w.mnuTicker_Click(4);
    w.SelectLine(0);
    EXPECT_TRUE(w.TickerAction(0)->isChecked()) << "any other feed turns back to headlines";

    MainHooks().ShowProperties = [this](int row) { m_calls << QStringLiteral("Properties %1").arg(row); };
    w.ShowProperties();
    CurrentSymbol = QStringLiteral("GONE");
    w.ShowProperties();
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("Properties 0")}) << "a symbol outside the set opens nothing";

    w.SelectStock(QStringLiteral("BOLT"));
    EXPECT_EQ(w.Strip()[0].Caption, QStringLiteral("BOLT"));
    EXPECT_EQ(w.Strip()[2].Caption, QString());
    EXPECT_FALSE(w.StripPicture(2)->HasPicture());
    const QString before = w.TickerCaption();
    w.SelectLine(2); // a line without a picture does nothing
    EXPECT_EQ(CurrentSymbol, QStringLiteral("BOLT"));
    w.SelectStock(QStringLiteral("NOPE"));
    EXPECT_EQ(w.Strip()[0].Caption, QStringLiteral("BOLT"));
    EXPECT_TRUE(w.Strip()[0].Bold);
    EXPECT_EQ(w.TickerCaption(), before);
}

TEST_F(StartUpTest, SelectingALineOnTheCurrentPricesSheetSelectsTheStocksRow)
{
    frmMain w;
    w.Form_Load();
    FillSet({"ACME:2", "BOLT:4"});
    w.LoadPrices();
    w.ShowRec();
    FlexGrid *fg = w.FG();
    fg->setRows(20);
    fg->setCols(3);
    fg->setTextMatrix(15, 1, QStringLiteral("BOLT CORP"));
    CurrentView = QStringLiteral("Current");
    w.SelectLine(1);
    EXPECT_EQ(fg->Row(), 15);
    EXPECT_EQ(fg->Col(), 0);
    EXPECT_EQ(fg->RowSel(), 15);
    EXPECT_EQ(fg->ColSel(), 1);
}

// Start-up refuses to run where it would lose the user's data, says which file or folder
// and why, and ends with an error; only a lock held by a running program is a second
// instance, which ends quietly.
TEST_F(StartUpTest, UnusableFolderOrSettingsFileStopsWithAMessage)
{
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    WriteHome(QStringLiteral("afile"), "x");
    const QString bigSettings = HomeFile(QStringLiteral("big.reg"));
    {
        QFile f(bigSettings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(16 * 1024 * 1024 + 1));
    }
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("folder.reg"))));
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("locked/Bri510.lck"))));
    ASSERT_TRUE(QFile::link(HomeFile(QStringLiteral("there.reg")), HomeFile(QStringLiteral("back.reg"))));
    ASSERT_TRUE(QFile::link(HomeFile(QStringLiteral("back.reg")), HomeFile(QStringLiteral("there.reg"))));
    // What is no file at all: a pipe no one writes to keeps the start from waiting on it.
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("nodes"))));
    const QList<NotAFile> nodes = MakeNotFiles(HomeFile(QStringLiteral("nodes")));
    const QString pipe = HomeFile(QStringLiteral("nodes/Pipe.dat"));
    auto node = [&nodes](const QString &kind) {
        for (const NotAFile &n : nodes)
            if (n.kind == kind)
                return n.path;
        return QString();
    };
    const QString device = node(QStringLiteral("it is a character device"));
    ASSERT_FALSE(device.isEmpty());
    const QString longName = HomeFile(QString(256, QLatin1Char('n')));
    ASSERT_EQ(node(QStringLiteral("it is a named pipe (FIFO)")), pipe);
    const struct
    {
        const char *what;
        QString folder;
        QString settings;
        QString told;
    } cases[] = {
        {"unwritable folder", HomeFile(QStringLiteral("afile/home")), HomeFile(QStringLiteral("settings.reg")),
         QStringLiteral("The program folder ") + QDir::toNativeSeparators(HomeFile(QStringLiteral("afile/home")))
             + QStringLiteral(" cannot be written: it does not exist or is not a folder.")},
        {"the lock a folder", HomeFile(QStringLiteral("locked")), HomeFile(QStringLiteral("settings.reg")),
         QStringLiteral("The program's lock file ")
             + QDir::toNativeSeparators(HomeFile(QStringLiteral("locked/Bri510.lck")))
             + QStringLiteral(" cannot be used: it is a folder.")},
        {"settings a named pipe", m_home.path(), pipe,
         QStringLiteral("The settings file ") + QDir::toNativeSeparators(pipe)
             + QStringLiteral(" cannot be read: it is a named pipe (FIFO).")},
        {"settings a device", m_home.path(), device,
         QStringLiteral("The settings file ") + QDir::toNativeSeparators(device)
             + QStringLiteral(" cannot be read: it is a character device.")},
        {"settings too large", m_home.path(), bigSettings,
         QStringLiteral("The settings file ") + QDir::toNativeSeparators(bigSettings)
             + QStringLiteral(" cannot be read: it is larger than 16 MB.")},
        {"settings a folder", m_home.path(), HomeFile(QStringLiteral("folder.reg")),
         QStringLiteral("The settings file ") + QDir::toNativeSeparators(HomeFile(QStringLiteral("folder.reg")))
             + QStringLiteral(" cannot be read: it is a folder.")},
        {"settings a circle of links", m_home.path(), HomeFile(QStringLiteral("back.reg")),
         QStringLiteral("The settings file ") + QDir::toNativeSeparators(HomeFile(QStringLiteral("back.reg")))
             + QStringLiteral(" cannot be read: it goes through too many levels of links (more than the system follows, or links that lead round in a circle).")},
        {"settings name too long", m_home.path(), longName,
         QStringLiteral("The settings file ") + QDir::toNativeSeparators(longName)
             + QStringLiteral(" cannot be read: its name, or the path to it, is longer than the system allows.\r\n"
                              "The program stops, as no setting could be saved there.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const mode_t kind = KindAt(c.settings);
        const DiskFault::PipeRescue rescue(pipe);
        SetAppPath(c.folder);
        RegistryStore::Instance().Open(c.settings);
        MsgBoxScript boxes;
        EXPECT_FALSE(Main());
        EXPECT_EQ(StartUpExitCode(), 1);
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(c.told)) << boxes.Calls()[0].prompt.toStdString();
        EXPECT_TRUE(m_calls.isEmpty()) << "no first-run window";
        EXPECT_FALSE(rescue.Rescued()) << "the start waited on the pipe";
        EXPECT_EQ(KindAt(c.settings), kind);
    }
    EXPECT_EQ(QFileInfo(bigSettings).size(), 16 * 1024 * 1024 + 1);

    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("running"))));
    SetAppPath(HomeFile(QStringLiteral("running")));
    RegistryStore::Instance().Open(HomeFile(QStringLiteral("settings.reg")));
    QLockFile running(HomeFile(QStringLiteral("running/Bri510.lck")));
    ASSERT_TRUE(running.tryLock(0));
    MsgBoxScript boxes;
    EXPECT_FALSE(Main());
    EXPECT_EQ(StartUpExitCode(), 0);
    EXPECT_TRUE(boxes.Calls().isEmpty());
}

// A program folder marked append-only (no name in it can be removed) starts every time: the
// lock of the run before is taken again as it stands, and nothing more is left behind.
TEST_F(StartUpTest, AProgramFolderMarkedAppendOnlyStartsEveryTime)
{
    LaterRunWithTwoStocks();
    ASSERT_TRUE(Main());
    CloseMainWindow();
    if (!SetMark(m_home.path(), FS_APPEND_FL, true))
        GTEST_SKIP() << (::geteuid() == 0 ? "the file system takes no such mark" : "only root may set such a mark");
    const auto unmark = qScopeGuard([this] { SetMark(m_home.path(), FS_APPEND_FL, false); });
    const auto entries = [this] {
        QStringList names = QDir(m_home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeOne(QStringLiteral("Bri510.lck"));
        return names;
    };
    const QStringList before = entries();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        MsgBoxScript boxes;
        ResetStockTables();
        EXPECT_TRUE(Main());
        EXPECT_EQ(StartUpExitCode(), 0);
        EXPECT_TRUE(boxes.Calls().isEmpty());
        ASSERT_NE(MainWindowIfLoaded(), nullptr);
        EXPECT_EQ(MainWindowIfLoaded()->Strip()[1].Caption, QStringLiteral("BOLT"));
        CloseMainWindow();
    }
    EXPECT_EQ(entries(), before);
}

// Another account's file at the lock's name (one anyone may read, which that account holds a
// lock on; or one this user may not read) neither ends the start quietly nor stops it as a
// folder that cannot be written: a box names the file, its owner, the name the lock is held by
// instead and what to do, and the start goes on (here to the settings file, a folder, which
// ends it before any window: the start runs in a process of its own, where no window is shown).
TEST_F(StartUpTest, AnotherAccountsLockFileIsSaidAndTheStartGoesOn)
{
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    ASSERT_EQ(::chmod(QFile::encodeName(m_home.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("folder.reg"))));
    RegistryStore::Instance().Open(HomeFile(QStringLiteral("folder.reg")));
    for (const bool readable : {true, false}) {
        const char *row = readable ? "a file anyone may read, held" : "a private file";
        SCOPED_TRACE(row);
        const QString folder = HomeFile(QLatin1String(readable ? "held" : "private"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        SetAppPath(folder);
        const QString lock = JoinPath(folder, QStringLiteral("Bri510.lck"));
        const LockTrouble::StrangersFile theirs(lock, readable, readable);
        ASSERT_TRUE(theirs.Problem().isEmpty()) << theirs.Problem().toStdString();
        const DiskFault::Report report = DiskFault::RunInChild({theirs.InChild()}, [&] {
            MsgBoxScript boxes;
            QVariantMap out;
            // The owner as this process sees it: a stand-in's owner is whatever id the system
            // shows for an account the namespace does not know.
            struct stat status {};
            out[QStringLiteral("owner")] =
                ::lstat(QFile::encodeName(lock).constData(), &status) == 0 ? qlonglong(status.st_uid) : -1;
            out[QStringLiteral("own name")] = JoinPath(folder, QStringLiteral("Bri510-%1.lck").arg(::geteuid()));
            out[QStringLiteral("started")] = Main();
            out[QStringLiteral("exit")] = StartUpExitCode();
            QStringList told;
            QVariantList buttons;
            for (const MsgBoxScript::Call &call : boxes.Calls()) {
                told << call.prompt;
                buttons << call.buttons;
            }
            out[QStringLiteral("told")] = told;
            out[QStringLiteral("buttons")] = buttons;
            return out;
        });
        if (report.skipped) {
            std::cout << "[  SKIPPED ] row \"" << row << "\": " << report.problem.toStdString() << std::endl;
            continue;
        }
        ASSERT_TRUE(report.ran) << report.problem.toStdString();
        const QStringList told = report.values[QStringLiteral("told")].toStringList();
        ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();
        const qlonglong owner = report.values[QStringLiteral("owner")].toLongLong();
        ASSERT_NE(owner, qlonglong(::geteuid())) << "the stand-in is the user's own file";
        // The account by its name where the system knows one, always by its number.
        const QRegularExpression said(
            QStringLiteral("^The program's lock file %1 belongs to another account, (\\S+ \\()?user id %2\\)?, so "
                           "this user's runs of the program are kept to one by %3 instead\\. The program goes on\\.\r\n")
                .arg(QRegularExpression::escape(QDir::toNativeSeparators(lock)))
                .arg(owner)
                .arg(QRegularExpression::escape(
                    QDir::toNativeSeparators(report.values[QStringLiteral("own name")].toString()))));
        EXPECT_TRUE(said.match(told[0]).hasMatch()) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("have its owner or an administrator remove it")));
        EXPECT_EQ(report.values[QStringLiteral("buttons")].toList().value(0).toInt(), vbOKOnly | vbExclamation);
        EXPECT_TRUE(told[1].startsWith(QStringLiteral("The settings file "))) << "the start did not go on";
        EXPECT_TRUE(m_calls.isEmpty());
    }
}

// Where the file system holds no locks, a run of the user's that holds the lock's file ends a
// second start quietly, as a lock does; a file that names a run on another machine, which
// cannot be asked from here, stops the start with a box that says so and what to do.
TEST_F(StartUpTest, WhereTheFileSystemHoldsNoLocksTheLockFileKeepsASecondRunOut)
{
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    const QString lock = HomeFile(QStringLiteral("Bri510.lck"));
    const auto start = [] {
        MsgBoxScript boxes;
        QVariantMap out;
        out[QStringLiteral("started")] = Main();
        out[QStringLiteral("exit")] = StartUpExitCode();
        QStringList told;
        for (const MsgBoxScript::Call &call : boxes.Calls())
            told << call.prompt;
        out[QStringLiteral("told")] = told;
        return out;
    };
    const DiskFault::Report report = DiskFault::RunInChild({LockTrouble::RefuseLocks}, [&] {
        QVariantMap out;
        {
            const InstanceLock running(lock);
            out[QStringLiteral("running")] = running.Taken();
            out[QStringLiteral("second")] = start();
        }
        QFile elsewhere(lock);
        if (elsewhere.open(QIODevice::WriteOnly) && elsewhere.write("4242\nhost=elsewhere.example\n") > 0) {
            elsewhere.close();
            out[QStringLiteral("elsewhere")] = start();
        }
        return out;
    });
    if (report.skipped)
        GTEST_SKIP() << report.problem.toStdString();
    ASSERT_TRUE(report.ran) << report.problem.toStdString();
    ASSERT_TRUE(report.values[QStringLiteral("running")].toBool());
    const QVariantMap second = report.values[QStringLiteral("second")].toMap();
    EXPECT_FALSE(second[QStringLiteral("started")].toBool());
    EXPECT_EQ(second[QStringLiteral("exit")].toInt(), 0);
    EXPECT_TRUE(second[QStringLiteral("told")].toStringList().isEmpty());
    const QVariantMap elsewhere = report.values[QStringLiteral("elsewhere")].toMap();
    EXPECT_FALSE(elsewhere[QStringLiteral("started")].toBool());
    EXPECT_EQ(elsewhere[QStringLiteral("exit")].toInt(), 1);
    const QStringList told = elsewhere[QStringLiteral("told")].toStringList();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The program's lock file %1 says that the program runs on the "
                                                  "machine elsewhere.example (process 4242).")
                                       .arg(QDir::toNativeSeparators(lock))))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("If the program does not run there, remove ")));
    EXPECT_TRUE(m_calls.isEmpty());
}

// A start on a full disk, or under a file size limit that lets no file be written, stops as
// for any program folder that cannot be written, and says why.
class StartUpOnARefusingDisk : public StartUpTest, public ::testing::WithParamInterface<DiskFault::Kind>
{
};

TEST_P(StartUpOnARefusingDisk, TheProgramFolderSaysWhyItCannotBeWritten)
{
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    DISK_FAULT_RUN(report, GetParam(), m_home.path(), 0, [&] {
        MsgBoxScript boxes;
        QVariantMap out;
        out[QStringLiteral("started")] = Main();
        out[QStringLiteral("exit")] = StartUpExitCode();
        out[QStringLiteral("boxes")] = boxes.Calls().size();
        out[QStringLiteral("told")] = boxes.Calls().isEmpty() ? QString() : boxes.Calls()[0].prompt;
        out[QStringLiteral("calls")] = m_calls;
        return out;
    });
    const QString why = GetParam() == DiskFault::Kind::FullDisk
                            ? QStringLiteral("the disk is full")
                            : QStringLiteral("the file size limit set for the program lets it write no file");
    EXPECT_FALSE(report.values[QStringLiteral("started")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("exit")].toInt(), 1);
    EXPECT_EQ(report.values[QStringLiteral("boxes")].toInt(), 1);
    EXPECT_TRUE(report.values[QStringLiteral("told")].toString().startsWith(
        QStringLiteral("The program folder %1 cannot be written: %2.\r\n").arg(QDir::toNativeSeparators(m_home.path()), why)))
        << report.values[QStringLiteral("told")].toString().toStdString();
    EXPECT_TRUE(report.values[QStringLiteral("calls")].toStringList().isEmpty());
}

DISK_FAULT_INSTANTIATE(StartUpOnARefusingDisk);

// A program folder on a file system mounted read-only, or marked unchangeable (root only may
// mark it), stops the start with a box that names that cause, not a user's permissions.
TEST_F(StartUpTest, TheProgramFolderSaysWhatMakesItReadOnly)
{
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    const QString told = QStringLiteral("The program folder %1 cannot be written: %2.\r\n")
                             .arg(QDir::toNativeSeparators(m_home.path()));
    const auto start = [this] {
        MsgBoxScript boxes;
        QVariantMap out;
        out[QStringLiteral("started")] = Main();
        out[QStringLiteral("told")] = boxes.Calls().size() == 1 ? boxes.Calls()[0].prompt : QString();
        out[QStringLiteral("calls")] = m_calls;
        return out;
    };
    const DiskFault::Report readOnly = DiskFault::RunInChild(
        {[this](bool &refused) { return DiskFault::MountReadOnly(m_home.path(), refused); }}, start);
    if (readOnly.skipped) {
        std::cout << "[  SKIPPED ] row \"read-only\": " << readOnly.problem.toStdString() << std::endl;
    } else {
        ASSERT_TRUE(readOnly.ran) << readOnly.problem.toStdString();
        EXPECT_FALSE(readOnly.values[QStringLiteral("started")].toBool());
        EXPECT_TRUE(readOnly.values[QStringLiteral("told")].toString().startsWith(
            told.arg(QStringLiteral("the file system it is on is mounted read-only"))))
            << readOnly.values[QStringLiteral("told")].toString().toStdString();
        EXPECT_TRUE(readOnly.values[QStringLiteral("calls")].toStringList().isEmpty());
    }
    if (!SetMark(m_home.path(), FS_IMMUTABLE_FL, true)) {
        std::cout << "[  SKIPPED ] row \"unchangeable\": only root may mark a folder so" << std::endl;
        return;
    }
    const QVariantMap marked = start();
    ASSERT_TRUE(SetMark(m_home.path(), FS_IMMUTABLE_FL, false));
    EXPECT_FALSE(marked[QStringLiteral("started")].toBool());
    EXPECT_TRUE(marked[QStringLiteral("told")].toString().startsWith(
        told.arg(QStringLiteral("it is marked unchangeable (immutable or append-only)"))))
        << marked[QStringLiteral("told")].toString().toStdString();
}

// A data file read at the start that is no file (a folder, a pipe, a socket, a device, or a
// link to one) is never read nor waited on: the main window opens, and one box names the
// file and its kind, though the set is read twice on the way.
TEST_F(StartUpTest, ADataFileThatIsNoFileIsSaidByItsKindAtTheStart)
{
    SetSetting(QStringLiteral("RunOnce"), QStringLiteral("1"));
    SetSetting(QStringLiteral("Thanks"), QStringLiteral("1"));
    SetSetting(QStringLiteral("SplashDelay"), QStringLiteral("0"));
    MainHooks().LoadLayOut = [] { LoadLayOut(); };
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("nodes"))));
    const QList<NotAFile> nodes = MakeNotFiles(HomeFile(QStringLiteral("nodes")));
    ASSERT_GE(nodes.size(), 5);
    const QString pipe = HomeFile(QStringLiteral("nodes/Pipe.dat"));
    for (const char *name : {"Set0.dat", "Portfolio.dat", "LayOut.dat"}) {
        const QString path = HomeFile(QLatin1String(name));
        for (const NotAFile &node : nodes) {
            // The set's file every kind; the others a folder and a pipe.
            if (QLatin1String(name) != QLatin1String("Set0.dat") && !node.path.endsWith(QLatin1String("/Folder.dat"))
                && node.path != pipe)
                continue;
            SCOPED_TRACE(std::string(name) + " " + node.kind.toStdString() + " " + node.path.toStdString());
            QFile::remove(path);  // the empty file an earlier start made in its place
            ASSERT_TRUE(QFile::link(node.path, path));
            const mode_t kind = KindAt(node.path);
            ResetFilesNotRead();  // a run of its own
            MsgBoxScript boxes;
            {
                const DiskFault::PipeRescue rescue(pipe);
                ASSERT_TRUE(Main());
                EXPECT_FALSE(rescue.Rescued()) << "the start waited on the pipe";
            }
            ASSERT_NE(MainWindowIfLoaded(), nullptr);
            EXPECT_TRUE(MainWindowIfLoaded()->isVisible());
            ASSERT_EQ(boxes.Calls().size(), 1);
            EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("File not read"));
            EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(
                QStringLiteral("The file %1 cannot be read: %2.\r\n").arg(QDir::toNativeSeparators(path), node.kind)))
                << boxes.Calls()[0].prompt.toStdString();
            CloseMainWindow();
            ASSERT_TRUE(QFile::remove(path));
            EXPECT_EQ(KindAt(node.path), kind) << "what stood there stays";
        }
    }
}

// Lines of the settings file the store skipped are written to the error log at start-up.
TEST_F(StartUpTest, SkippedSettingsLinesAreLogged)
{
    WriteHome(QStringLiteral("skipped.reg"), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5\r\n"
                                             "\"RunOnce\"=\"1\"\r\n\"Thanks\"=\"0\"\r\n\"Bad\"=dword:xyz\r\n");
    RegistryStore::Instance().Open(HomeFile(QStringLiteral("skipped.reg")));
    MainHooks().ShowThanks = [this] { m_calls << QStringLiteral("Thanks"); };
    ASSERT_TRUE(Main());
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("Thanks")}) << "the values after the bad key line count";
    QFile log(HomeFile(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("skipped.reg, line 3: key line without its closing"));
    EXPECT_TRUE(text.contains("skipped.reg, line 6: value line not understood"));
}

// The About box sends the user to the address the program's own support mail goes to,
// never to a domain somebody else may own.
TEST_F(StartUpTest, AboutBoxShowsTheAddressSupportMailGoesTo)
{
    frmSplash about;
    const auto *email = about.findChild<QLabel *>(QStringLiteral("lblEmail"));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->text(), QStringLiteral("Email: ") + MailConfig::SupportAddress);
    EXPECT_TRUE(MailConfig::SupportAddress.endsWith(QLatin1String(".example.com")));
}
