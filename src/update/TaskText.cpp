// Shared pieces of the download tasks.
#include "TaskText.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "core/MainHost.h"
#include "core/TextHelpers.h"
#include "platform/files/CacheFile.h"
#include "platform/runtime/TextScan.h"

#include <cstring>

// A missing main window counts as a stop request, so a task that polls this ends once the window
// is gone.
bool StopRequested()
{
    MainHost* host = Host();
    return !host || host->StopFlag == -1;
}

bool SingleStockMode()
{
    MainHost* host = Host();
    return host && host->SelectedStockOnly == -1;
}

QString WithBaseCaption(const QString& text)
{
    MainHost* host = Host();
    return (host ? host->BaseCaption : QString()) + text;
}

void ShowCaption(const QString& text)
{
    if (MainHost* host = Host())
        host->SetCaption(text);
}

void RestoreBaseCaption()
{
    if (MainHost* host = Host())
        host->SetCaption(host->BaseCaption);
}

// QUrl::toPercentEncoding leaves only letters, digits and "-._~" unescaped, so "BRK/B" becomes
// "BRK%2FB"; the output is ASCII, so decoding it as Latin-1 loses nothing.
QString UrlSymbol(const QString& symbol)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(symbol));
}

QString SymbolPath(const QString& pathTemplate, const QString& symbol)
{
    QString out;
    out.reserve(pathTemplate.size() + symbol.size() * 3);
    for (qsizetype i = 0; i < pathTemplate.size(); ++i) {
        // Only a three-character group such as "{U}" is replaced, and a letter other than s, U, L
        // or f drops the group; "q/{f}/{U}.html" with "brk.b" gives "q/b/BRK.B.html".
        if (pathTemplate[i] == QLatin1Char('{') && i + 2 < pathTemplate.size()
            && pathTemplate[i + 2] == QLatin1Char('}')) {
            const QChar code = pathTemplate[i + 1];
            QString piece;
            if (code == QLatin1Char('s'))
                piece = symbol;
            else if (code == QLatin1Char('U'))
                piece = symbol.toUpper();
            else if (code == QLatin1Char('L'))
                piece = symbol.toLower();
            else if (code == QLatin1Char('f'))
                piece = symbol.left(1).toLower();
            out += UrlSymbol(piece);
            i += 2;
            continue;
        }
        out += pathTemplate[i];
    }
    return out;
}

QString JoinLines(QString text)
{
    // Every CR LF and every lone CR removed, in one pass that moves the runs between them.
    qsizetype k = TextScan::FindChar(text, u'\r');
    if (k < 0)
        return text;
    const qsizetype n = text.size();
    // data() detaches text from any copy that shares it, so writing in place leaves the caller's
    // string as it was.
    QChar* d = text.data();
    qsizetype w = k;
    while (k < n) {
        // d[k] is a CR; it goes, with the LF right after it.
        const qsizetype from = k + 1 < n && d[k + 1] == QLatin1Char('\n') ? k + 2 : k + 1;
        const qsizetype next = TextScan::FindChar(QStringView(d, n), u'\r', from);
        const qsizetype end = next < 0 ? n : next;
        // memmove, because the target starts at or before the source, so the two ranges may
        // overlap.
        if (end > from)
            std::memmove(d + w, d + from, size_t(end - from) * sizeof(QChar));
        w += end - from;
        k = end;
    }
    // For "a\r\nb\rc" the runs "b" and "c" move down behind "a", w ends at 3 and the text is cut
    // to "abc".
    text.truncate(w);
    return text;
}

QString ReadJoinedLines(const QString& path)
{
    return JoinLines(ReadFileText(path));
}

QString TrimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

qint64 FileLength(const QString& path)
{
    const QFileInfo info(path);
    // A link to a file gives the target's size; a directory or a broken link gives -1.
    return info.exists() && info.isFile() ? info.size() : -1;
}

void EmptyCachePage(const QString& path)
{
    const QFileInfo page(path);
    // A broken symbolic link does not exist to QFileInfo but is still there, so it is replaced
    // too; a page that is already empty is left untouched.
    if ((!page.exists() && !page.isSymLink()) || FileLength(path) == 0)
        return;
    if (!WriteCacheFile(path, QByteArray()))
        QFile::remove(path);
}
