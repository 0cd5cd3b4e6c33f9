// The help-topic opener: a help file, a help folder of topic pages, and what is said
// when the file or the topic is not there.
#include "FakeOpener.h"
#include "platform/files/AppPath.h"
#include "platform/HelpFile.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

TEST(HelpFile, OpensTheTopicOfAFileOrAFolderAndNamesWhatIsMissing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    SetAppPath(home.path());
    const QString chm = home.filePath(QStringLiteral("Bri5.chm"));
    ShellRecorder shell;
    MsgBoxScript script;

    EXPECT_FALSE(OpenHelpTopic(1004));
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("Cannot open help topic 1004 of the help file \"%1\": "
                                                       "the file is not there.")
                                            .arg(QDir::toNativeSeparators(chm)));
    EXPECT_EQ(script.Calls()[0].buttons, vbOKOnly | vbExclamation);

    // A help folder: the topic's own page, or a box for a topic it has no page for.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Bri5.chm")));
    QFile page(home.filePath(QStringLiteral("Bri5.chm/1004.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    EXPECT_TRUE(OpenHelpTopic(1004));
    EXPECT_EQ(shell.Opened(), QStringList{QUrl::fromLocalFile(page.fileName()).toString()});
    EXPECT_FALSE(OpenHelpTopic(1007));
    ASSERT_EQ(script.Calls().size(), 2);
    EXPECT_TRUE(script.Calls()[1].prompt.contains(QStringLiteral("topic 1007")));
    EXPECT_TRUE(script.Calls()[1].prompt.endsWith(QStringLiteral("has no such topic.")));

    // The setting may name a file elsewhere; the topic travels as the address's fragment.
    const QString elsewhere = home.filePath(QStringLiteral("docs/Manual.chm"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).path()));
    QFile file(elsewhere);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    HelpFileSetting() = elsewhere;
    EXPECT_TRUE(OpenHelpTopic(86));
    EXPECT_EQ(shell.Opened().last(), QUrl::fromLocalFile(elsewhere).toString() + QStringLiteral("#86"));
    HelpFileSetting() = QStringLiteral("Bri5.chm");
    EXPECT_EQ(script.Calls().size(), 2);
}

// The help file is there but no program opens it: the open returns at once, and the box
// with the help file's own words comes when the desktop's opener has failed.
TEST(HelpFile, AFileNoProgramOpensIsToldWhenTheOpenerFails)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    SetAppPath(home.path());
    const QString chm = home.filePath(QStringLiteral("Bri5.chm"));
    QFile file(chm);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    FakeOpener opener(3);
    MsgBoxScript script;
    EXPECT_TRUE(OpenHelpTopic(1004));
    EXPECT_TRUE(script.Calls().isEmpty());
    WAIT_TRUE(NoOpenerAtWork());
    EXPECT_EQ(opener.Calls(),
              QStringList{QStringLiteral("1:") + QUrl::fromLocalFile(chm).toString() + QStringLiteral("#1004")});
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].prompt, QStringLiteral("Cannot open help topic 1004 of the help file \"%1\": "
                                                       "no program on this computer opens it.")
                                            .arg(QDir::toNativeSeparators(chm)));
    ResetAppPath();
}
