// Page reading, tag normalising, table cutting, cell stripping, price and number helpers.
#include "core/TextHelpers.h"

#include "core/ErrorLog.h"
#include "platform/files/AnsiText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/VbString.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

// Passes kMaxFileBytes to ReadAnsiFile as the limit for every file read through this helper.
QString ReadFileText(const QString &path)
{
    return ReadAnsiFile(path, kMaxFileBytes);
}

// Builds one pair for each non-empty tag whose lowered form differs, so tags already in lower case
// add no pass. For tags {"TD", "tr"} the chain holds only ("TD", "td"). The caller's text is
// changed in place, and a copy is also returned.
QString LowerCaseTags(QString &text, const QStringList &tags)
{
    QStringList lowers;
    QVarLengthArray<TextScan::Pair, 16> chain;
    lowers.reserve(tags.size());
    for (const QString &tag : tags) {
        if (tag.isEmpty())
            continue;
        lowers.append(tag.toLower());
        if (lowers.back() != tag)
            chain.append({tag, lowers.back()});
    }
    // Only tag names are lowered: the words of the page keep their letters.
    TextScan::ReplaceChainOnTags(text, chain.constData(), chain.size());
    return text;
}

// Works on a copy, so the caller's text keeps its letters.
QString LowerCaseTags(const QString &text, const QStringList &tags)
{
    QString copy = text;
    return LowerCaseTags(copy, tags);
}

