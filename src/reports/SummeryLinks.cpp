// Address checks of the summary page's links.
#include "reports/SummeryLinks.h"

#include "reports/HtmlText.h"
#include "reports/LinkAddress.h"

#include <QUrl>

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

bool IsWebAddress(const QString& address)
{
    if (HasUnsafeCharacter(address))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString LinkOrText(const QString& hrefValue, const QString& text)
{
    // Judged as the browser will follow it, and written so that it follows just that.
    const QString address = FollowedAddress(hrefValue);
    if (!IsRelativeAddress(address) && !IsWebAddress(address))
        return HtmlEscape(text);
    return QStringLiteral("<A HREF=\"") + HtmlAttribute(address) + QStringLiteral("\">") + HtmlEscape(text)
        + QStringLiteral("</a>");
}

} // namespace Summary
