// The one HTML escaper for text taken from records and cached pages, shared by the report
// pages and the summary page: markup the program writes itself stays literal.
#pragma once

#include <QString>

// Escapes < > " ' always, and & unless it already begins a character reference
// ("&nbsp;", "&#160;", "&#xA0;"), so the page's own entities still render.
QString HtmlEscape(const QString &text);

// True when text at position pos (0-based, pointing at '&') begins a character reference.
bool StartsCharacterReference(const QString &text, qsizetype pos);