// First rewrites "<TABLE" and "<Table" to "<table" in the caller's text, even when n turns out to
// be invalid. Each search for the next table starts at the previous close tag. The result runs
// from "<table" up to but not including "</table". For "<table>a</table><table>b</table>" with n =
// 2, it returns "<table>b".
QString GetTable(QString &text, int n)
{
    static const TextScan::Pair lower[] = {{u"<TABLE", u"<table"}, {u"<Table", u"<table"}};
    TextScan::ReplaceChain(text, lower, 2);
    if (n <= 0)
        return QString();
    const QStringView open(u"<table"), close(u"</table");
    qsizetype start = 0, tableStart = -1, closeAt = -1;
    for (int count = 0; count != n; ++count) {
        tableStart = TextScan::Find(text, open, start);
        // Fewer than n tables, or a table with no close tag, gives an empty string.
        if (tableStart < 0)
            return QString();
        // The close used is the first "</table" after this table's opening tag.
        closeAt = TextScan::Find(text, close, tableStart);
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

// Steps run in a fixed order: <br> to CRLF, then &amp;, then either the link address or the
// visible text. With getHref set, the result is the text between the first "<A href=\"" and the
// next "\">".
QString StripTags(QString &text, bool brToCrlf, bool ampToAmp, bool getHref)
{
    if (brToCrlf)
        TextScan::ReplaceAll(text, u"<br>", u"\r\n");
    if (ampToAmp)
        TextScan::ReplaceAll(text, u"&amp;", u"&");
    if (getHref) {
        // Called once per cell: how the pairs group into passes is worked out once.
        static const TextScan::Pair hrefPairs[] = {
            {u"A HREF", u"A href"}, {u"A Href", u"A href"}, {u"a href", u"A href"}};
        static const TextScan::Chain href(hrefPairs, 3);
        href.Apply(text);
        const QStringView opening(u"<A href=\"");
        const qsizetype at = TextScan::Find(text, opening);
        if (at < 0)
            return QString();
        const qsizetype end = TextScan::Find(text, u"\">", at);
        const qsizetype from = at + opening.size();
        // Also covers an empty address: in "<A href=\"\">" the closing "\">" starts at the
        // marker's own quote, which is before from.
        if (end < from)
            return QString();
        return text.mid(from, end - from);
    }
    // The output is sized to the input, then cut to the count of characters that CopyVisible
    // wrote.
    QString out(text.size(), Qt::Uninitialized);
    out.truncate(TextScan::CopyVisible(text, out.data(), false));
    return out;
}

// Does the same job as StripTags' link step but leaves the cell untouched. It scans each '<' for
// one of the four spellings followed by '=' and '"', then takes the text from nine characters on,
// which is the length of "<A href=\"".
QString LinkAddress(QStringView cell)
{
    // The spellings StripTags makes one never overlap the marker's quote or the closing
    // "\">", and "&amp;" holds none of their characters: so the first link and its end are
    // found where StripTags finds them, and only the address itself is rewritten.
    static const QStringView spellings[] = {u"A href", u"A HREF", u"A Href", u"a href"};
    qsizetype at = TextScan::FindChar(cell, u'<');
    for (; at >= 0; at = TextScan::FindChar(cell, u'<', at + 1)) {
        const QStringView rest = cell.mid(at + 1);
        // Needs at least eight characters: a six-letter spelling, then '=', then '"'.
        if (rest.size() < 8 || rest[6] != u'=' || rest[7] != u'"')
            continue;
        if (std::any_of(std::begin(spellings), std::end(spellings),
                        [&](QStringView s) { return rest.startsWith(s); }))
            break;
    }
    if (at < 0)
        return QString();
    const qsizetype end = TextScan::Find(cell, u"\">", at);
    const qsizetype from = at + 9;
    if (end < from)
        return QString();
    QString address = cell.mid(from, end - from).toString();
    // An address seldom holds anything to rewrite: the passes run only when it does.
    if (TextScan::FindChar(address, u'&') >= 0)
        TextScan::ReplaceAll(address, u"&amp;", u"&");
    // Rewrites only when some spelling of "a href" is present. The chain turns the three other
    // spellings into "A href".
    if (TextScan::FindNoCase(address, u"a href") >= 0) {
        static const TextScan::Pair href[] = {{u"A HREF", u"A href"}, {u"A Href", u"A href"}, {u"a href", u"A href"}};
        TextScan::ReplaceChain(address, href, 3);
    }
    return address;
}

// Only spaces are trimmed from either end; tabs and line breaks are kept. A cell of up to 512
// characters needs no heap buffer.
QString VisibleText(QStringView cell, bool ampToAmp)
{
    // Through a buffer, so that the string holds no more room than its text.
    QVarLengthArray<QChar, 512> buffer(cell.size());
    const qsizetype n = TextScan::CopyVisible(cell, buffer.data(), ampToAmp);
    qsizetype from = 0, to = n;
    while (from < to && buffer[from] == QLatin1Char(' '))
        ++from;
    while (to > from && buffer[to - 1] == QLatin1Char(' '))
        --to;
    return QString(buffer.constData() + from, to - from);
}

// Writes the visible text straight into out's tail, then trims it there. With out "ab" and a
// tag-free cell " x ", the tail " x " gives from 1 and to 2. "x" is moved to position 2, and out
// is cut to "abx".
void AppendVisibleText(QStringView cell, bool ampToAmp, QString &out)
{
    const qsizetype at = out.size();
    out.resize(at + cell.size());
    QChar *d = out.data() + at;
    qsizetype to = TextScan::CopyVisible(cell, d, ampToAmp), from = 0;
    while (from < to && d[from] == QLatin1Char(' '))
        ++from;
    while (to > from && d[to - 1] == QLatin1Char(' '))
        --to;
    if (from > 0)
        std::memmove(static_cast<void *>(d), d + from, size_t(to - from) * sizeof(QChar));
    out.truncate(at + to - from);
}

// Works on a copy, so the caller's text keeps its tags.
QString StripTags(const QString &text, bool brToCrlf, bool ampToAmp, bool getHref)
{
    QString copy = text;
    return StripTags(copy, brToCrlf, ampToAmp, getHref);
}

// Text not ending in a digit gives "0". InStr is 1-based, with 0 meaning not found. Text without a
// slash is returned as it is, except that ".5" becomes "0.50". "12 1/4" gives "12.25", and "-12
// 1/4" gives "-12.25" through the sign check.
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
                // A zero denominator raises an error; the catch logs it, and the result is an
                // empty string, not "0".
                if (denominator == 0)
                    RaiseError(VbErr::DivisionByZero);
                const double value = double(numerator) / double(denominator);
                result = Format(value, fourDecimals ? QStringLiteral("#,##0.0000;") : QStringLiteral("#,##0.00;"));
            } else {
                const QString wholeText = Left(Trim(text), blank);
                const qint16 whole = CInt(wholeText);
                // A slash before the blank, as in "1/2 3", is raised as an invalid call and ends
                // the same way.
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
        // The source defaults to "Bri510" when the error names none.
        LogError(e.Description, float(e.Number), e.Source.isEmpty() ? QStringLiteral("Bri510") : e.Source,
                 QStringLiteral("Misc_FormatP"), false);
        return QString();
    }
}

// A non-numeric value is replaced with 0 in the caller's own Variant. Empty, and any value whose
// conversion raises an error, both give 0.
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

// Converts a copy, so the caller's Variant is not replaced.
double ToNumber(const Variant &value)
{
    Variant copy = value;
    return ToNumber(copy);
}
