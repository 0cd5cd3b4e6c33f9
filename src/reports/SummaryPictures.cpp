// Writes the recommendation bar's pictures into the program folder.
#include "reports/SummaryPictures.h"

#include "core/FileNotSaved.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"

#include <QFile>
#include <QFileInfo>

QStringList SummaryPictureNames()
{
    return {QStringLiteral("bar.jpg"), QStringLiteral("gmb.jpg")};
}

void EnsureSummaryPictures()
{
    // The JPEG files ship ready-made (the program's bar drawings, encoded once at quality
    // 90): copied as they are, no image coder is loaded into the program to write them.
    Q_INIT_RESOURCE(reports);
    for (const QString& name : SummaryPictureNames()) {
        const QString path = AppFile(name);
        if (QFileInfo::exists(path))
            continue;
        QFile picture(QStringLiteral(":/reports/") + name);
        if (!picture.open(QIODevice::ReadOnly))
            continue;
        // Only a whole picture is put in place, so that the next summary tries again.
        FileWriteError error = FileWriteError::None;
        if (!WriteFileAtomic(path, picture.readAll(), &error))
            LogFileNotSaved(error, path, QStringLiteral("Brixantello"), QStringLiteral("EnsureSummaryPictures"));
    }
}
