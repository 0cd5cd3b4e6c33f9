// Number and date pictures, general number texts and text-to-number conversions.
#include "platform/runtime/Format.h"

#include "platform/runtime/VbError.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Decimal digits of a non-negative finite value to 15 significant digits, as the runtime
// sees a double before it formats it: value = 0.<digits> * 10^point.
struct Decimal
{
    QString digits;   // no leading zeros; empty for zero
    // Decimal exponent of the first digit, so value = 0.<digits> × 10^point. For example, 123.45
    // is digits "12345" with point 3, and 0.05 is digits "5" with point -1.
    int point = 0;
};

Decimal ToDecimal(double absValue, int significant)
{
    Decimal d;
    if (absValue == 0)
        return d;
    char buf[64];
    // snprintf does the rounding to `significant` digits in scientific form. For example, 123.45
    // with 15 gives "1.23450000000000e+02", which becomes mantissa "123450000000000" and exponent
    // 2.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, absValue);
    const QString s = QString::fromLatin1(buf);
    // For a finite value the %e text always holds an 'e', so the split needs no check.
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    QString mant = s.left(e);
    mant.remove(QLatin1Char('.'));
    const int exp = s.mid(e + 1).toInt();
    // Trailing zeros are trimmed so that only significant digits stay. For example, 100 becomes
    // digits "1" with point 3, and 123.45 becomes "12345" with point 3 (exponent 2 plus one).
    while (mant.endsWith(QLatin1Char('0')))
        mant.chop(1);
    d.digits = mant;
    d.point = exp + 1;
    return d;
}

// Rounds to `decimals` places, halves away from zero, on the decimal digits.
Decimal RoundDecimal(Decimal d, int decimals)
{
    if (d.digits.isEmpty())
        return d;
    // `keep` is how many leading digits survive; only the first dropped digit decides. For
    // example, "12345" with point 3 and 1 decimal gives keep 4, so digit '5' rounds "1234" up to
    // "1235", which is 123.5.
    const qsizetype keep = qsizetype(d.point) + decimals;
    if (keep >= d.digits.size())
        return d;
    // A negative keep means the value lies below the first kept place, so it rounds to zero. For
    // example, 0.004 with 0 decimals has point -2 and keep -2.
    if (keep < 0)
        return Decimal{};
    // Comparing the decimal digit with '5' rounds halves away from zero on the 15-digit text, not
    // on the binary value.
    const bool up = d.digits[keep].unicode() >= '5';
    QString kept = d.digits.left(keep);
    if (up) {
        // The carry runs left through nines. For example, 9.996 to 2 places is "9996" with point
        // 1: "999" becomes "000", then a leading 1 is added and point rises to 2, giving "1" with
        // point 2, which is 10.
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept[i] == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            d.point += 1;
        } else {
            kept[i] = QChar(kept[i].unicode() + 1);
        }
    }
    // Zeros left by the carry are trimmed to keep the no-trailing-zeros rule. An empty result
    // (keep 0 with no round-up, as for 0.4 at 0 decimals) becomes zero.
    while (kept.endsWith(QLatin1Char('0')))
        kept.chop(1);
    if (kept.isEmpty())
        return Decimal{};
    d.digits = kept;
    return d;
}

// Integer-part digits ("" for zero) and fraction digits (exactly `decimals` long).
void SplitDecimal(const Decimal &d, int decimals, QString &intPart, QString &fracPart)
{
    // The integer part is padded with zeros up to `point` digits and is empty when point ≤ 0.
    // Fraction positions before the first digit or past the last give '0'. For example, "5" with
    // point -1 and 3 decimals gives "" and "050".
    intPart.clear();
    fracPart.clear();
    for (int i = 0; i < d.point; ++i)
        intPart += i < d.digits.size() ? d.digits[i] : QLatin1Char('0');
    for (int i = 0; i < decimals; ++i) {
        const qsizetype at = qsizetype(d.point) + i;
        fracPart += (at >= 0 && at < d.digits.size()) ? d.digits[at] : QLatin1Char('0');
    }
}

