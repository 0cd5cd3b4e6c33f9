// The address a browser follows for an href value taken from a cached page, and the form
// in which the pages write it back, so the address judged is the address followed.
#pragma once

#include "platform/Hosts.h"

#include <QString>

#include <optional>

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

// The one way our pages link an address found in a page cached from `site`: the href value
// as the browser follows it, a relative form ("q3.htm", "/filings/q3.htm", "../x",
// "//host/x") resolved against the site as on the site itself, and the whole address
// written back as an attribute value. Nothing when the result is no http(s) address with a
// host. Our pages are files of this machine: an address left relative would be taken from
// the page's own file: address and lead to a file here. ("enum": the main window accessor
// Host() may be in scope.)
std::optional<QString> SiteHref(enum Host site, const QString &hrefValue);
// "<A HREF="address">text</a>" (text escaped) with SiteHref's address, or the escaped text
// alone when there is none.
QString SiteLinkOrText(enum Host site, const QString &hrefValue, const QString &text);
