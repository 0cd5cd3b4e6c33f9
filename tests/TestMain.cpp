// Shared main for every test executable: a QApplication so widgets can be created offscreen,
// and a throw-away program folder, settings file and home folders so no test touches the
// user's own.
#include "platform/events/GuardedApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox;
    if (sandbox.isValid()) {
        qputenv("BRIX_HOME", sandbox.path().toLocal8Bit());
        qputenv("BRIX_REGISTRY", (sandbox.path() + QStringLiteral("/registry.reg")).toLocal8Bit());
        qunsetenv("BRIX_SITES");
    }
    QTemporaryDir folders;
    if (folders.isValid()) {
        // What Qt, fontconfig, the sound server's client and the like keep for a user (the
        // file dialog's QtProject.conf, pulse/, caches) goes to the sandbox as well, not to
        // the user's own folders; the runtime folder keeps the tests off the user's session
        // services (sound, speech).
        const std::pair<const char *, const char *> names[] = {
            {"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CACHE_HOME", "/cache"},
            {"XDG_STATE_HOME", "/state"}, {"XDG_RUNTIME_DIR", "/runtime"}};
        for (const auto &[name, folder] : names) {
            const QString path = folders.path() + QLatin1String(folder);
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, path.toLocal8Bit());
        }
    }
    GuardedApplication app(argc, argv); // guards only once a test installs a reporter
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