// Puts a comma before each digit whose count of remaining digits is a multiple of three. For
// example, "1234567" becomes "1,234,567". The comma is fixed, not taken from the locale.
QString GroupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// Splits a picture into its ";" sections, keeping quoted and escaped characters intact.
QStringList Sections(const QString &picture)
{
    // Always yields at least one section, even for an empty picture, so Format can read
    // sections[0].
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // An escaped character is kept with its backslash so FormatSection still treats it as
        // literal. A backslash at the very end stays as a plain character.
        if (!quoted && c == QLatin1Char('\\') && i + 1 < picture.size()) {
            cur += c;
            cur += picture[++i];
            continue;
        }
        // Outside quotes ";" splits sections. For example, "0;(0)" gives "0" and "(0)", while
        // "\"a;b\"0" stays one section.
        if (!quoted && c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Formats a non-negative value with one section of a number picture.
QString FormatSection(double absValue, const QString &section)
{
    // Find the span of the number: from the first to the last placeholder, with the
    // separators between them.
    qsizetype first = -1, last = -1;
    // '%' anywhere outside quotes and escapes scales the value by 100. The '%' sign itself stays
    // in the literal text around the number.
    bool percent = false;
    bool quoted = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('%'))
            percent = true;
        // A '.' may open the span before any placeholder. A ',' joins it only after the first
        // placeholder. For example, "$#,##0.00" spans from the '#' to the last '0', leaving '$' as
        // literal text.
        if (IsPlaceholder(c) || ((c == QLatin1Char('.') || c == QLatin1Char(',')) && first >= 0)
            || (c == QLatin1Char('.') && first < 0)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Drops quote marks and escape backslashes and keeps every other character as written.
    auto literal = [](const QString &s) {
        QString out;
        bool q = false;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == QLatin1Char('"')) {
                q = !q;
                continue;
            }
            if (!q && c == QLatin1Char('\\') && i + 1 < s.size()) {
                out += s[++i];
                continue;
            }
            out += c;
        }
        return out;
    };
    // A section with no placeholder prints as its literal text and ignores the value.
    if (first < 0)
        return literal(section);

    const QString number = section.mid(first, last - first + 1);
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    const QString intPic = dot < 0 ? number : number.left(dot);
    const QString fracPic = dot < 0 ? QString() : number.mid(dot + 1);
    // Each '0' is a place always shown and each '#' an optional one. For example, "#,##0.00" gives
    // minInt 1, group on, minDec 2 and maxDec 2.
    const int minInt = int(intPic.count(QLatin1Char('0')));
    const bool group = intPic.contains(QLatin1Char(','));
    const int minDec = int(fracPic.count(QLatin1Char('0')));
    const int maxDec = minDec + int(fracPic.count(QLatin1Char('#')));

    double v = percent ? absValue * 100 : absValue;
    // Worked example: 1234.567 with "#,##0.00" is digits "1234567" with point 4. Rounding to 2
    // places checks digit '7' and gives "123457", which splits as "1234" and "57", then prints
    // "1,234.57".
    Decimal d = RoundDecimal(ToDecimal(v, 15), maxDec);
    QString intPart, fracPart;
    SplitDecimal(d, maxDec, intPart, fracPart);
    // Optional '#' places are dropped while they are zero, down to the '0' count. For example,
    // "0.0#" with 2.5 gives "50", trimmed to "5", so "2.5".
    while (fracPart.size() > minDec && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    // Zeros are added in front for the '0' places. With no '0' before the dot a value below one
    // has an empty integer part, so "#.00" with 0.5 gives ".50".
    while (intPart.size() < minInt)
        intPart.prepend(QLatin1Char('0'));
    if (group)
        intPart = GroupThousands(intPart);

    QString out = literal(section.left(first)) + intPart;
    // The dot is written whenever the picture has one, even when no fraction digits remain.
    if (dot >= 0)
        out += QLatin1Char('.') + fracPart;
    out += literal(section.mid(last + 1));
    return out;
}

QString NamedNumberPicture(const QString &picture)
{
    // Named pictures match in any case. Any other text is returned unchanged as a picture.
    const QString p = picture.toLower();
    if (p == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (p == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (p == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    if (p == QLatin1String("currency"))
        return QStringLiteral("$#,##0.00;($#,##0.00)");
    return picture;
}

QString GeneralTextDigits(double value, int significant)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (value == 0)
        return QStringLiteral("0");
    Decimal d = ToDecimal(std::fabs(value), significant);
    bool ok = true;
    // Only a decimal exponent of 309 or more can have rounded past the largest double, so smaller
    // values skip the read-back and count as fine.
    const double back = d.point < 309 ? 0.0
                                      : QLocale::c().toDouble(QStringLiteral("0.") + d.digits + QLatin1Char('e')
                                                                  + QString::number(d.point),
                                                              &ok);
    // For example, the largest double printed to 15 digits rounds up to "179769313486232" with
    // point 309, which does not read back as a finite number. The fallback cuts the 17-digit form
    // "17976931348623157" to "179769313486231".
    if (!ok || !std::isfinite(back)) {
        // Rounded up past the largest double, the text would read back as no number:
        // cut the digits instead.
        d = ToDecimal(std::fabs(value), 17);
        d.digits.truncate(significant);
        while (d.digits.endsWith(QLatin1Char('0')))
            d.digits.chop(1);
    }
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // With 15 digits, 1e15 (exp 15) prints "1E+15", while 123456789012345 (exp 14) prints plainly.
    // 0.0001 (exp -4) prints "0.0001", while 0.00001 prints "1E-05". The exponent has at least two
    // digits.
    const int exp = d.point - 1;
    // Plain from 0.0001 up to the last whole number the digits can show, exponent form outside.
    if (exp >= significant || exp < -4) {
        QString mant = d.digits.left(1);
        if (d.digits.size() > 1)
            mant += QLatin1Char('.') + d.digits.mid(1);
        const QString e = QString::number(std::abs(exp)).rightJustified(2, QLatin1Char('0'));
        return sign + mant + QLatin1Char('E') + (exp < 0 ? QLatin1Char('-') : QLatin1Char('+')) + e;
    }
    QString intPart, fracPart;
    // The fraction length is exactly the digits past the point, so nothing is padded. For example,
    // "5" with point -1 gives 2 places: "" becomes "0" and "05", so "0.05".
    SplitDecimal(d, int(std::max<qsizetype>(0, d.digits.size() - d.point)), intPart, fracPart);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    return sign + intPart + (fracPart.isEmpty() ? QString() : QLatin1Char('.') + fracPart);
}

// ---- text to number ----

struct Parsed
{
    bool ok = false;
    double value = 0;
};

bool IsBlankChar(QChar c)
{
    // Only space and tab count as blanks in number texts; a line feed makes the text no number.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

Parsed ParseRadix(const QString &body, int base)
{
    Parsed p;
    if (body.isEmpty())
        return p;
    quint64 v = 0;
    // Any character that is no digit of the base fails the whole text, as does a value past 32
    // bits.
    for (QChar c : body) {
        const int digit = c.isDigit() ? c.digitValue()
                          : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0 || digit >= base)
            return p;
        v = v * quint64(base) + quint64(digit);
        if (v > 0xFFFFFFFFull)
            return p;
    }
    // Radix texts are 16-bit when they fit, 32-bit otherwise, signed as the runtime reads them.
    qint64 s = qint64(v);
    // For example, "&HFFFF" is 65535 and reads as -1, "&H8000" reads as -32768, "&H10000" stays
    // 65536, and "&HFFFFFFFF" reads as -1.
    if (v <= 0xFFFF)
        s = qint16(quint16(v));
    else
        s = qint32(quint32(v));
    p.ok = true;
    p.value = double(s);
    return p;
}

Parsed ParseNumberText(const QString &text)
{
    Parsed p;
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlankChar(text[b]))
        ++b;
    while (e > b && IsBlankChar(text[e - 1]))
        --e;
    QString t = text.mid(b, e - b);
    if (t.isEmpty())
        return p;
    // A radix prefix needs at least one character after "&H" or "&O". A bare "&H" goes on to the
    // decimal rules and fails there.
    if (t.size() > 2 && t[0] == QLatin1Char('&')) {
        const QChar r = t[1].toUpper();
        if (r == QLatin1Char('H'))
            return ParseRadix(t.mid(2), 16);
        if (r == QLatin1Char('O'))
            return ParseRadix(t.mid(2), 8);
    }
    bool negative = false;
    // Parentheses mark a negative. A '-' inside them flips the sign back, so "(-5)" reads as 5.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    qsizetype i = 0;
    bool signSeen = false, currencySeen = false;
    // Accepts at most one sign and one '$' in either order, with blanks after them. For example,
    // "$ -12" and "-$12" both give -12.
    for (;;) {
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) && !signSeen) {
            signSeen = true;
            if (t[i] == QLatin1Char('-'))
                negative = !negative;
            ++i;
        } else if (i < t.size() && t[i] == QLatin1Char('$') && !currencySeen) {
            currencySeen = true;
            ++i;
        } else if (i < t.size() && IsBlankChar(t[i]) && (signSeen || currencySeen)) {
            ++i;
        } else {
            break;
        }
    }
    QByteArray num;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            num += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char(',') && !dot && digits) {
            continue;
        } else if (c == QLatin1Char('.') && !dot) {
            num += '.';
            dot = true;
        } else {
            break;
        }
    }
    if (!digits)
        return p;
    // 'd' and 'D' are exponent letters too and are rewritten as 'e' for the parser. For example,
    // "1.5D3" gives 1500. An exponent letter without digits fails the whole text.
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E')
                         || t[i] == QLatin1Char('d') || t[i] == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QByteArray ex = "e";
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            ex += char(t[j++].unicode());
        bool exDigits = false;
        while (j < t.size() && t[j].unicode() >= '0' && t[j].unicode() <= '9') {
            ex += char(t[j++].unicode());
            exDigits = true;
        }
        if (!exDigits)
            return p;
        num += ex;
        i = j;
    }
    // A currency symbol may also follow the number.
    while (i < t.size() && IsBlankChar(t[i]))
        ++i;
    // A trailing '$' is accepted only when none came before the number. Anything else left over
    // fails the text.
    if (i < t.size() && t[i] == QLatin1Char('$') && !currencySeen)
        ++i;
    while (i < t.size() && IsBlankChar(t[i]))
        ++i;
    if (i != t.size())
        return p;
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromLatin1(num), &ok);
    // An exponent that overflows the double range, as in "1e400", makes the text no number.
    if (!ok || !std::isfinite(v))
        return p;
    p.ok = true;
    p.value = negative ? -v : v;
    return p;
}

