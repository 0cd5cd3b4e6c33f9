// Links of cached pages decoded as a browser decodes them.
#include "reports/LinkAddress.h"

#include "reports/HtmlEntities.h"

#include "platform/Hosts.h"

#include <QUrl>

QString WithoutAddressSpace(const QString &decoded)
{
    qsizetype from = 0;
    qsizetype to = decoded.size();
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
    return WithoutAddressSpace(DecodeAttributeValue(hrefValue));
}

QString HtmlAttribute(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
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
    return HtmlAttribute(HostUrlText(
        Host::PortalNews, QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(followedPath, "/%"))));
}
