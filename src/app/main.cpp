// Program entry: the application object and the start-up sequence.
#include "mainwindow/MainWiring.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QTimer>

namespace {

// BRIX_GRAB_PNG names a file that receives a picture of the main window BRIX_GRAB_MS
// milliseconds after start-up; the program then ends (screenshots for the docs).
void ScheduleGrab()
{
    const QString path = qEnvironmentVariable("BRIX_GRAB_PNG");
    if (path.isEmpty())
        return;
    const int ms = qEnvironmentVariableIntValue("BRIX_GRAB_MS");
    QTimer::singleShot(ms > 0 ? ms : 2000, qApp, [path] {
        if (frmMain *main = MainWindowIfLoaded())
            main->grab().save(path);
        QCoreApplication::exit(0);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brixantello"));
    // First-run dialogs may be the only windows for a while; the program ends only
    // through its exit routine (or a click on a lone splash).
    QApplication::setQuitOnLastWindowClosed(false);
    WireMainWindow();
    ScheduleGrab();
    if (!Main())
        return 0;
    return app.exec();
}
