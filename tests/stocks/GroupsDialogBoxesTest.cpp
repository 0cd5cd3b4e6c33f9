// The groups dialog's own boxes, real ones, with the settings window open beside it: each box
// opens over the groups dialog, and nothing pressed under it closes the dialog.
#include "RealBoxes.h"
#include "SettingsSandbox.h"
#include "UserInput.h"

#include "core/settings/Options.h"
#include "core/settings/OptionsState.h"
#include "core/SharedState.h"
#include "platform/events/OwnedWindow.h"
#include "platform/MsgBox.h"
#include "stocks/Stock.h"
#include "stocks/StockRecords.h"
#include "stocks/StocksHooks.h"
#include "stocks/ui/StkSet.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class GroupsDialogBoxes : public SettingsSandbox
{
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        ResetSharedState();
        ResetStocksHooks();
        ResetStockTables();
        OptionsState::Instance().Unload();
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
        CurrentSet = 0;
        for (const char *symbol : {"IBM", "TSTA", "AAA"}) {
            Stocks[size_t(StockCount)].Symbol = QString::fromLatin1(symbol);
            ++StockCount;
        }
        SaveStocks();
        mainWindow = new QWidget;
        mainWindow->resize(400, 300);
        mainWindow->show();
        SetMsgBoxParent(mainWindow);
        dialog = new StkSet(mainWindow);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    void TearDown() override
    {
        SetMsgBoxParent(nullptr);
        SettingsSandbox::TearDown(); // the main window, and the windows it owns
        OptionsState::Instance().Unload();
        ResetStockTables();
        ResetStocksHooks();
        ResetSharedState();
    }

    void Pick(const QString &symbol)
    {
        const QList<QListWidgetItem *> found = dialog->lstStk->findItems(symbol, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog->lstStk->setCurrentItem(found[0]);
    }

    QPointer<QWidget> mainWindow;
    QPointer<StkSet> dialog;
};

// The settings window is the active one over the main window; a screen reader types letters
// into the groups dialog's alert field and, while the "Numbers only" box is open, presses the
// dialog's Cancel. The box is the groups dialog's, and the dialog neither closes nor is freed
// under the handler that waits on the box.
TEST_F(GroupsDialogBoxes, CancelPressedUnderTheNumbersOnlyBoxLeavesTheDialogWhole)
{
    Pick(QStringLiteral("TSTA"));
    QPointer<Options> settings = OptionsWindow();
    SetWindowOwner(settings, mainWindow);
    settings->show();
    QApplication::setActiveWindow(settings);
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));

    RealBoxes boxes({[this](QWidget *box) {
        PressLikeAScreenReader(dialog->cmdCancel);
        QTest::qWait(500); // a roll-up, had the press been taken
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }});
    TypeLikeAScreenReader(dialog->txtAlert[0], QStringLiteral("abc"));

    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Numbers only"));
    EXPECT_EQ(boxes.Boxes()[0].owner, dialog);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->txtAlert[0]->text().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), dialog->txtAlert[0]);
    EXPECT_FALSE(settings.isNull());
}

// A rename asked with the input box, then "Unsaved changes" right after it: the second box is
// the groups dialog's too, not the main window's, and the dialog has its focus back after.
TEST_F(GroupsDialogBoxes, TheQuestionRightAfterTheRenameBoxIsTheDialogsToo)
{
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    Pick(QStringLiteral("AAA"));
    dialog->lblAction_Click(1); // an edit the rename asks about
    dialog->lstSets->setCurrentRow(0);
    dialog->lstSets->setFocus();

    RealBoxes boxes({[](QWidget *box) {
                         for (const char c : {'T', 'e', 'c', 'h'})
                             QTest::keyClick(box->windowHandle(), c);
                         QTest::keyClick(box->windowHandle(), Qt::Key_Return);
                     },
                     TypeKey(Qt::Key_Escape)});
    dialog->lstSets_DblClick();

    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(boxes.Boxes()[0].owner, dialog);
    EXPECT_EQ(boxes.Boxes()[1].title, QStringLiteral("Unsaved changes"));
    EXPECT_EQ(boxes.Boxes()[1].owner, dialog);
    EXPECT_TRUE(mainWindow->isEnabled());
    EXPECT_EQ(dialog->focusWidget(), dialog->lstSets);
}

} // namespace
