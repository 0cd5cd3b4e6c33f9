// The address a browser follows for an href value taken from a cached page, and the form
// in which the pages write it back, so the address judged is the address followed.
#pragma once

#include <QString>

// Character references decoded, then what a browser's address parser drops: control
// characters and blanks at either end, and tabs and line breaks anywhere.
QString FollowedAddress(const QString &hrefValue);

// An attribute value that a browser reads back as exactly this text: every & < > " '
// written as a reference.
QString HtmlAttribute(const QString &text);
