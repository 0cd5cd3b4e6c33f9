// The start-up sequence: first run, later run with the main window, a bad splash delay,
// and the strip's selection rules in the real window.
#include "DiskFault.h"
#include "MainTestSupport.h"
#include "NotAFile.h"

#include "core/mdlRegistry.h"
#include "core/SharedState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "mainwindow/RatingPicture.h"
#include "mainwindow/StartUp.h"
#include "messaging/MailConfig.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/AppPath.h"
#include "platform/files/Registry.h"
#include "platform/MsgBox.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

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
// the program folder, its cache and the settings file's folder; nothing else.
TEST_F(StartUpTest, LeftoversOfCutSavesAreRemovedAtTheStart)
{
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("Cache/DataSheet"))));
    ASSERT_TRUE(QDir().mkpath(HomeFile(QStringLiteral("conf"))));
    RegistryStore::Instance().Open(HomeFile(QStringLiteral("conf/settings.reg")));
    const QStringList leftovers{QStringLiteral(".Set0.dat.brixnew-x1Y2z3"), QStringLiteral("Cache/DataSheet/.IBM_ABS.Sh.brixnew-AAAAAA"),
                                QStringLiteral("conf/.settings.reg.brixnew-0a0b0c")};
    const QStringList kept{QStringLiteral("Set0.dat.x1Y2z3"), QStringLiteral("Cache/DataSheet/IBM_ABS.Sh")};
    for (const QString &name : leftovers + kept)
        WriteHome(name, "bytes");
    MainHooks().ShowNetSetting = [this] { m_calls << QStringLiteral("NetSetting"); };
    ASSERT_TRUE(Main());
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(HomeFile(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(HomeFile(name))) << name.toStdString();
}

TEST_F(StartUpTest, LaterRunShowsTheMainWindowWithoutWaiting)
{
    SetSetting(QStringLiteral("RunOnce"), QStringLiteral("1"));
    SetSetting(QStringLiteral("Thanks"), QStringLiteral("1"));
    SetSetting(QStringLiteral("SplashDelay"), QStringLiteral("0"));
    FillSet({"ACME:2", "BOLT:4"});
    SaveStocks();
    ResetStockTables();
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
             + QStringLiteral(" cannot be read: it is a link that leads round in a circle.")},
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
