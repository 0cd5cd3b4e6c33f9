// Character references in attribute values, decoded by the rules browsers follow.
#include "reports/HtmlEntities.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr qsizetype MaxNameLength = 32;   // the longest name in the table, ";" included

bool IsAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

const NamedReference *FindName(std::string_view name)
{
    const NamedReference *begin = kNamedReferences;
    const NamedReference *end = kNamedReferences + kNamedReferenceCount;
    const NamedReference *at = std::lower_bound(begin, end, name, [](const NamedReference &r, std::string_view n) {
        return std::string_view(r.name) < n;
    });
    return at != end && std::string_view(at->name) == name ? at : nullptr;
}

void AppendCodePoint(QString &out, char32_t cp)
{
    const char32_t one[1] = {cp};
    out += QString::fromUcs4(one, 1);
}

// Numbers of the C1 range that browsers read as windows-1252 characters.
char32_t NumericValue(char32_t n)
{
    static const char16_t c1[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF))
        return 0xFFFD;
    if (n >= 0x80 && n <= 0x9F)
        return c1[n - 0x80];
    return n;
}

// A numeric reference at text[i] == '&', text[i + 1] == '#'; the position after it, or i
// when no digit follows (then nothing is decoded).
qsizetype DecodeNumeric(const QString &text, qsizetype i, QString &out)
{
    qsizetype p = i + 2;
    const bool hex = p < text.size() && (text.at(p) == u'x' || text.at(p) == u'X');
    if (hex)
        ++p;
    const qsizetype digitsFrom = p;
    char32_t value = 0;
    for (; p < text.size(); ++p) {
        const char16_t c = text.at(p).unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        // Beyond the last code point the value only has to stay too large.
        value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + char32_t(digit);
    }
    if (p == digitsFrom)
        return i;
    if (p < text.size() && text.at(p) == u';')
        ++p;
    AppendCodePoint(out, NumericValue(value));
    return p;
}

// A named reference at text[i] == '&'; the position after it, or i when none is decoded.
qsizetype DecodeNamed(const QString &text, qsizetype i, QString &out)
{
    qsizetype end = i + 1;
    while (end < text.size() && end - (i + 1) < MaxNameLength && IsAsciiAlnum(text.at(end)))
        ++end;
    if (end == i + 1)
        return i;
    std::string run;
    for (qsizetype p = i + 1; p < end; ++p)
        run += char(text.at(p).unicode());
    if (end < text.size() && text.at(end) == u';') {
        if (const NamedReference *r = FindName(run + ';')) {
            AppendCodePoint(out, r->codePoints[0]);
            if (r->codePoints[1])
                AppendCodePoint(out, r->codePoints[1]);
            return end + 1;
        }
    }
    // The old names without ";": the longest that matches, unless an attribute value goes
    // on with a letter, a digit or "=" right after it.
    for (std::size_t length = run.size(); length > 0; --length) {
        const NamedReference *r = FindName(std::string_view(run).substr(0, length));
        if (!r)
            continue;
        const qsizetype after = i + 1 + qsizetype(length);
        if (after < text.size() && (IsAsciiAlnum(text.at(after)) || text.at(after) == u'='))
            return i;
        AppendCodePoint(out, r->codePoints[0]);
        return after;
    }
    return i;
}

} // namespace

QString DecodeAttributeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        if (value.at(i) != u'&') {
            out += value.at(i++);
            continue;
        }
        const bool numeric = i + 1 < value.size() && value.at(i + 1) == u'#';
        const qsizetype next = numeric ? DecodeNumeric(value, i, out) : DecodeNamed(value, i, out);
        if (next == i)
            out += value.at(i++);
        else
            i = next;
    }
    return out;
}
