// The first-run network settings window: what it reads, stores and hands over to.
#include "FirstRunFixture.h"
#include "SettingsWriteFault.h"
#include "messaging/Thanks.h"
#include "platform/MsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

using NetSettingTest = FirstRunFixture;

TEST_F(NetSettingTest, LoadMarksTheFirstRunDoneAndShowsStoredValues)
{
    Store("EmailServer", QStringLiteral("smtp.old.example"));
    Store("NewsServer", QStringLiteral("news.old.example"));
    NetSetting* w = ShowNetSetting();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Brixantello Setting"));
    EXPECT_EQ(w->txtData[0]->text(), QStringLiteral("smtp.old.example"));
    EXPECT_EQ(w->txtData[1]->text(), QStringLiteral("news.old.example"));
    EXPECT_EQ(w->txtData[2]->text(), QString());
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Enter your Email server (Example: mail.example.net):"));
    EXPECT_EQ(Stored("RunOnce"), QStringLiteral("1"));
    EXPECT_EQ(Stored("ShutDown"), QStringLiteral("0"));
    EXPECT_FALSE(IsStored("Prompt"));
    EXPECT_EQ(splashUnloaded, 1);
}

TEST_F(NetSettingTest, CloseStoresTypedFieldsKeepsEmptyOnesAndShowsTheQuestionnaire)
{
    Store("Email", QStringLiteral("kept@example.org"));
    NetSetting* w = ShowNetSetting();
    w->txtData[0]->setText(QStringLiteral(" mail.isp.example "));
    w->txtData[1]->setText(QStringLiteral("news.isp.example"));
    w->txtData[2]->clear();
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    EXPECT_EQ(Stored("Prompt"), QStringLiteral("0"));   // stored at once
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    QTest::mouseClick(w->cmdclose, Qt::LeftButton);

    EXPECT_EQ(Stored("Prompt"), QStringLiteral("1"));
    EXPECT_EQ(Stored("EmailServer"), QStringLiteral(" mail.isp.example "));
    EXPECT_EQ(Stored("NewsServer"), QStringLiteral("news.isp.example"));
    EXPECT_EQ(Stored("Email"), QStringLiteral("kept@example.org"));
    EXPECT_NE(OpenWindow<Thanks>(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenWindow<NetSetting>() == nullptr; }, 30000));
}

TEST_F(NetSettingTest, EnterClosesAndEscapeDoesNot)
{
    NetSetting* w = ShowNetSetting();
    QTest::keyClick(w->txtData[0], Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->close());
    QTest::keyClick(w->txtData[0], Qt::Key_Return);
    EXPECT_EQ(Stored("Prompt"), QStringLiteral("1"));
    EXPECT_NE(OpenWindow<Thanks>(), nullptr);
}

// What the settings file refuses is said in the settings box, naming only what the user
// changed: a click on the dial prompt at once, and put back; at Close the fields typed,
// not the prompt left ticked nor a field left as it was.
TEST_F(NetSettingTest, ARefusalNamesOnlyWhatTheUserChanged)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("conf"))));
    const QString settings = dir.filePath(QStringLiteral("conf/settings.reg"));
    RegistryStore::Instance().Open(settings);
    CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
    Store("EmailServer", QStringLiteral("smtp.old.example"));
    NetSetting* w = ShowNetSetting();
    MsgBoxScript boxes;
    SettingsWriteFault fault(settings);
    ASSERT_TRUE(fault.Blocks());

    QTest::mouseClick(w->Check1, Qt::LeftButton);
    EXPECT_TRUE(w->Check1->isChecked()) << "the refused choice is put back";
    w->txtData[1]->setText(QStringLiteral("news.isp.example"));
    QTest::mouseClick(w->cmdclose, Qt::LeftButton);
    fault.Lift();

    const QString box = QStringLiteral("Your change could not be saved in the settings file %1: %2.\r\nNot saved, so "
                                       "kept as before: %3.")
                            .arg(QDir::toNativeSeparators(settings), FileWriteErrorText(FileWriteError::PathNotFound));
    ASSERT_GE(boxes.Calls().size(), 2);
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Settings not saved"));
    EXPECT_EQ(boxes.Calls()[0].prompt, box.arg(QStringLiteral("\"Prompt me to dial when connection is neaded\"")));
    EXPECT_EQ(boxes.Calls()[1].title, QStringLiteral("Settings not saved"));
    EXPECT_EQ(boxes.Calls()[1].prompt, box.arg(QStringLiteral("the news server")));
    RegistryStore::Instance().Reload();
    EXPECT_EQ(Stored("EmailServer"), QStringLiteral("smtp.old.example"));
    EXPECT_FALSE(IsStored("NewsServer"));
    EXPECT_FALSE(IsStored("Prompt"));
}
