// The "Settings not saved" box: it names the settings file and why the file refused the
// change, whatever stopped the write, for root as for a user.
#include "CoreTestEnv.h"
#include "DiskFault.h"
#include "SettingsWriteFault.h"
#include "core/mdlRegistry.h"
#include "core/settings/SettingsChange.h"
#include "platform/files/AnsiText.h"
#include "platform/MsgBox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <optional>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

class SettingsNotSavedBox : public CoreTestEnv
{
protected:
    // A settings file of its own in a folder of its own (the fault may move that folder),
    // holding the settings key. Run as root, everything is another account's, which the
    // change is then made as: permissions stop root from nothing.
    QString MakeSettings(const QString& folder)
    {
        const QString settings = home.filePath(folder + QStringLiteral("/registry.reg"));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
        RegistryStore::Instance().Open(settings);
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
        EXPECT_TRUE(SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("Kept"),
                                Variant(QStringLiteral("1"))));
        if (::geteuid() == 0) {
            QStringList paths{home.path()};
            QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                paths << it.next();
            for (const QString& path : paths)
                EXPECT_EQ(::chown(QFile::encodeName(path).constData(), Nobody, NoGroup), 0);
        }
        return settings;
    }

    // The settings change as this user, or as another account when this is root; what the
    // boxes said.
    static QStringList ChangeAndBoxes(const std::function<void(SettingsChange&)>& change)
    {
        std::vector<DiskFault::Setup> asUser;
        if (::geteuid() == 0)
            asUser.push_back([](bool& refused) { return DiskFault::BecomeUser(Nobody, NoGroup, refused); });
        const DiskFault::Report report = DiskFault::RunInChild(asUser, [&] {
            MsgBoxScript boxes;
            SettingsChange action;
            change(action);
            action.SayIfRefused();
            QStringList told;
            for (const MsgBoxScript::Call& box : boxes.Calls())
                told << box.title + QStringLiteral(": ") + box.prompt;
            return QVariantMap{{QStringLiteral("told"), told}};
        });
        EXPECT_TRUE(report.ran) << report.problem.toStdString();
        return report.values[QStringLiteral("told")].toStringList();
    }
};

// Whatever stops the write, the box says why after the file's name. A settings file the user
// may write in a folder the user may not is no refusal: it is written in place, and nothing
// is said.
TEST_F(SettingsNotSavedBox, TheBoxNamesWhyTheFileRefusedTheChange)
{
    using Fault = SettingsWriteFault::Kind;
    const struct
    {
        const char* what;
        Fault fault;
        FileWriteError cause;
    } cases[] = {
        {"a folder this user may not write", Fault::ReadOnlyFolder, FileWriteError::None},
        {"a file this user may not write", Fault::ReadOnlyFile, FileWriteError::Denied},
        {"a file in its folder's place", Fault::FolderIsAFile, FileWriteError::PathNotFound},
    };
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString settings = MakeSettings(QStringLiteral("conf%1").arg(++folder));
        SettingsWriteFault fault(settings, c.fault);
        const QStringList told = ChangeAndBoxes([](SettingsChange& change) {
            change.Store(QStringLiteral("EmailServer"), QStringLiteral("mail.isp.example"),
                         QStringLiteral("the mail server"));
        });
        if (c.cause == FileWriteError::None) {
            EXPECT_EQ(told, QStringList());
            EXPECT_TRUE(ReadFileBytes(settings)->contains("mail.isp.example"));
            continue;
        }
        EXPECT_EQ(told, QStringList{QStringLiteral("Settings not saved: Your change could not be saved in the "
                                                   "settings file %1: %2.\r\nNot saved, so kept as before: the "
                                                   "mail server.")
                                        .arg(QDir::toNativeSeparators(settings), FileWriteErrorText(c.cause))});
    }
}

// The cause is the one of the refusal the box names, even when a later write of the same
// action went through; a text the file cannot hold is refused before any write, and then
// the first sentence names the file alone, the next one what it lacks.
TEST_F(SettingsNotSavedBox, TheCauseIsTheRefusalsOwn)
{
    const QString settings = MakeSettings(QStringLiteral("conf"));
    const QString file = QDir::toNativeSeparators(settings);
    QStringList told = ChangeAndBoxes([](SettingsChange& change) {
        change.Store(QStringLiteral("Notes"), QString(17 * 1024 * 1024, QLatin1Char('n')), QStringLiteral("the notes"));
        change.Store(QStringLiteral("Email"), QStringLiteral("me@isp.example"), QStringLiteral("the address"));
    });
    EXPECT_EQ(told, QStringList{QStringLiteral("Settings not saved: Your change could not be saved in the settings "
                                               "file %1: it would grow past 16 MB, more than the program reads.\r\n"
                                               "Not saved, so kept as before: the notes.")
                                    .arg(file)});

    told = ChangeAndBoxes([](SettingsChange& change) {
        change.Store(QStringLiteral("Email"), QString::fromUtf8("\u05e9@isp.example"), QStringLiteral("the address"));
    });
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(
        QStringLiteral("Settings not saved: Your change could not be saved in the settings file %1.\r\nThe settings "
                       "file holds windows-1252 text")
            .arg(file)))
        << told[0].toStdString();
}

} // namespace
