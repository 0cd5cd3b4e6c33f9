// Text, HTML and number helpers every sheet builder and page extractor relies on.
// Positions are full width: pages of any length are handled alike.
#pragma once

#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>

// The whole file decoded from windows-1252; empty on any failure, nothing logged.
QString ReadFileText(const QString &path);

// Replaces every occurrence of each listed tag spelling by its lower-case form, in list
// order; changes and returns the text.
QString LowerCaseTags(QString &text, const QStringList &tags);
QString LowerCaseTags(const QString &text, const QStringList &tags);

// The n-th table (from 1) from its "<table" up to, not including, its "</table"; empty when
// there is none. "<TABLE" and "<Table" in the text are lower-cased first.
QString GetTable(QString &text, int n);
QString GetTable(const QString &text, int n);

// The visible text of an HTML cell (what follows a ">" up to the next "<"), optionally with
// CR LF for "<br>" and "&" for "&amp;"; with getHref only the address of the first
// <A href="..."> link. The replacements are made in the caller's text too.
QString StripTags(QString &text, bool brToCrlf = false, bool ampToAmp = false, bool getHref = false);
QString StripTags(const QString &text, bool brToCrlf = false, bool ampToAmp = false, bool getHref = false);
// The visible text of a cell with blanks trimmed at both ends, as Trim of StripTags of a copy
// (optionally with "&amp;" as "&"), without copying the cell.
QString VisibleText(QStringView cell, bool ampToAmp);
// The same text appended to `out`, with no string of its own.
void AppendVisibleText(QStringView cell, bool ampToAmp, QString &out);
// The address of the cell's first <A href="..."> link, as StripTags(copy, false, true, true)
// gives it, without copying the cell.
QString LinkAddress(QStringView cell);

// A price text that may hold a fraction ("12 3/8", "3/8") as a decimal text; see the
// rules in TextHelpers.cpp. A failure is logged ("Misc_FormatP") and gives "".
QString FormatP(const QString &text, bool fourDecimals = false);

// The value as a double: 0 when Empty, Null or not numeric (a value that is not numeric
// is set to the number 0).
double ToNumber(Variant &value);
double ToNumber(const Variant &value);
