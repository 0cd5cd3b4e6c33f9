/*
 * Escapes text for HTML but keeps any ampersand that already opens a character reference, judged
 * by its form alone; HtmlEscape asks StartsCharacterReference at each '&'.
 */
#include "reports/HtmlText.h"

bool StartsCharacterReference(const QString &text, qsizetype pos)
{
    const qsizetype n = text.size();
    if (pos < 0 || pos >= n || text.at(pos) != u'&')
        return false;
    qsizetype i = pos + 1;
    // Numeric form: an optional x, then one to eight ASCII digits (hex letters only after x), then
    // ';'; "&#x;" and "&#12" both fail.
    if (i < n && text.at(i) == u'#') {
        ++i;
        bool hex = false;
        if (i < n && (text.at(i) == u'x' || text.at(i) == u'X')) {
            hex = true;
            ++i;
        }
        const qsizetype digitsFrom = i;
        while (i < n && i - digitsFrom < 8) {
            const QChar c = text.at(i);
            const bool digit = c.isDigit() && c.unicode() < 128;
            const bool hexDigit = hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
            if (!digit && !hexDigit)
                break;
            ++i;
        }
        return i > digitsFrom && i < n && text.at(i) == u';';
    }
    // Named form: one to 32 ASCII letters or digits, the first a letter, then ';'; the name is not
    // checked against any table, so "&foo;" passes and "&AT&T" does not.
    const qsizetype nameFrom = i;
    while (i < n && i - nameFrom < 32) {
        const QChar c = text.at(i);
        const bool alnum = c.unicode() < 128 && (c.isLetterOrNumber());
        if (!alnum)
            break;
        ++i;
    }
    return i > nameFrom && i < n && text.at(i) == u';' && text.at(nameFrom).isLetter();
}

QString HtmlEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '&':
            // Example: "AT&T" becomes "AT&amp;T".
            if (StartsCharacterReference(text, i))
                out += c;
            else
                out += QLatin1String("&amp;");
            break;
        default: out += c;
        }
    }
    return out;
}
