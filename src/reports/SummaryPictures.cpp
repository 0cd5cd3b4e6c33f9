// Writes the recommendation bar's pictures into the program folder.
#include "reports/SummaryPictures.h"

#include "core/FileNotSaved.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"

#include <QFile>
#include <QFileInfo>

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
        // Only a whole picture is put in place, so that the next summary tries again.
        FileWriteError error = FileWriteError::None;
        if (!WriteFileAtomic(path, picture.readAll(), &error))
            LogFileNotSaved(error, path, QStringLiteral("Brixantello"), QStringLiteral("EnsureSummaryPictures"));
    }
}
