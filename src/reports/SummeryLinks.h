// Which addresses of cached pages the summary page takes as paths on their host.
#pragma once

#include <QString>

namespace Summary {

// A relative address: not empty, no scheme, no leading "//", no backslash, no control
// character.
bool IsRelativeAddress(const QString& address);

} // namespace Summary
