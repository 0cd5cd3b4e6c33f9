// 1-based text search and cut with the runtime's argument errors.
#include "platform/runtime/VbString.h"

#include "platform/files/AnsiText.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"

namespace {
// Shared body of the InStr forms. The 1-based start becomes a 0-based index for TextScan, and a
// found index is turned back by adding 1. Example: InStr(3, "abcabc", "bc") searches from index 2,
// finds index 4 and returns 5.
qsizetype InStrImpl(qsizetype start, const QString &text, const QString &find, Qt::CaseSensitivity cs)
{
    if (start < 1)
        RaiseError(VbErr::InvalidCall);
    // An empty text gives 0 even when find is empty. A start one past the end is still accepted,
    // so an empty find can return it.
    if (text.isEmpty() || start > text.size() + 1)
        return 0;
    if (find.isEmpty())
        return start;
    const qsizetype at = cs == Qt::CaseSensitive ? TextScan::Find(text, find, start - 1)
                                                 : TextScan::FindNoCase(text, find, start - 1);
    return at < 0 ? 0 : at + 1;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ');
}
} // namespace

qsizetype InStr(const QString &text, const QString &find)
{
    return InStrImpl(1, text, find, Qt::CaseSensitive);
}

qsizetype InStr(qsizetype start, const QString &text, const QString &find)
{
    return InStrImpl(start, text, find, Qt::CaseSensitive);
}

qsizetype InStrText(qsizetype start, const QString &text, const QString &find)
{
    return InStrImpl(start, text, find, Qt::CaseInsensitive);
}

qsizetype InStrRev(const QString &text, const QString &find, qsizetype start)
{
    // -1 stands for "from the end"; 0 and anything below -1 raise 5.
    if (start == 0 || start < -1)
        RaiseError(VbErr::InvalidCall);
    if (start == -1)
        start = text.size();
    if (start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The match must end at or before start.
    const qsizetype from = start - find.size();
    // The match must start at or before start - Len(find). Example: for "abcabc", "bc" and start
    // 5, from is 3, lastIndexOf finds index 1, and the result is 2. The match at 5–6 ends past 5
    // and is not taken. A find longer than start gives 0 here.
    if (from < 0)
        return 0;
    const qsizetype at = text.lastIndexOf(find, from);
    return at < 0 ? 0 : at + 1;
}

QString Mid(const QString &text, qsizetype start)
{
    if (start < 1)
        RaiseError(VbErr::InvalidCall);
    // Only a start below 1 raises. A start past the end gives an empty text.
    if (start > text.size())
        return QString();
    return text.mid(start - 1);
}

QString Mid(const QString &text, qsizetype start, qsizetype length)
{
    if (start < 1 || length < 0)
        RaiseError(VbErr::InvalidCall);
    if (start > text.size())
        return QString();
    return text.mid(start - 1, length);
}

QString Left(const QString &text, qsizetype n)
{
    if (n < 0)
        RaiseError(VbErr::InvalidCall);
    return text.left(n);
}

QString Right(const QString &text, qsizetype n)
{
    if (n < 0)
        RaiseError(VbErr::InvalidCall);
    return text.right(n);
}

QString LTrim(const QString &text)
{
    qsizetype i = 0;
    // Only character 32 is skipped, through IsBlank, so tabs and line ends stay.
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    return text.left(n);
}

QString Trim(const QString &text)
{
    return LTrim(RTrim(text));
}

QString UCase(const QString &text)
{
    return text.toUpper();
}

QString LCase(const QString &text)
{
    return text.toLower();
}

QString Replace(const QString &text, const QString &find, const QString &with)
{
    // Returning here means ReplaceAll is never called with an empty find.
    if (find.isEmpty())
        return text;
    QString out = text;
    TextScan::ReplaceAll(out, find, with);
    return out;
}

QString Space(qsizetype n)
{
    if (n < 0)
        RaiseError(VbErr::InvalidCall);
    return QString(n, QLatin1Char(' '));
}

QString StringOf(qsizetype n, QChar ch)
{
    if (n < 0)
        RaiseError(VbErr::InvalidCall);
    return QString(n, ch);
}

QStringList Split(const QString &text, const QString &delimiter)
{
    // Split("") gives no elements at all, not one empty element. An empty delimiter gives the
    // whole text as one element. Empty parts are kept, so "a,,b" split on "," gives three
    // elements.
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

int Asc(const QString &text)
{
    if (text.isEmpty())
        RaiseError(VbErr::InvalidCall);
    // Only the first character is encoded to windows-1252. If encoding gives no byte, the result
    // is the code of '?'. The cast to unsigned char keeps codes 128–255 positive.
    const QByteArray b = EncodeAnsi(text.left(1));
    return b.isEmpty() ? int('?') : int(static_cast<unsigned char>(b[0]));
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        RaiseError(VbErr::InvalidCall);
    // The single byte is decoded back through DecodeAnsi, the inverse of Asc.
    return DecodeAnsi(QByteArray(1, char(code)));
}
