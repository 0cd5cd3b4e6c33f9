// Links of cached pages decoded as a browser decodes them.
#include "reports/LinkAddress.h"

#include "reports/HtmlEntities.h"
#include "reports/HtmlText.h"

#include "platform/Hosts.h"

#include <QUrl>

QString WithoutAddressSpace(const QString &decoded)
{
    qsizetype from = 0;
    qsizetype to = decoded.size();
    // Every character up to U+0020 is trimmed from the ends, and inside only tab, LF and CR are
    // removed, so " a\tb \n" gives "ab".
    while (from < to && decoded.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && decoded.at(to - 1).unicode() <= 0x20)
        --to;
    QString out;
    out.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = decoded.at(i);
        if (c != u'\t' && c != u'\n' && c != u'\r')
            out += c;
    }
    return out;
}

QString FollowedAddress(const QString &hrefValue)
{
    // Decoding comes first, so "&#9;" or "&#10;" turns into a tab or line break that is then
    // dropped.
    return WithoutAddressSpace(DecodeAttributeValue(hrefValue));
}

QString HtmlAttribute(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Unlike HtmlEscape, '&' is always escaped here, so "&amp;" reads back as "&amp;" and not
        // "&".
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString InsiderPageAttribute(const QString &followedPath)
{
    // Every character except unreserved ones, '/' and '%' is percent-encoded, so a '?' or '#' in
    // the path cannot start a query or fragment; %XX escapes already present pass through
    // unchanged.
    return HtmlAttribute(HostUrlText(
        Host::PortalNews, QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(followedPath, "/%"))));
}

std::optional<QString> SiteHref(Host site, const QString &hrefValue)
{
    // Judged as the browser will follow it, and written so that it follows just that.
    const QString followed = FollowedAddress(hrefValue);
    if (followed.isEmpty())
        return std::nullopt;
    const QUrl given(followed, QUrl::TolerantMode);
    if (!given.isValid())
        return std::nullopt;
    // A relative address is resolved against the site's root, so "q3.htm" becomes /q3.htm on that
    // host; an absolute one is kept but must still be http or https with a host.
    const QUrl url = given.isRelative() ? HostUrl(site, QStringLiteral("/")).resolved(given) : given;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return HtmlAttribute(url.toString(QUrl::FullyEncoded));
}

QString SiteLinkOrText(Host site, const QString &hrefValue, const QString &text)
{
    const auto href = SiteHref(site, hrefValue);
    if (!href)
        return HtmlEscape(text);
    return QStringLiteral("<A HREF=\"") + *href + QStringLiteral("\">") + HtmlEscape(text) + QStringLiteral("</a>");
}
