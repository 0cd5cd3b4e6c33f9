// Opening addresses and files through the desktop, or recording them in tests.
#include "platform/Shell.h"

#include "platform/AppPath.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
ShellRecorder *g_recorder = nullptr;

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

bool ShellOpen(const QString &target)
{
    if (target.trimmed().isEmpty())
        return false;
    if (ShellRecorder *r = g_recorder) {
        r->m_opened.append(target);
        return true;
    }
    // A relative path is taken from the program folder, the working folder of the open.
    const QUrl url = HasScheme(target) ? QUrl(target, QUrl::TolerantMode)
                     : QFileInfo(target).isAbsolute() ? QUrl::fromLocalFile(target)
                                                      : QUrl::fromLocalFile(JoinPath(AppPath(), target));
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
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
    return ShellOpen(address.trimmed());
}
