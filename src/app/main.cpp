// Program entry: the application object and the start-up sequence.
#include "core/ErrorLog.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain.h"

#include "platform/AppPath.h"
#include "platform/DoEvents.h"
#include "platform/GuardedApplication.h"
#include "platform/ProcessSignals.h"

int main(int argc, char *argv[])
{
    // A save past a file-size limit fails and is reported like any refused write, instead of
    // ending the program halfway through it.
    IgnoreFileSizeSignal();
    // Named first: the data and settings folders are called after the program.
    NameTheProgram();
    GuardedApplication app(argc, argv);
    // A logout or a session manager (TERM, HUP) quits as Exit does, from the start-up on.
    InstallQuitSignals(QuitAsExit);
    InstallErrorGuard();
    // First-run dialogs may be the only windows for a while; the program ends only
    // through its exit routine (or a click on a lone splash).
    QApplication::setQuitOnLastWindowClosed(false);
    WireMainWindow();
    if (!Main())
        return StartUpExitCode();
    // Quit during the start-up: it ends here, the main window's Exit run if it came.
    if (ProgramQuitting()) {
        QuitAsExit();
        return 0;
    }
    return app.exec();
}
