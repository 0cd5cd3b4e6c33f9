// The program folder from BRIX_HOME, and joining paths written with either separator.
#include "platform/AppPath.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TEST(AppPath, HomeVariableWinsAndIsCreated)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("brix home"));
    // The earlier BRIX_HOME is saved and restored below. ResetAppPath clears the cached folder, so
    // the next AppPath call reads the variable again. The folder name contains a space, and
    // AppPath creates the folder.
    const QByteArray old = qgetenv("BRIX_HOME");
    qputenv("BRIX_HOME", home.toLocal8Bit());
    ResetAppPath();
    EXPECT_EQ(AppPath(), QDir(home).absolutePath());
    EXPECT_TRUE(QDir(home).exists());
    // Backslashes in the relative path become forward slashes under the home folder.
    EXPECT_EQ(AppFile(QStringLiteral("Cache\\DataSheet\\US.Sh")), home + QStringLiteral("/Cache/DataSheet/US.Sh"));
    if (old.isEmpty())
        qunsetenv("BRIX_HOME");
    else
        qputenv("BRIX_HOME", old);
    ResetAppPath();
    EXPECT_FALSE(AppPath().isEmpty());
    ResetAppPath();
}

TEST(AppPath, JoinPathCases)
{
    // Exactly one slash is placed between the parts, even if the first already ends with one.
    // Backslashes in either part become slashes. An empty part yields the other one unchanged, and
    // the root "/" joined with "y" gives "/y".
    const struct { const char *a, *b, *out; } cases[] = {
        {"/x", "y", "/x/y"}, {"/x/", "\\y\\z", "/x/y/z"}, {"C:\\p", "q.txt", "C:/p/q.txt"},
        {"/x", "", "/x"}, {"", "y", "y"}, {"/", "y", "/y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinPath(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), QString::fromLatin1(c.out)) << c.a << c.b;
}
} // namespace
