// The one door from outside text (cells, symbols, typed boxes) into a research address:
// values are percent-encoded, page paths are checked before they join a host.
#pragma once

#include "platform/Hosts.h"

#include <QString>

#include <optional>

namespace WebLink {

// A query value or one path segment: everything but letters, digits and "-._~" is
// percent-encoded, so no text can add a key, a segment or a fragment.
QString Encode(const QString &value);

// A path (with its own query, if any) taken from a downloaded page. Refused (nullopt) when
// it names a scheme, starts with "//", or holds a backslash or a control character;
// otherwise blanks, quotes, "#" and other characters outside a path are encoded.
std::optional<QString> PagePath(const QString &path);

// "http://host" of the role + pathAndQuery (already encoded).
QString At(Host host, const QString &pathAndQuery);

// A complete address kept in a sheet cell: normalised and accepted only as an absolute
// http or https address with a host.
std::optional<QString> StoredAddress(const QString &cell);

// True when `url` is an http(s) address whose host is one of the host table's (after the
// BRIX_SITES override).
bool OnTableHost(const QString &url);

} // namespace WebLink
