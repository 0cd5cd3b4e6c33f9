// Text functions of the language runtime with 1-based, full-width positions.
// Positions and lengths are qsizetype, so a page of any length is cut like a short one.
#pragma once

#include <QString>
#include <QStringList>

// Position (from 1) of find in text at or after start; 0 when absent.
// start < 1 raises 5. An empty text gives 0; an empty find gives start when
// start <= Len(text) + 1.
qsizetype InStr(const QString &text, const QString &find);
qsizetype InStr(qsizetype start, const QString &text, const QString &find);
// Case-insensitive variant (vbTextCompare).
qsizetype InStrText(qsizetype start, const QString &text, const QString &find);

// Last position of find at or before start (-1: from the end); 0 when absent.
qsizetype InStrRev(const QString &text, const QString &find, qsizetype start = -1);

// Mid from start (1-based) to the end, or length characters; start < 1 or length < 0 raise 5.
QString Mid(const QString &text, qsizetype start);
QString Mid(const QString &text, qsizetype start, qsizetype length);
// First / last n characters; n < 0 raises 5.
QString Left(const QString &text, qsizetype n);
QString Right(const QString &text, qsizetype n);
inline qsizetype Len(const QString &text) { return text.size(); }

// Trim only blanks (character 32), as the runtime does; tabs and line ends stay.
QString Trim(const QString &text);
QString LTrim(const QString &text);
QString RTrim(const QString &text);
QString UCase(const QString &text);
QString LCase(const QString &text);

// Every occurrence of find replaced, case-sensitively; an empty find leaves the text as it is.
QString Replace(const QString &text, const QString &find, const QString &with);

QString Space(qsizetype n);
QString StringOf(qsizetype n, QChar ch);

// Split on a delimiter; an empty text gives an empty list (the runtime's Split of "").
QStringList Split(const QString &text, const QString &delimiter = QStringLiteral(" "));

// Character code in windows-1252 of the first character (5 on an empty text), and back.
int Asc(const QString &text);
QString Chr(int code);

inline constexpr char vbCrLf[] = "\r\n";
inline constexpr char vbCr[] = "\r";
inline constexpr char vbLf[] = "\n";
inline constexpr char vbTab[] = "\t";