// ---- dates ----

const char *const kMonthNames[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
// Ordered Monday first to match QDate::dayOfWeek, which runs 1 to 7 from Monday.
const char *const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString FormatDateTime(const QDate &date, const QTime &time, const QString &pictureIn)
{
    const QString lower = pictureIn.toLower();
    QString picture = pictureIn;
    // Named formats match in any case. An empty picture and "general date" both use the fixed
    // general picture.
    if (lower == QLatin1String("short date"))
        picture = QStringLiteral("m/d/yyyy");
    else if (lower == QLatin1String("long date"))
        picture = QStringLiteral("dddd, mmmm d, yyyy");
    else if (lower == QLatin1String("short time"))
        picture = QStringLiteral("hh:nn");
    else if (lower == QLatin1String("long time") || lower == QLatin1String("medium time"))
        picture = QStringLiteral("h:nn:ss AM/PM");
    else if (lower == QLatin1String("general date") || picture.isEmpty())
        picture = QStringLiteral("m/d/yyyy h:nn:ss AM/PM");

    // One AM/PM or A/P marker anywhere switches every hour token in the picture to the 12-hour
    // clock.
    const bool twelveHour = picture.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                            || picture.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    QString out;
    bool lastWasHour = false;
    qsizetype i = 0;
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < picture.size() && picture[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < picture.size()) {
        const QChar c = picture[i];
        const QChar lc = c.toLower();
        if (picture.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool pm = time.hour() >= 12;
            const QString s = pm ? QStringLiteral("PM") : QStringLiteral("AM");
            // Lower case is used only for exactly "am/pm"; any other mixed case prints upper case.
            out += picture.mid(i, 5) == QLatin1String("am/pm") ? s.toLower() : s;
            i += 5;
            continue;
        }
        if (picture.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const bool pm = time.hour() >= 12;
            const QString s = pm ? QStringLiteral("P") : QStringLiteral("A");
            // The case of the 'A' alone decides between "a"/"p" and "A"/"P".
            out += picture[i].isLower() ? s.toLower() : s;
            i += 3;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Text inside quotes is copied as it stands. An unclosed quote copies the rest of the
            // picture.
            const qsizetype end = picture.indexOf(QLatin1Char('"'), i + 1);
            out += picture.mid(i + 1, (end < 0 ? picture.size() : end) - i - 1);
            i = end < 0 ? picture.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < picture.size()) {
            out += picture[i + 1];
            i += 2;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            // A run of 1 gives the day, 2 the padded day, 3 the day name cut to three letters, and
            // 4 or more the full day name.
            const qsizetype n = run(lc);
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
            else if (n == 3)
                out += QString::fromLatin1(kDayNames[date.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(kDayNames[date.dayOfWeek() - 1]);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const qsizetype n = run(lc);
            // An "m" or "mm" right after an hour token means minutes, with only ':' or ' ' allowed
            // between. For example, "hh:mm" at 14:05 gives "14:05", while "mm/dd" stays a month.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute())
                              : QString::number(time.minute()).rightJustified(2, QLatin1Char('0'));
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += QString::number(date.month()).rightJustified(2, QLatin1Char('0'));
            } else if (n == 3) {
                out += QString::fromLatin1(kMonthNames[date.month() - 1]).left(3);
            } else {
                out += QString::fromLatin1(kMonthNames[date.month() - 1]);
            }
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const qsizetype n = run(lc);
            // One or two y's give the two-digit year; three or more give the full year.
            if (n <= 2)
                out += QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
            else
                out += QString::number(date.year());
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            const qsizetype n = run(lc);
            int h = time.hour();
            if (twelveHour) {
                // Hour 0 prints as 12 and 13 as 1 on the 12-hour clock.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : QString::number(h).rightJustified(2, QLatin1Char('0'));
            i += n;
            lastWasHour = true;
            continue;
        }
        if (lc == QLatin1Char('n') || lc == QLatin1Char('s')) {
            const qsizetype n = run(lc);
            const int v = lc == QLatin1Char('n') ? time.minute() : time.second();
            // "n" is minutes and "s" seconds. Runs longer than two still pad to two digits.
            out += n == 1 ? QString::number(v) : QString::number(v).rightJustified(2, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
            continue;
        }
        out += c;
        ++i;
        // Separators between the hour and the minutes keep the minute meaning of "m".
        if (c != QLatin1Char(':') && c != QLatin1Char(' '))
            lastWasHour = false;
    }
    return out;
}

} // namespace

QString Format(double value, const QString &pictureIn)
{
    const QString picture = NamedNumberPicture(pictureIn);
    // Named pictures are resolved first. Then an empty picture or "General Number" in any case,
    // and any non-finite value, use the general text.
    if (picture.isEmpty() || picture.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return GeneralText(value);
    if (!std::isfinite(value))
        return GeneralText(value);
    const QStringList sections = Sections(picture);
    const QString &positive = sections[0];
    if (value < 0) {
        // A non-empty negative section is given the absolute value and adds no sign of its own, so
        // "0;(0)" with -5 gives "(5)".
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return FormatSection(-value, sections[1]);
        const QString text = FormatSection(-value, positive);
        // A negative value that shows as zero carries no minus sign.
        bool nonZero = false;
        // A minus sign is added only if a digit 1 to 9 appears anywhere in the text, literal text
        // included. For example, -0.004 with "0.00" gives "0.00".
        for (QChar c : text)
            if (c.unicode() >= '1' && c.unicode() <= '9')
                nonZero = true;
        return nonZero ? QLatin1Char('-') + text : text;
    }
    // Zero uses a non-empty third section. Otherwise it uses the first section.
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return FormatSection(0, sections[2]);
    return FormatSection(value, positive);
}

QString Format(const QDateTime &value, const QString &picture)
{
    return FormatDateTime(value.date(), value.time(), picture);
}

QString Format(const QDate &value, const QString &picture)
{
    // A date alone is shown at midnight, so hour tokens print 0, or 12 on the 12-hour clock.
    return FormatDateTime(value, QTime(0, 0), picture);
}

QString Format(const QTime &value, const QString &picture)
{
    // A time alone is paired with a fixed date, which any date tokens in the picture print.
    return FormatDateTime(QDate(1899, 12, 30), value, picture);
}

QString GeneralText(double value)
{
    // 15 significant digits for doubles, 7 for singles in GeneralTextSingle.
    return GeneralTextDigits(value, 15);
}

QString GeneralTextSingle(float value)
{
    return GeneralTextDigits(double(value), 7);
}

QString Str(double value)
{
    const QString t = GeneralText(value);
    // Non-negative values get a leading space in the sign's place. For example, 5 gives " 5", -5
    // gives "-5" and infinity gives " Inf". NaN gets no space.
    return value < 0 || std::isnan(value) ? t : QLatin1Char(' ') + t;
}

bool IsNumeric(const QString &text)
{
    // Uses the same rules as CDbl, so exactly the texts CDbl accepts count as numeric.
    return ParseNumberText(text).ok;
}

double CDbl(const QString &text)
{
    const Parsed p = ParseNumberText(text);
    // A text ParseNumberText rejects raises the type-mismatch error through RaiseError.
    if (!p.ok)
        RaiseError(VbErr::TypeMismatch);
    return p.value;
}

double Val(const QString &text)
{
    // Val ignores blanks, tabs and line feeds anywhere and stops at the first other
    // character that cannot continue the number.
    QByteArray num;
    qsizetype i = 0;
    auto skip = [&]() {
        while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')
                                   || text[i] == QLatin1Char('\n')))
            ++i;
    };
    skip();
    // Radix digits stop at the first character outside the base, with blanks skipped between them.
    // For example, "&HFF" gives 255 and "&HFFFF" gives -1. An empty body or a value past 32 bits
    // gives 0.
    if (i + 1 < text.size() && text[i] == QLatin1Char('&')) {
        const QChar r = text[i + 1].toUpper();
        if (r == QLatin1Char('H') || r == QLatin1Char('O')) {
            const int base = r == QLatin1Char('H') ? 16 : 8;
            QString body;
            for (qsizetype j = i + 2; j < text.size(); ++j) {
                const QChar c = text[j];
                if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
                    continue;
                const bool ok = base == 16 ? std::isxdigit(c.toLatin1()) != 0
                                           : (c.unicode() >= '0' && c.unicode() <= '7');
                if (!ok || c.unicode() > 127)
                    break;
                body += c;
            }
            const Parsed p = ParseRadix(body, base);
            return p.ok ? p.value : 0;
        }
    }
    // At most one sign, before the digits. Blanks after it are skipped, so "- 1 2" reads as -12.
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        num += char(text[i++].unicode());
    bool dot = false, digits = false;
    for (;; ++i) {
        skip();
        if (i >= text.size())
            break;
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            num += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !dot) {
            num += '.';
            dot = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // Blanks may come between the exponent letter and its sign. An exponent without digits is
    // dropped and the mantissa kept, so "12e" gives 12.
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E')
                            || text[i] == QLatin1Char('d') || text[i] == QLatin1Char('D'))) {
        QByteArray ex = "e";
        qsizetype j = i + 1;
        while (j < text.size() && (text[j] == QLatin1Char(' ') || text[j] == QLatin1Char('\t')))
            ++j;
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ex += char(text[j++].unicode());
        bool exDigits = false;
        while (j < text.size() && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            ex += char(text[j++].unicode());
            exDigits = true;
        }
        if (exDigits)
            num += ex;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromLatin1(num), &ok);
    // A number that overflows to infinity gives 0.
    return ok && std::isfinite(v) ? v : 0;
}

double RoundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Rounds on the 15-digit decimal text, so 2.675 to 2 places is "2675" and gives 2.68 even
    // though its binary value lies just below. Negative decimals round to tens, hundreds and so
    // on: 1234.5 with -2 gives 1200.
    const Decimal d = RoundDecimal(ToDecimal(std::fabs(value), 15), decimals);
    if (d.digits.isEmpty())
        return 0;
    QString intPart, fracPart;
    SplitDecimal(d, std::max(decimals, 0), intPart, fracPart);
    const QString s = (intPart.isEmpty() ? QStringLiteral("0") : intPart) + QLatin1Char('.')
                      + (fracPart.isEmpty() ? QStringLiteral("0") : fracPart);
    // The rounded digits are rebuilt as text and read back, so the result is the double nearest
    // the rounded decimal.
    const double v = s.toDouble();
    return value < 0 ? -v : v;
}

qint16 CInt(double value)
{
    if (std::isnan(value))
        RaiseError(VbErr::Overflow);
    // nearbyint in the default rounding mode sends halves to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4. The range check runs after rounding, so 32767.5 overflows.
    const double r = std::nearbyint(value);
    if (r < -32768.0 || r > 32767.0)
        RaiseError(VbErr::Overflow);
    return qint16(r);
}

qint32 CLng(double value)
{
    if (std::isnan(value))
        RaiseError(VbErr::Overflow);
    // Same rule as CInt: halves go to even, and the range is checked after rounding.
    const double r = std::nearbyint(value);
    if (r < -2147483648.0 || r > 2147483647.0)
        RaiseError(VbErr::Overflow);
    return qint32(r);
}

qint16 CInt(const QString &text)
{
    // The text is parsed by CDbl first, so a non-number raises type mismatch before any range
    // check.
    return CInt(CDbl(text));
}

qint32 CLng(const QString &text)
{
    return CLng(CDbl(text));
}

float CSng(double value)
{
    // Only finite values past the float range raise Overflow. Infinities and NaN convert as they
    // are.
    if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max()))
        RaiseError(VbErr::Overflow);
    return float(value);
}
