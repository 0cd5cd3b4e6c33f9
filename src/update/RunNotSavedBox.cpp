// The update run's closing box of what the disk did not take.
#include "RunNotSavedBox.h"

#include <QDir>
#include <QStringList>

#include "platform/MsgBox.h"
#include "platform/MousePointers.h"

namespace {

// A box names this many files of a kind at most; the rest are counted.
constexpr qsizetype FilesShown = 8;

// What a refused file is left with, for `count` files alike: whether it was there before
// and kept what it held, and whether what the update brought to it is shown until the
// program ends. Singular for one file.
QString LeftSentence(bool existed, bool shown, qsizetype count)
{
    const bool one = count == 1;
    QString text;
    if (existed)
        text = one ? QStringLiteral("It keeps what it held before") : QStringLiteral("Each keeps what it held before");
    else
        text = one ? QStringLiteral("It was not there before, and is not there now")
                   : QStringLiteral("None of them was there before, and none is there now");
    if (!shown)
        return text + QLatin1Char('.');
    return text
           + QStringLiteral(": what this update brought to %1 is shown now, and gone when the program starts again.")
                 .arg(one || existed ? QStringLiteral("it") : QStringLiteral("each"));
}

QString FileLine(const FileNotSavedEntry& file)
{
    return QDir::toNativeSeparators(file.path) + QStringLiteral(": ") + FileWriteErrorText(file.error, file.path);
}

QString FilesText(const QList<FileNotSavedEntry>& files)
{
    if (files.size() == 1) {
        const FileNotSavedEntry& file = files.first();
        return FileNotSavedSentence(file.path, file.error) + QStringLiteral("\r\n")
               + LeftSentence(file.existed, file.shown, 1);
    }
    // Files left alike are listed together, each kind followed by what it is left with.
    QString text = QStringLiteral("These files could not be saved:");
    for (const bool existed : {true, false})
        for (const bool shown : {true, false}) {
            QList<const FileNotSavedEntry*> alike;
            for (const FileNotSavedEntry& file : files)
                if (file.existed == existed && file.shown == shown)
                    alike << &file;
            if (alike.isEmpty())
                continue;
            for (qsizetype i = 0; i < alike.size() && i < FilesShown; ++i)
                text += QStringLiteral("\r\n") + FileLine(*alike[i]);
            if (alike.size() > FilesShown)
                text += QStringLiteral("\r\nand %1 more").arg(alike.size() - FilesShown);
            text += QStringLiteral("\r\n") + LeftSentence(existed, shown, alike.size());
        }
    return text;
}

QStringList PagesLines(const QMap<FileWriteError, int>& unstored)
{
    QStringList lines;
    for (auto it = unstored.cbegin(); it != unstored.cend(); ++it) {
        if (it.value() <= 0)
            continue;
        const QString why = FileWriteErrorText(it.key());
        lines << (it.value() == 1
                      ? QStringLiteral("1 page was fetched but could not be stored: %1.").arg(why)
                      : QStringLiteral("%1 pages were fetched but could not be stored: %2.").arg(it.value()).arg(why));
    }
    return lines;
}

} // namespace

bool SayRunNotSaved(const QList<FileNotSavedEntry>& files, const QMap<FileWriteError, int>& unstoredPages)
{
    QStringList parts;
    if (!files.isEmpty())
        parts << FilesText(files);
    parts << PagesLines(unstoredPages);
    if (parts.isEmpty())
        return true;
    const NormalPointer pointer;
    MsgBox(parts.join(QStringLiteral("\r\n")), vbOKOnly | vbExclamation,
           files.isEmpty() ? QStringLiteral("Pages not stored") : QStringLiteral("Files not saved"));
    return false;
}
