// Which addresses of cached pages the summary page takes as paths on their host.
#include "reports/SummeryLinks.h"

namespace Summary {

namespace {
bool HasUnsafeCharacter(const QString& address)
{
    for (const QChar c : address) {
        if (c.unicode() < 32 || c.unicode() == 127 || c == u'\\')
            return true;
    }
    return false;
}
} // namespace

bool IsRelativeAddress(const QString& address)
{
    if (address.isEmpty() || HasUnsafeCharacter(address) || address.startsWith(QLatin1String("//")))
        return false;
    // A colon before the first "/", "?" or "#" would make the start a scheme.
    for (const QChar c : address) {
        if (c == u'/' || c == u'?' || c == u'#')
            break;
        if (c == u':')
            return false;
    }
    return true;
}

} // namespace Summary
