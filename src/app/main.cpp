// Program entry: the application object and the start-up sequence.
#include "core/ErrorLog.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/MainWiring.h"
#include "mainwindow/StartUp.h"

#include "platform/events/DoEvents.h"
#include "platform/events/GuardedApplication.h"
#include "platform/events/ProcessSignals.h"
#include "platform/files/AppPath.h"

int main(int argc, char *argv[])
{
    // A logout or a session manager (TERM, HUP), or Ctrl+C (INT), that comes before the quit
    // below is set waits for it, instead of ending the program halfway through its start.
    // Caught, never blocked: the threads the application object starts, and what they start,
    // inherit this mask.
    HoldQuitSignals();
    // A save past a file-size limit fails and is reported like any refused write, instead of
    // ending the program halfway through it.
    CatchFileSizeSignal();
    // Named first: the data and settings folders are called after the program.
    NameTheProgram();
    GuardedApplication app(argc, argv);
    // A logout or a session manager (TERM, HUP), or Ctrl+C (INT), quits as Exit does, from the
    // start-up on; one that came meanwhile quits once the event loop runs.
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
