// Fixture of the main-window tests.
#include "MainTestSupport.h"

#include "core/mdlRegistry.h"
#include "core/settings/OptionsState.h"
#include "core/SharedState.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/MainWiring.h"
#include "platform/controls/TreeView.h"
#include "platform/files/AppPath.h"
#include "platform/files/Registry.h"
#include "platform/Hosts.h"
#include "stocks/StockRecords.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void MainTest::SetUp()
{
    // A folder that could not be made stops the test here, before the program path and the
    // settings file are pointed at it.
    ASSERT_TRUE(m_home.isValid());
    SetAppPath(m_home.path());
    RegistryStore::Instance().Open(m_home.filePath(QStringLiteral("settings.reg")));
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    // The tables and shared state are emptied, and the hooks set back to their defaults, before
    // the recording hooks go in. Each test then starts with no rows, and m_calls names only the
    // RunUpdate, StopUpdate and EndProgram calls of its own steps.
    ResetStockTables();
    ResetSharedState();
    MainHooks() = MainWindowHooks{};
    MainHooks().RunUpdate = [this] { m_calls << QStringLiteral("RunUpdate"); };
    MainHooks().StopUpdate = [this] { m_calls << QStringLiteral("StopUpdate"); };
    frmMain::EndProgram() = [this] { m_calls << QStringLiteral("EndProgram"); };
}

// The next test begins from none of this one's hooks or rows. The settings file lives in m_home,
// which goes with the fixture.
void MainTest::TearDown()
{
    MainHooks() = MainWindowHooks{};
    ResetStockTables();
    ResetSharedState();
}

// Example: {"IBM:2.5", "T"} gives row 0 IBM, "IBM CORP", recommendation 2.5, and row 1 T, "T CORP"
// with the recommendation the reset left. StockCount is then 2. An empty list leaves StockCount 0,
// and any part after the second is ignored.
void MainTest::FillSet(const QStringList &symbols)
{
    ResetStockTables();
    int row = 0;
    for (const QString &entry : symbols) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        Stocks[row].Symbol = parts[0];
        Stocks[row].Name = parts[0] + QStringLiteral(" CORP");
        if (parts.size() > 1)
            Stocks[row].Recommendation = parts[1].toFloat();
        ++row;
    }
    StockCount = row;
}

QString MainTest::HomeFile(const QString &relative) const
{
    return m_home.filePath(relative);
}

void MainTest::WriteHome(const QString &relative, const QByteArray &bytes) const
{
    const QString path = HomeFile(relative);
    // Missing folders are made first, so a path like "a/b/c.txt" can be written. A failed open
    // marks the test failed and returns from here without writing.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void MainTest::SetSetting(const QString &name, const QString &value) const
{
    SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name, Variant(value));
}

frmMain *MainTest::OpenMain()
{
    frmMain *w = MainWindow();
    w->show();
    w->activateWindow();
    // A window that never becomes active fails the test but is still returned; the wait lets the
    // keys a test sends reach it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
}

void MainTest::CloseMainAndOthers()
{
    // Only visible windows are closed; hidden ones stay as they are.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != MainWindowIfLoaded() && w->isVisible())
            w->close();
    delete MainWindowIfLoaded();
}

void WiredMainTest::SetUp()
{
    MainTest::SetUp();
    WireMainWindow();
    // Set after WireMainWindow, so this no-op is the EndProgram in place when the test starts.
    frmMain::EndProgram() = [] {};
    SetSetting(QStringLiteral("Prompt"), QStringLiteral("0"));
}

void WiredMainTest::TearDown()
{
    CloseMainAndOthers();
    OptionsState::Instance().Unload(); // the update boxes are read from the loaded window
    // The sites' variable is dropped before the override is reloaded, so the next test's hosts
    // come from none of this test's settings.
    qunsetenv("BRIX_SITES");
    ReloadHostOverride();
    MainTest::TearDown();
}

Node *NodeNamed(TreeView *tree, const QString &caption)
{
    TreeNodes &nodes = tree->Nodes();
    // Nodes are numbered from 1 to Count; an index with no node is skipped.
    for (int i = 1; i <= nodes.Count(); ++i)
        if (Node *n = nodes.Find(i); n && n->Text() == caption)
            return n;
    return nullptr;
}

Node *ChildOf(TreeView *tree, const QString &parent, const QString &caption)
{
    TreeNodes &nodes = tree->Nodes();
    for (int i = 1; i <= nodes.Count(); ++i) {
        Node *n = nodes.Find(i);
        // A node without a parent never matches, so top-level nodes are never returned.
        if (n && n->Text() == caption && n->Parent() && n->Parent()->Text() == parent)
            return n;
    }
    return nullptr;
}

void ClickNode(TreeView *tree, Node *node)
{
    // An item out of view has a rectangle outside the viewport, and the click would miss it.
    tree->scrollToItem(node->Item());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node->Item()).center());
}
