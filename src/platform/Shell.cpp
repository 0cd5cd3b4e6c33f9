// Opening addresses and files through the desktop, or recording them in tests.
#include "platform/Shell.h"

#include "platform/files/AppPath.h"
#include "platform/MousePointers.h"
#include "platform/MsgBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

namespace {
ShellRecorder *g_recorder = nullptr;
QString g_openerOverride;

// How long an opener's fault still means that nothing was opened. The desktop's openers hand
// the target on and end within a moment, and one that finds nothing to open ends at once with
// a fault; one that stays longer runs the program it found (a browser in its place), and how
// that ends says nothing about the open.
constexpr int kOpenerWatchMs = 3000;

bool HasScheme(const QString &target)
{
    // "C:\..." is a drive letter, not a scheme.
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = target[i];
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            || c.unicode() > 127)
            return false;
    }
    return target[0].isLetter();
}

// A relative path is taken from the program folder, the working folder of the open.
QString FullPath(const QString &target)
{
    return QDir::cleanPath(QFileInfo(target).isAbsolute() ? target : JoinPath(AppPath(), target));
}

QUrl TargetUrl(const QString &target)
{
    return HasScheme(target) ? QUrl(target, QUrl::TolerantMode) : QUrl::fromLocalFile(FullPath(target));
}

// The opener's one argument: a plain file as its absolute path, anything else as the
// encoded address. Neither can begin with "-", so neither is read as an option.
QString OpenerArgument(const QUrl &url)
{
    if (url.isLocalFile() && !url.hasQuery() && !url.hasFragment())
        return url.toLocalFile();
    return url.toString(QUrl::FullyEncoded);
}

// A failed open is said from the event loop, never inside ShellOpen itself: the caller's
// open returns first, and the box comes in whichever loop runs next (the caller's own next
// yield, or the top level once it has returned), owned by the window that exists then.
void SayFailureLater(const std::function<void()> &onFailed)
{
    if (!onFailed)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, onFailed, Qt::QueuedConnection);
    else
        onFailed(); // no event loop to wait for
}

// Owns the openers still at work. It goes away with the application object, and the openers
// still running then end with it, so that nothing of the program is left behind its quit.
class RunningOpeners : public QObject
{
public:
    using QObject::QObject;
    ~RunningOpeners() override
    {
        for (QProcess *opener : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
            QObject::disconnect(opener, nullptr, this, nullptr); // its end tells nobody now
            opener->kill();
            opener->waitForFinished(1000);
        }
    }
};

QObject *OpenerOwner()
{
    static QPointer<RunningOpeners> owner;
    if (!owner)
        owner = new RunningOpeners(QCoreApplication::instance());
    return owner;
}

// An opener's end is dealt with once more on the event loop: it is let go, and when it
// failed the caller's word for that runs (before the opener is gone).
void OpenerEnded(QProcess *process, bool failed, const std::function<void()> &onFailed)
{
    QMetaObject::invokeMethod(
        process,
        [process, failed, onFailed] {
            process->deleteLater();
            if (failed && onFailed)
                onFailed();
        },
        Qt::QueuedConnection);
}

// Starts the opener and watches it through its signals, never a local event loop: a click's
// handler that does not yield returns before any input can run. A failure to start, or a
// fault within the watch, runs `onFailed`; an opener that ends later, however it ends, was
// taken as opened.
void StartOpener(const QString &program, const QString &argument, const std::function<void()> &onFailed)
{
    QObject *owner = OpenerOwner();
    auto *process = new QProcess(owner);
    process->setProgram(program);
    process->setArguments({argument}); // one argument, never through a shell
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);

    QElapsedTimer watch;
    watch.start();
    QObject::connect(process, &QProcess::finished, owner,
                     [process, watch, onFailed](int code, QProcess::ExitStatus status) {
                         const bool fault = status != QProcess::NormalExit || code != 0;
                         OpenerEnded(process, fault && watch.elapsed() < kOpenerWatchMs, onFailed);
                     });
    QObject::connect(process, &QProcess::errorOccurred, owner, [process, onFailed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) // a crash also ends in finished()
            OpenerEnded(process, true, onFailed);
    });
    process->start();
}
} // namespace

ShellRecorder::ShellRecorder() : m_previous(g_recorder)
{
    g_recorder = this;
}

ShellRecorder::~ShellRecorder()
{
    g_recorder = m_previous;
}

ShellRecorder *ShellRecorder::Active()
{
    return g_recorder;
}

ShellOpenerOverride::ShellOpenerOverride(const QString &program) : m_previous(g_openerOverride)
{
    g_openerOverride = program;
}

ShellOpenerOverride::~ShellOpenerOverride()
{
    g_openerOverride = m_previous;
}

bool ShellOpen(const QString &target, std::function<void()> onFailed)
{
    if (target.trimmed().isEmpty())
        return false;
    if (ShellRecorder *r = g_recorder) {
        r->m_opened.append(target);
        return true;
    }
    const QUrl url = TargetUrl(target);
    if (!url.isValid())
        return false;
    QString opener = g_openerOverride;
    if (opener.isEmpty())
        opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without the desktop's opener (another system) Qt's own way is taken; it still says
    // when nothing at all could be started.
    if (opener.isEmpty() || !QCoreApplication::instance()) {
        if (!QDesktopServices::openUrl(url))
            SayFailureLater(onFailed);
        return true;
    }
    StartOpener(opener, OpenerArgument(url), onFailed);
    return true;
}

void SayTargetNotOpened(const QString &target)
{
    // A box that comes while an hourglass is up is read under the normal pointer.
    const NormalPointer pointer;
    if (HasScheme(target)) {
        MsgBox(QStringLiteral("The address %1 could not be opened: no program on this computer opens it.")
                   .arg(target.trimmed()),
               vbOKOnly | vbExclamation, QStringLiteral("Address not opened"));
        return;
    }
    MsgBox(QStringLiteral("The page was written to %1, but no program on this computer opens it.\r\n"
                          "Open that file with your web browser.")
               .arg(QDir::toNativeSeparators(FullPath(target))),
           vbOKOnly | vbExclamation, QStringLiteral("Page not opened"));
}

bool ShellOpenOrSay(const QString &target)
{
    const auto say = [target] { SayTargetNotOpened(target); };
    if (ShellOpen(target, say))
        return true;
    if (!target.trimmed().isEmpty())
        SayFailureLater(say); // nothing could be tried: told all the same, from the event loop
    return false;
}

bool IsWebLink(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool ShellOpenWebLink(const QString &address)
{
    if (!IsWebLink(address))
        return false;
    return ShellOpenOrSay(address.trimmed());
}
