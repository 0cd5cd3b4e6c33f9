// Writes the recommendation bar's pictures into the program folder.
#include "reports/SummaryPictures.h"

#include "core/ui/ProgramImages.h"
#include "platform/AppPath.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

void EnsureSummaryPictures()
{
    static const struct
    {
        const char* file;
        const char* resource;
    } pictures[] = {{"bar.jpg", "SUMBAR"}, {"gmb.jpg", "SUMGMB"}};
    for (const auto& p : pictures) {
        const QString path = AppFile(QString::fromLatin1(p.file));
        if (QFileInfo::exists(path))
            continue;
        // Read as an image, not a pixmap, so that no window system is needed.
        if (!HasResPicture(QString::fromLatin1(p.resource)))
            continue;
        const QImage image(QStringLiteral(":/brix/images/") + QLatin1String(p.resource) + QStringLiteral(".png"));
        if (image.isNull())
            continue;
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && image.save(&out, "JPG", 90))
            out.commit();
        else
            out.cancelWriting();
    }
}
