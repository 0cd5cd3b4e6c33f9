// The application object with one guard where events are delivered: a run-time error that
// no handler caught is handed to the installed reporter and the program goes on. Every
// delivery counts as a handler on the stack (platform/events/HandlerStack.h): a window whose
// deferred delete comes while a handler still runs is freed once the outermost returns, and
// from its close it takes no key, click, shortcut or timer (platform/events/ClosingWindows.h). The
// constructor starts the program's accessibility (FieldAccess.h, AppAccess.h) and the lock of
// the other windows while a box is open (ModalLock.h).
#pragma once

#include <QApplication>
#include <functional>

class VbError;

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    bool Deliver(QObject *receiver, QEvent *event);
};

// Reports an uncaught run-time error with the label of the procedure it escaped from. With
// no reporter installed the error is not caught.
void SetUncaughtErrorReporter(std::function<void(const VbError &, const QString &where)> reporter);

// The label of an event handler: its window's name and the receiving control's name joined by
// an underscore ("Properties_cmdOK"), the window's name alone when the window itself receives.
QString HandlerLabel(const QObject *receiver);
