// Resolves the program folder once and joins paths below it.
#include "platform/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The resolved folder; while it is empty, the next AppPath call resolves it again.
QString g_appPath;

// Tries BRIX_HOME first, creating it if missing, then the program's own folder if it is a writable
// folder, then the per-user data location or a folder under home, creating that too.
QString Resolve()
{
    const QString home = qEnvironmentVariable("BRIX_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return QDir(home).absolutePath();
    }
    // applicationDirPath needs an application object; without one this step is skipped.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        const QFileInfo info(exeDir);
        if (!exeDir.isEmpty() && info.isDir() && info.isWritable())
            return exeDir;
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.brixantello");
    QDir().mkpath(data);
    return data;
}
} // namespace

QString AppPath()
{
    if (g_appPath.isEmpty())
        g_appPath = Resolve();
    return g_appPath;
}

void ResetAppPath()
{
    g_appPath.clear();
}

void SetAppPath(const QString &folder)
{
    g_appPath = QDir(folder).absolutePath();
}

QString JoinPath(const QString &folder, const QString &relative)
{
    QString a = folder;
    a.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString b = relative;
    b.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing slashes go, but a lone "/" stays so the root is not emptied; "C:\data\" with
    // "\news\Server.lst" gives "C:/data/news/Server.lst".
    while (a.endsWith(QLatin1Char('/')) && a.size() > 1)
        a.chop(1);
    while (b.startsWith(QLatin1Char('/')))
        b.remove(0, 1);
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    return a == QLatin1String("/") ? a + b : a + QLatin1Char('/') + b;
}

QString AppFile(const QString &relative)
{
    return JoinPath(AppPath(), relative);
}
