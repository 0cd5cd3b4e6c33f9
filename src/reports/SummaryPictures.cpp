// Writes the recommendation bar's pictures into the program folder.
#include "reports/SummaryPictures.h"

#include "platform/AppPath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

void EnsureSummaryPictures()
{
    // The JPEG files ship ready-made (the program's bar drawings, encoded once at quality
    // 90): copied as they are, no image coder is loaded into the program to write them.
    Q_INIT_RESOURCE(reports);
    for (const char* name : {"bar.jpg", "gmb.jpg"}) {
        const QString path = AppFile(QString::fromLatin1(name));
        if (QFileInfo::exists(path))
            continue;
        QFile picture(QStringLiteral(":/reports/") + QLatin1String(name));
        if (!picture.open(QIODevice::ReadOnly))
            continue;
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(picture.readAll()) == picture.size())
            out.commit();
        else
            out.cancelWriting();
    }
}
