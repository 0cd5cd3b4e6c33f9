// The names the program writes in its folders, and the start's sweep of their leftovers.
#include "mainwindow/LeftoverSweep.h"

#include "core/ColumnLayout.h"
#include "messaging/news/News.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/files/Registry.h"
#include "reports/Reports.h"
#include "reports/SummaryPictures.h"
#include "stocks/SetNames.h"
#include "stocks/StockFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString NameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// "<file>.damaged-<yyyyMMdd>", with "-<n>" where that day's name was taken: the name a damaged
// data file, a settings file that could not be written back whole, what a file held when a cut
// write of it was put back, or the old bytes a save could not bring back, is kept by.
bool IsKeptCopyOf(const QString &name, const QStringList &files)
{
    static const QRegularExpression kept(QStringLiteral("^(.+)\\.damaged-[0-9]{8}(-[0-9]+)?$"));
    const QRegularExpressionMatch match = kept.match(name);
    return match.hasMatch() && files.contains(match.captured(1));
}

} // namespace

ProgramFiles ProgramFolderFiles()
{
    ProgramFiles files;
    for (int set = 0; set < SetCount; ++set)
        files.names << NameOf(StockSetPath(set));
    files.names << NameOf(PortfolioPath()) << NameOf(USMarketPath()) << NameOf(LayOutPath())
                << NameOf(ServerListPath()) << QString::fromLatin1(CacheName::Tip)
                << QString::fromLatin1(CacheName::VersionFile) << SummaryPictureNames()
                << QString::fromLatin1(WriteCheckName);
    // A damaged file is kept aside, and so is what any file held when a cut write of it was put
    // back: the leftovers of their making are the program's own.
    files.ofKind = [names = files.names](const QString &name) { return IsKeptCopyOf(name, names); };
    return files;
}

ProgramFiles CacheFolderFiles(const QString &folder)
{
    const QString reports = QString::fromLatin1(CacheFolder::Reports);
    ProgramFiles files;
    if (folder == reports || folder.startsWith(reports + QLatin1Char('/'))) {
        const QString below = folder.mid(reports.size() + 1);
        files.ofKind = [below](const QString &name) { return IsReportPageName(below, name); };
    } else {
        files.ofKind = [folder](const QString &name) { return IsCacheFileName(folder, name); };
    }
    return files;
}

ProgramFiles SettingsFolderFiles(const QString &name)
{
    ProgramFiles files;
    files.names << name;
    files.ofKind = [name](const QString &other) { return IsKeptCopyOf(other, {name}); };
    return files;
}

QList<CutWrite> PutBackCutSaves()
{
    QList<CutWrite> cut = PutBackCutWrites(AppPath(), ProgramFolderFiles());
    // A write in place writes a link's target, by its own name in its own folder.
    const QString target = FinalLinkTarget(RegistryStore::Instance().FilePath());
    if (target.isEmpty())
        return cut;
    const QList<CutWrite> settings = PutBackCutWrites(QFileInfo(target).path(), SettingsFolderFiles(NameOf(target)));
    cut += settings;
    for (const CutWrite &one : settings)
        if (one.error == FileWriteError::None && !one.unsure && QFileInfo(one.file).fileName() == NameOf(target)) {
            RegistryStore::Instance().Reload();
            break;
        }
    return cut;
}

void RemoveLeftoversOfCutSaves()
{
    RemoveSaveLeftovers(AppPath(), ProgramFolderFiles());
    for (const QString &folder : CacheFolders())
        RemoveSaveLeftovers(AppFile(folder), CacheFolderFiles(folder));
    const QString settings = RegistryStore::Instance().FilePath();
    RemoveSaveLeftovers(QFileInfo(QFileInfo(settings).path()).canonicalFilePath(),
                        SettingsFolderFiles(NameOf(settings)));
    // A save writes a link's target, by its own name in its own folder.
    const QString target = FinalLinkTarget(settings);
    if (!target.isEmpty())
        RemoveSaveLeftovers(QFileInfo(target).path(), SettingsFolderFiles(NameOf(target)));
}
