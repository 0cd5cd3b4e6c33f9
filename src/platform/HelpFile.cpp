// The help-topic opener behind every Help button and menu item.
#include "platform/HelpFile.h"

#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Returns one static name by reference, so a caller that assigns through it changes what every
// later HelpFilePath() sees; it starts as a bare file name, which is therefore looked for in the
// install folder.
QString &HelpFileSetting()
{
    static QString name = QStringLiteral("Bri5.chm");
    return name;
}

QString HelpFilePath()
{
    const QString &name = HelpFileSetting();
    // A relative name is joined to InstallFolder() and cleanPath then folds "." and ".." pieces,
    // e.g. "../help/x.chm" under "/opt/brix" gives "/opt/help/x.chm".
    return QDir::cleanPath(QFileInfo(name).isAbsolute() ? name : JoinPath(InstallFolder(), name));
}

namespace {

// Always returns false, so a caller can return its result as its own failure.
bool SayHelpTopicNotOpened(int topic, const QString &path, const QString &why)
{
    MsgBox(QStringLiteral("Cannot open help topic %1 of the help file \"%2\": %3")
               .arg(topic)
               .arg(QDir::toNativeSeparators(path), why),
           vbOKOnly | vbExclamation);
    return false;
}

} // namespace

bool OpenHelpTopic(int topic)
{
    const QString path = HelpFilePath();
    const QFileInfo help(path);
    QString target;
    if (help.isDir()) {
        // ".htm" is tried before ".html" and the first regular file wins, so topic 12 with both
        // pages present opens "12.htm".
        for (const char *extension : {".htm", ".html"}) {
            const QString page = JoinPath(path, QString::number(topic) + QLatin1String(extension));
            if (QFileInfo(page).isFile()) {
                target = QUrl::fromLocalFile(page).toString();
                break;
            }
        }
        if (target.isEmpty())
            return SayHelpTopicNotOpened(topic, path, QStringLiteral("the help file has no such topic."));
    } else if (help.isFile()) {
        QUrl url = QUrl::fromLocalFile(path);
        url.setFragment(QString::number(topic));
        target = url.toString();
    } else {
        return SayHelpTopicNotOpened(topic, path, QStringLiteral("the file is not there."));
    }
    // Captures topic and path by value, as ShellOpen may call it from the event loop after this
    // function has returned.
    const auto noProgram = [topic, path] {
        SayHelpTopicNotOpened(topic, path, QStringLiteral("no program on this computer opens it."));
    };
    // A failure ShellOpen reports at once gets the same box here, and the call returns false.
    if (!ShellOpen(target, noProgram)) {
        noProgram();
        return false;
    }
    return true;
}
