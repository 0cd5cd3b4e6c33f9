// Every Help button and menu item, reached as the user reaches it, opens its topic of the
// help file when the file is there and names the file and topic in a box when it is not.
#include "MainTestSupport.h"

#include "core/settings/Options.h"
#include "core/settings/OptionsState.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/frmMain.h"
#include "messaging/adviser/frmAdviser.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "stocks/ui/Properties.h"
#include "stocks/ui/StkSet.h"
#include "webtools/Scr.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

class HelpWiringTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        WireMainWindow();
        frmMain::EndProgram() = [] {};
    }
    void TearDown() override
    {
        // The one screen and settings windows are made afresh by the next test that asks.
        delete ScreenWindow(false);
        if (OptionsWindowLoaded())
            delete OptionsWindow();
        CloseMainAndOthers();
        OptionsState::Instance().Unload();
        MainTest::TearDown();
    }

    // What the user does to ask for help, and the topic it stands for.
    struct Way
    {
        const char *name;
        int topic;
        std::function<void()> ask;
    };

    static QAction *Item(QMenu *menu, const QString &name)
    {
        for (QAction *a : menu->findChildren<QAction *>())
            if (a->objectName() == name)
                return a;
        for (QAction *a : menu->actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }

    QList<Way> Ways(frmMain &w)
    {
        QList<Way> ways;
        const int menuTopics[6] = {1001, 1012, 1011, 1013, 1009, 1008};
        for (int i = 0; i < 6; ++i) {
            QMenu *help = w.StartMenu()->findChild<QMenu *>(QStringLiteral("mnuHelp"));
            QAction *item = help ? Item(help, QStringLiteral("mnuHelp_%1").arg(i)) : nullptr;
            ways.append({"help menu item", menuTopics[i], [item] { ASSERT_TRUE(item); item->trigger(); }});
        }
        QAction *tray = Item(w.TrayMenu(), QStringLiteral("mnuTray_5"));
        ways.append({"tray menu Help", 1001, [tray] { ASSERT_TRUE(tray); tray->trigger(); }});
        ways.append({"adviser, Enter on Full Service User", 1010, [] {
                         frmAdviser adviser;
                         adviser.show();
                         QTest::keyClick(&adviser, Qt::Key_Return);
                     }});
        ways.append({"adviser Help", 1007, [] {
                         frmAdviser adviser;
                         adviser.show();
                         adviser.findChild<QPushButton *>(QStringLiteral("cmdHelp"))->click();
                     }});
        ways.append({"stock screen Help", 1004, [] { ScreenWindow()->cmdHelp->click(); }});
        ways.append({"settings Help", 1002, [] { OptionsWindow()->cmdHelp->click(); }});
        ways.append({"groups Help", 1006, [] {
                         StkSet groups;
                         groups.cmdHelp->click();
                     }});
        ways.append({"properties Help", 86, [] {
                         Properties properties;
                         properties.cmdHelp->click();
                     }});
        return ways;
    }
};

TEST_F(HelpWiringTest, EveryHelpOpensItsTopicOrSaysTheFileIsMissing)
{
    frmMain &w = *OpenMain();
    const QString file = QDir::toNativeSeparators(HomeFile(QStringLiteral("Bri5.chm")));
    for (const Way &way : Ways(w)) {
        // No help file: a box names the file and the topic, nothing is opened.
        ShellRecorder shell;
        MsgBoxScript script;
        way.ask();
        EXPECT_TRUE(shell.Opened().isEmpty()) << way.name;
        ASSERT_EQ(script.Calls().size(), 1) << way.name;
        EXPECT_TRUE(script.Calls()[0].prompt.contains(file)) << way.name;
        EXPECT_TRUE(script.Calls()[0].prompt.contains(QString::number(way.topic))) << way.name;
    }

    WriteHome(QStringLiteral("Bri5.chm"), "ITSF");
    for (const Way &way : Ways(w)) {
        ShellRecorder shell;
        MsgBoxScript script;
        way.ask();
        EXPECT_TRUE(script.Calls().isEmpty()) << way.name;
        QUrl expected = QUrl::fromLocalFile(HomeFile(QStringLiteral("Bri5.chm")));
        expected.setFragment(QString::number(way.topic));
        EXPECT_EQ(shell.Opened(), QStringList{expected.toString()}) << way.name;
    }
}

} // namespace
