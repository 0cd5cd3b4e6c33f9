// Page reading, tag normalising, table cutting, cell stripping, price and number helpers.
#include "core/TextHelpers.h"

#include "core/ErrorLog.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"
#include "platform/VbError.h"
#include "platform/VbString.h"

QString ReadFileText(const QString &path)
{
    return ReadAnsiFile(path, kMaxFileBytes);
}

QString LowerCaseTags(QString &text, const QStringList &tags)
{
    for (const QString &tag : tags) {
        if (tag.isEmpty())
            continue;
        const QString lower = tag.toLower();
        if (lower != tag)
            text.replace(tag, lower, Qt::CaseSensitive);
    }
    return text;
}

QString LowerCaseTags(const QString &text, const QStringList &tags)
{
    QString copy = text;
    return LowerCaseTags(copy, tags);
}

QString GetTable(QString &text, int n)
{
    text.replace(QLatin1String("<TABLE"), QLatin1String("<table"), Qt::CaseSensitive);
    text.replace(QLatin1String("<Table"), QLatin1String("<table"), Qt::CaseSensitive);
    if (n <= 0)
        return QString();
    const QLatin1String open("<table"), close("</table");
    qsizetype start = 0, tableStart = -1, closeAt = -1;
    for (int count = 0; count != n; ++count) {
        tableStart = text.indexOf(open, start, Qt::CaseSensitive);
        if (tableStart < 0)
            return QString();
        closeAt = text.indexOf(close, tableStart, Qt::CaseSensitive);
        if (closeAt < 0)
            return QString();
        start = closeAt;
    }
    return text.mid(tableStart, closeAt - tableStart);
}

QString GetTable(const QString &text, int n)
{
    QString copy = text;
    return GetTable(copy, n);
}

QString StripTags(QString &text, bool brToCrlf, bool ampToAmp, bool getHref)
{
    if (brToCrlf)
        text.replace(QLatin1String("<br>"), QLatin1String("\r\n"), Qt::CaseSensitive);
    if (ampToAmp)
        text.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseSensitive);
    if (getHref) {
        text.replace(QLatin1String("A HREF"), QLatin1String("A href"), Qt::CaseSensitive);
        text.replace(QLatin1String("A Href"), QLatin1String("A href"), Qt::CaseSensitive);
        text.replace(QLatin1String("a href"), QLatin1String("A href"), Qt::CaseSensitive);
        const QLatin1String opening("<A href=\"");
        const qsizetype at = text.indexOf(opening, 0, Qt::CaseSensitive);
        if (at < 0)
            return QString();
        const qsizetype end = text.indexOf(QLatin1String("\">"), at, Qt::CaseSensitive);
        const qsizetype from = at + opening.size();
        if (end < from)
            return QString();
        return text.mid(from, end - from);
    }
    QString out;
    out.reserve(text.size());
    bool inText = false;
    const QChar *p = text.constData();
    const QChar *e = p + text.size();
    for (; p != e; ++p) {
        const char16_t c = p->unicode();
        if (c == u'>')
            inText = true;
        else if (c == u'<')
            inText = false;
        else if (inText)
            out += *p;
    }
    return out;
}

QString StripTags(const QString &text, bool brToCrlf, bool ampToAmp, bool getHref)
{
    QString copy = text;
    return StripTags(copy, brToCrlf, ampToAmp, getHref);
}

QString FormatP(const QString &text, bool fourDecimals)
{
    try {
        if (text.isEmpty())
            return QStringLiteral("0");
        const char16_t last = text.back().unicode();
        if (last < u'0' || last > u'9')
            return QStringLiteral("0");
        QString result;
        const qsizetype slash = InStr(text, QStringLiteral("/"));
        if (slash == 0) {
            result = text;
        } else {
            const qint16 denominator = CInt(Mid(text, slash + 1));
            const qsizetype blank = InStr(text, QStringLiteral(" "));
            if (blank == 0) {
                const qint16 numerator = CInt(Left(text, slash - 1));
                if (denominator == 0)
                    RaiseError(VbErr::DivisionByZero);
                const double value = double(numerator) / double(denominator);
                result = Format(value, fourDecimals ? QStringLiteral("#,##0.0000;") : QStringLiteral("#,##0.00;"));
            } else {
                const QString wholeText = Left(Trim(text), blank);
                const qint16 whole = CInt(wholeText);
                if (slash < blank)
                    RaiseError(VbErr::InvalidCall);
                const qint16 numerator = CInt(Mid(text, blank, slash - blank));
                if (denominator == 0)
                    RaiseError(VbErr::DivisionByZero);
                double value = double(whole) + double(numerator) / double(denominator);
                if (Trim(wholeText).startsWith(QLatin1Char('-')))
                    value = -(std::abs(double(whole)) + double(numerator) / double(denominator));
                result = Format(value, fourDecimals ? QStringLiteral("0.0000;") : QStringLiteral("0.00;"));
            }
        }
        if (result.startsWith(QLatin1Char('.')))
            result = Format(CDbl(QLatin1Char('0') + result), QStringLiteral("0.00;"));
        return result;
    } catch (const VbError &e) {
        LogError(e.Description, float(e.Number), e.Source.isEmpty() ? QStringLiteral("Bri510") : e.Source,
                 QStringLiteral("Misc_FormatP"), false);
        return QString();
    }
}

double ToNumber(Variant &value)
{
    if (!value.IsNumeric())
        value = Variant(0);
    if (value.IsEmpty())
        return 0;
    try {
        return value.ToDouble();
    } catch (const VbError &) {
        return 0;
    }
}

double ToNumber(const Variant &value)
{
    Variant copy = value;
    return ToNumber(copy);
}
