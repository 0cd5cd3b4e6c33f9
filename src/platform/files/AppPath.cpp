// Resolves the program folder and the install folder once each, and joins paths below them.
#include "platform/files/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString g_appPath;
QString g_installFolder;

QString HomeVariable()
{
    const QString home = qEnvironmentVariable("BRIX_HOME");
    return home.isEmpty() ? QString() : QDir(home).absolutePath();
}

QString ResolveProgram()
{
    QString folder = HomeVariable();
    if (folder.isEmpty()) {
        // Never the executable's folder, even when it is writable: a build folder or an
        // unpacked copy is thrown away with the program, and the sets and portfolio with it.
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (folder.isEmpty())
            folder = QDir::homePath() + QStringLiteral("/.brixantello");
    }
    QDir().mkpath(folder);
    return folder;
}

QString ResolveInstall()
{
    const QString home = HomeVariable();
    if (!home.isEmpty())
        return home;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return AppPath();
}
} // namespace

void NameTheProgram()
{
    // No organisation name: it would put both folders one level deeper, away from the
    // settings file earlier runs left in the configuration folder.
    QCoreApplication::setApplicationName(QStringLiteral("Brixantello"));
}

QString AppPath()
{
    if (g_appPath.isEmpty())
        g_appPath = ResolveProgram();
    return g_appPath;
}

QString InstallFolder()
{
    if (g_installFolder.isEmpty())
        g_installFolder = ResolveInstall();
    return g_installFolder;
}

void ResetAppPath()
{
    g_appPath.clear();
    g_installFolder.clear();
}

void SetAppPath(const QString &folder)
{
    g_appPath = QDir(folder).absolutePath();
    g_installFolder = g_appPath;
}

QString JoinPath(const QString &folder, const QString &relative)
{
    QString a = folder;
    a.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString b = relative;
    b.replace(QLatin1Char('\\'), QLatin1Char('/'));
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
