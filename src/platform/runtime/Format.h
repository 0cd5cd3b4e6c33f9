// Number and date pictures ("#,##0.00;", "mm/dd/yy" ...), general number texts and the
// runtime's text-to-number conversions. U.S. separators; halves round away from zero.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Number picture: "0" digit always shown, "#" digit when significant, "," thousands grouping,
// "." decimal point, "%" multiplies by 100, other characters as they stand; sections split
// by ";" (positive;negative;zero), an empty negative section uses the positive one with a
// leading minus. An empty picture gives the general text.
QString Format(double value, const QString &picture);
// Date and time pictures: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss AM/PM am/pm,
// and the named forms "Short Date", "Long Date", "Short Time", "Long Time", "General Date".
QString Format(const QDateTime &value, const QString &picture);
QString Format(const QDate &value, const QString &picture);
QString Format(const QTime &value, const QString &picture);

// General text of a double (up to 15 significant digits) and of a single (up to 7): no
// grouping, no trailing zeros, exponent form "1.234568E+12" beyond the plain range.
QString GeneralText(double value);
QString GeneralTextSingle(float value);
inline QString CStr(double value) { return GeneralText(value); }
// Str(): the general text with a leading blank for values that are not negative.
QString Str(double value);

// The locale-aware text-to-number conversion (U.S. settings): blanks around, a sign,
// thousands separators, one decimal point, an exponent, a leading "$", parentheses for a
// negative amount, and "&H"/"&O" radix prefixes. The empty text is not numeric.
bool IsNumeric(const QString &text);
// Converts or raises 13 (Type mismatch).
double CDbl(const QString &text);
// Leading number of the text, ignoring blanks and tabs everywhere; 0 when there is none.
double Val(const QString &text);

// Rounding of the runtime's integer conversions: halves to even; raise 6 out of range.
qint16 CInt(double value);
qint32 CLng(double value);
qint16 CInt(const QString &text);   // CDbl then CInt
qint32 CLng(const QString &text);
float CSng(double value);           // raises 6 beyond the single range

// Rounds half away from zero to the given decimals (what the pictures show).
double RoundHalfAway(double value, int decimals);
