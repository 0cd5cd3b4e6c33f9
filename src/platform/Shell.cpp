// Opening addresses and files through the desktop, or recording them in tests.
#include "platform/Shell.h"

#include "platform/AppPath.h"
#include "platform/MsgBox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {
ShellRecorder *g_recorder = nullptr;
QString g_openerOverride;

// How long the opener is watched. The desktop's openers hand the target on and end within
// a moment, and one that finds nothing to open ends at once with a fault; an opener that
// stays (a browser started in its place) is not waited for past this.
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

// Runs the opener and watches it, yielding meanwhile. False when it could not start or
// ended with a fault; true when it ended cleanly or is still at work when the watch ends.
bool RunOpener(const QString &program, const QString &argument)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments({argument}); // one argument, never through a shell
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);

    bool ended = false;
    bool failed = false;
    QEventLoop loop;
    QObject::connect(process.get(), &QProcess::finished, &loop, [&](int code, QProcess::ExitStatus status) {
        ended = true;
        failed = status != QProcess::NormalExit || code != 0;
        loop.quit();
    });
    QObject::connect(process.get(), &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash also ends in finished()
        ended = true;
        failed = true;
        loop.quit();
    });
    QTimer::singleShot(kOpenerWatchMs, &loop, &QEventLoop::quit);
    process->start();
    if (!ended)
        loop.exec();
    if (ended)
        return !failed;
    // Still at work: it goes on by itself (never killed with the watch), and is let go
    // when it ends.
    QProcess *running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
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

bool ShellOpen(const QString &target)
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
    if (opener.isEmpty() || !QCoreApplication::instance())
        return QDesktopServices::openUrl(url);
    return RunOpener(opener, OpenerArgument(url));
}

void SayNotOpened(const QString &target)
{
    // The callers open under the hourglass; the box is read under the normal pointer.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const auto restore = qScopeGuard([busy] {
        if (busy)
            QGuiApplication::restoreOverrideCursor();
    });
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
    if (ShellOpen(target))
        return true;
    if (!target.trimmed().isEmpty())
        SayNotOpened(target);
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
