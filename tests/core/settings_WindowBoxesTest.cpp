// The settings window's real boxes: answered with the user's keys, each keeps the answer its
// caller made the default, opens over the settings window, and leaves it whole whatever a
// screen reader presses under it.
#include "RealBoxes.h"
#include "UserInput.h"
#include "WaitFor.h"
#include "settings_Fixture.h"

#include "platform/MsgBox.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using SettingsWindowBoxes = SettingsFixture;

namespace {
BoxStep ClickYes()
{
    return [](QWidget *box) {
        QTest::mouseClick(static_cast<QMessageBox *>(box)->button(QMessageBox::Yes), Qt::LeftButton);
    };
}

QStringList Titles(const RealBoxes &boxes)
{
    QStringList titles;
    for (const RealBoxes::Seen &seen : boxes.Boxes())
        titles << seen.title;
    return titles;
}
} // namespace

// Enter on each "Clear ...?" question, whose default is No, deletes nothing.
TEST_F(SettingsWindowBoxes, EnterOnTheEmptyCacheQuestionsKeepsEveryFile)
{
    const QStringList files = {"Cache/DataSheet/A_ABS.Sh", "Cache/News/A.txt", "Cache/Reports/r.htm"};
    const struct
    {
        const char *name;
        QList<BoxStep> steps;
        QStringList titles;
    } cases[] = {
        {"Enter on Clear Cache?", {TypeKey(Qt::Key_Return)}, {"Clear Cache?"}},
        {"Yes to Clear Cache?, then Enter on each",
         {ClickYes(), TypeKey(Qt::Key_Return), TypeKey(Qt::Key_Return), TypeKey(Qt::Key_Return)},
         {"Clear Cache?", "Clear Data?", "Clear News?", "Clear Reports?"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &f : files) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(f).path()));
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QPointer<Options> w = OptionsWindow();
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        RealBoxes boxes(c.steps);
        w->cmdEmpty->click();
        EXPECT_TRUE(boxes.Done());
        EXPECT_EQ(Titles(boxes), c.titles);
        for (const RealBoxes::Seen &seen : boxes.Boxes()) {
            EXPECT_EQ(seen.owner, w) << seen.title.toStdString();
            EXPECT_EQ(seen.focus, QStringLiteral("No")) << seen.title.toStdString();
        }
        for (const QString &f : files)
            EXPECT_TRUE(QFile::exists(dir.filePath(f))) << f.toStdString();
        delete w.data();
        OptionsState::Instance().Unload();
    }
}

// The settings window shown without owner while the main window is the active one; a screen
// reader types letters as the splash delay and presses OK, then, while the "Wrong Value" box
// is open, the window's Cancel. The box is the settings window's, and the window is neither
// closed nor freed under the check that waits on the box.
TEST_F(SettingsWindowBoxes, CancelPressedUnderTheWrongValueBoxLeavesTheWindowWhole)
{
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    SetMsgBoxParent(&mainWindow);
    QPointer<Options> w = OptionsWindow();
    w->show();
    w->lblNav_Click(5);
    QApplication::setActiveWindow(&mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

    RealBoxes boxes({[&w](QWidget *box) {
        PressLikeAScreenReader(w->cmd_cancel);
        QTest::qWait(500); // a roll-up, had the press been taken
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }});
    TypeLikeAScreenReader(w->Text1, QStringLiteral("abc"));
    PressLikeAScreenReader(w->cmd_OK);
    WAIT_TRUE(boxes.Done() && !QApplication::activeModalWidget());

    ASSERT_TRUE(boxes.Done());
    EXPECT_EQ(boxes.Boxes()[0].title, QStringLiteral("Wrong Value"));
    EXPECT_EQ(boxes.Boxes()[0].owner, w);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("5"));
    SetMsgBoxParent(nullptr);
}
