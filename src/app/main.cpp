// Program entry: the application object and the start-up sequence.
#include "core/ErrorLog.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/StartUp.h"

#include "platform/AppPath.h"
#include "platform/GuardedApplication.h"

int main(int argc, char *argv[])
{
    // Named first: the data and settings folders are called after the program.
    NameTheProgram();
    GuardedApplication app(argc, argv);
    InstallErrorGuard();
    // First-run dialogs may be the only windows for a while; the program ends only
    // through its exit routine (or a click on a lone splash).
    QApplication::setQuitOnLastWindowClosed(false);
    WireMainWindow();
    if (!Main())
        return StartUpExitCode();
    return app.exec();
}
