// Where the program's files go (the program folder, the install folder, the settings file)
// from the environment; and joining paths written with either separator.
#include "platform/files/AppPath.h"
#include "platform/files/Registry.h"
#include "platform/HelpFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// Sets or clears environment variables for one scope and puts the old values back.
class ScopedEnvironment
{
public:
    // Each variable's earlier value is saved before it is changed, or nullopt where it was unset;
    // a null QString unsets the variable, while any other value, even an empty one, sets it.
    ScopedEnvironment(std::initializer_list<std::pair<const char *, QString>> values)
    {
        for (const auto &[name, value] : values) {
            m_saved.emplace(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value.toLocal8Bit());
        }
        // Reset after the variables change, here and in the destructor, so that AppPath and the
        // paths built on it follow the environment of this scope alone.
        ResetAppPath();
    }
    ~ScopedEnvironment()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
        ResetAppPath();
    }

private:
    // Keyed by variable name; an empty optional means the variable was unset and is unset again on
    // exit.
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

TEST(AppPath, DataAndInstallFoldersFromTheEnvironment)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString exeDir = QCoreApplication::applicationDirPath();
    // The executable's folder is writable here (a build folder), and still not the program folder.
    ASSERT_TRUE(QFileInfo(exeDir).isWritable());
    // The application name is saved before NameTheProgram changes it and put back once all cases
    // have run.
    const QString savedName = QCoreApplication::applicationName();
    NameTheProgram();

    const QString t = tmp.path();
    // Each case sets four variables and gives the expected data folder, program folder and
    // settings file; an empty QString in a case unsets that variable.
    const struct
    {
        const char *what;
        QString brixHome, xdgData, xdgConfig, home;
        QString data, program, settings;
    } cases[] = {
        {"BRIX_HOME wins for both folders", t + "/brix home", t + "/xdg", t + "/cfg", t + "/home",
         t + "/brix home", t + "/brix home", t + "/cfg/Brixantello/registry.reg"},
        {"the user's XDG data folder", {}, t + "/xdg", t + "/cfg", t + "/home",
         t + "/xdg/Brixantello", exeDir, t + "/cfg/Brixantello/registry.reg"},
        {"the home folder's defaults", {}, {}, {}, t + "/home",
         t + "/home/.local/share/Brixantello", exeDir, t + "/home/.config/Brixantello/registry.reg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // BRIX_REGISTRY is unset in every case, so the settings file always comes from the config
        // folders.
        const ScopedEnvironment env{{"BRIX_HOME", c.brixHome},
                                    {"BRIX_REGISTRY", QString()},
                                    {"XDG_DATA_HOME", c.xdgData},
                                    {"XDG_CONFIG_HOME", c.xdgConfig},
                                    {"HOME", c.home}};
        EXPECT_EQ(AppPath(), c.data);
        EXPECT_TRUE(QFileInfo(c.data).isDir()) << "made on first use";
        // A name written with backslashes is joined under the data folder with forward slashes.
        EXPECT_EQ(AppFile(QStringLiteral("Cache\\DataSheet\\US.Sh")), c.data + "/Cache/DataSheet/US.Sh");
        EXPECT_EQ(InstallFolder(), c.program);
        EXPECT_EQ(HelpFilePath(), c.program + "/Bri5.chm");
        EXPECT_EQ(RegistryStore::DefaultFilePath(), c.settings);
    }
    QCoreApplication::setApplicationName(savedName);
}

TEST(AppPath, JoinPathCases)
{
    // Either separator is accepted and comes out as '/', a separator at the joint is not doubled,
    // and an empty side gives back the other side.
    const struct { const char *a, *b, *out; } cases[] = {
        {"/x", "y", "/x/y"}, {"/x/", "\\y\\z", "/x/y/z"}, {"C:\\p", "q.txt", "C:/p/q.txt"},
        {"/x", "", "/x"}, {"", "y", "y"}, {"/", "y", "/y"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinPath(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), QString::fromLatin1(c.out)) << c.a << c.b;
}
} // namespace
