// Links the summary page writes from addresses found in cached pages: only addresses that
// cannot run script or leave the web are kept as links, always double-quoted and escaped.
#pragma once

#include <QString>

namespace Summary {

// A relative address: not empty, no scheme, no leading "//", no backslash, no control
// character.
bool IsRelativeAddress(const QString& address);
// An absolute http or https address with a host, without backslash or control character.
bool IsWebAddress(const QString& address);

// "<A HREF="address">text</a>" (text escaped) when the address a browser follows for the
// href value (references decoded, see FollowedAddress) is relative or http(s), else the
// escaped text alone.
QString LinkOrText(const QString& hrefValue, const QString& text);

} // namespace Summary
