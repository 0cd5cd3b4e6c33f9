// The first-run network settings window: what it reads, stores and hands over to.
#include "FirstRunFixture.h"
#include "SettingsWriteFault.h"
#include "messaging/Thanks.h"
#include "platform/MsgBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QtTest/QTest>

#include <optional>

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
    EXPECT_EQ(boxes.Calls()[1].prompt,
              box.arg(QStringLiteral("the news server")) + QStringLiteral(" Your settings stay in this window."));
    RegistryStore::Instance().Reload();
    EXPECT_EQ(Stored("EmailServer"), QStringLiteral("smtp.old.example"));
    EXPECT_FALSE(IsStored("NewsServer"));
    EXPECT_FALSE(IsStored("Prompt"));
}

// Close with settings the file does not take (the file refused, or letters it cannot hold):
// the box says so, what was typed stays in the window, which stays open, and the
// questionnaire comes all the same, once; a later Close that the file takes stores them and
// goes.
TEST_F(NetSettingTest, SettingsTheFileRefusesStayInTheWindowForAnotherClose)
{
    const QString hebrew = QString::fromUtf8("\u05e9");
    const struct
    {
        const char* what;
        bool fileRefuses;
        QString typed, later;  // the news server typed, and what the second Close finds
        QString told;          // what the box says after the settings file's name
    } cases[] = {
        {"the settings file refuses", true, QStringLiteral("news.isp.example"), QStringLiteral("news.isp.example"),
         QStringLiteral(": %1.\r\nNot saved, so kept as before: the news server, the Email address. Your settings "
                        "stay in this window.")
             .arg(FileWriteErrorText(FileWriteError::PathNotFound))},
        {"letters the file cannot hold", false, QStringLiteral("news.") + hebrew, QStringLiteral("news.isp.example"),
         QString::fromUtf8(".\r\nThe settings file holds windows-1252 text, which has no \u2068\"\u05e9\"\u2069, so "
                           "this is kept as before: the news server. Your settings stay in this window.")},
    };
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own, as the fault moves it aside.
        const QString settings = dir.filePath(QStringLiteral("conf%1/settings.reg").arg(++folder));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
        RegistryStore::Instance().Open(settings);
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
        QPointer<NetSetting> w = ShowNetSetting();
        w->txtData[1]->setText(c.typed);
        w->txtData[2]->setText(QStringLiteral("me@isp.example"));
        MsgBoxScript boxes;
        {
            std::optional<SettingsWriteFault> fault;
            if (c.fileRefuses) {
                fault.emplace(settings);
                ASSERT_TRUE(fault->Blocks());
            }
            QTest::mouseClick(w->cmdclose, Qt::LeftButton);
        }
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Settings not saved"));
        EXPECT_TRUE(boxes.Calls()[0].prompt.endsWith(QDir::toNativeSeparators(settings) + c.told))
            << boxes.Calls()[0].prompt.toStdString();
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->txtData[1]->text(), c.typed);
        EXPECT_EQ(w->txtData[2]->text(), QStringLiteral("me@isp.example"));
        EXPECT_FALSE(IsStored("NewsServer"));
        // The questionnaire came; gone again, it shows whether a later Close brings another.
        QPointer<Thanks> questionnaire = OpenWindow<Thanks>();
        ASSERT_NE(questionnaire, nullptr);
        delete questionnaire.data();

        w->txtData[1]->setText(c.later);
        QTest::mouseClick(w->cmdclose, Qt::LeftButton);
        EXPECT_EQ(boxes.Calls().size(), 1) << "nothing more to say";
        EXPECT_EQ(Stored("NewsServer"), c.later);
        EXPECT_EQ(Stored("Email"), QStringLiteral("me@isp.example"));
        EXPECT_EQ(OpenWindow<Thanks>(), nullptr) << "the questionnaire comes once";
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }, 30000));
        delete w.data();
    }
}
