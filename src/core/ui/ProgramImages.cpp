// Loading of the program's pictures from the resource file.
#include "core/ui/ProgramImages.h"

#include "platform/controls/TreeView.h"
#include "platform/files/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QHash>

static void InitImageResources()
{
    // The resources live in a static library: register them before the first lookup.
    Q_INIT_RESOURCE(images);
}

namespace {

// Upper-cased resource name -> file in the resource tree.
const QHash<QString, QString>& Index()
{
    static const QHash<QString, QString> index = [] {
        InitImageResources();
        QHash<QString, QString> h;
        const QDir dir(QStringLiteral(":/brix/images"));
        for (const QString& f : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
            h.insert(f.left(f.size() - 4).toUpper(), dir.filePath(f));
        return h;
    }();
    return index;
}

} // namespace

QPixmap LoadResPicture(const QString& name)
{
    const QString file = Index().value(name.toUpper());
    return file.isEmpty() ? QPixmap() : QPixmap(file);
}

bool InstallResPicture(const QString& name, const QString& path)
{
    if (QFile::exists(path))
        return true;
    const QString file = Index().value(name.toUpper());
    QFile picture(file);
    if (file.isEmpty() || !picture.open(QIODevice::ReadOnly))
        return false;
    // A new file of the user's (the resource's own read-only mode is not copied); one made
    // meanwhile is the picture too.
    FileWriteError error = FileWriteError::None;
    return WriteNewFile(path, picture.readAll(), &error) || error == FileWriteError::AlreadyThere;
}

bool HasResPicture(const QString& name)
{
    return Index().contains(name.toUpper());
}

QCursor LoadResCursor(int id)
{
    const QPixmap p = LoadResPicture(QStringLiteral("CUR%1").arg(id));
    if (p.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(p, p.width() / 2, p.height() / 2);
}

QCursor LinkCursor()
{
    const QPixmap p = LoadResPicture(QStringLiteral("HAND"));
    return p.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(p, 10, 2);
}

QCursor DragCursor()
{
    const QPixmap p = LoadResPicture(QStringLiteral("DRAG"));
    return p.isNull() ? QCursor(Qt::DragMoveCursor) : QCursor(p, 1, 1);
}

void FillTreeImageList(ImageList& list)
{
    static const char* const keys[] = {"book", "openbook", "page", "news", "graph1", "graph2",
                                       "globe1", "globe2", "search1", "search2", "doc"};
    list.Clear();
    for (int i = 1; i <= 29; ++i)
        list.Add(LoadResPicture(QStringLiteral("TREE%1").arg(i, 2, 10, QChar('0'))),
                 i <= 11 ? QString::fromLatin1(keys[i - 1]) : QString());
}

QIcon ProgramIcon()
{
    return QIcon(LoadResPicture(QStringLiteral("APP")));
}
