// The address a browser follows for an href value taken from a cached page, and the form
// in which the pages write it back, so the address judged is the address followed.
#pragma once

#include <QString>

// What a browser's address parser drops from a decoded value: control characters and
// blanks at either end, and tabs and line breaks anywhere.
QString WithoutAddressSpace(const QString &decoded);
// Character references decoded, then WithoutAddressSpace.
QString FollowedAddress(const QString &hrefValue);

// An attribute value that a browser reads back as exactly this text: every & < > " '
// written as a reference.
QString HtmlAttribute(const QString &text);

// The insider's page on the insider-trades site for a path a cached page gives (already
// as followed), written as an attribute value: the path stays a path on that host.
QString InsiderPageAttribute(const QString &followedPath);
