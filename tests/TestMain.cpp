// Shared main for every test executable: a QApplication so widgets can be created offscreen,
// and a throw-away program folder and settings file so no test touches the user's own.
#include "platform/GuardedApplication.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    GuardedApplication app(argc, argv); // guards only once a test installs a reporter
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
