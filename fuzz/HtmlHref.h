// The address a browser follows for an href value the program wrote, read by libxml2's HTML
// parser (which decodes character references as a browser does) rather than by our own code,
// and judged as a browser judges it on a page opened from its file.
#pragma once

#include <QHash>
#include <QString>

#include "reports/LinkAddress.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstdlib>

// The raw value between the quotes of href="...". The program writes hrefs with only these
// references, so libxml2's older entity table decodes them exactly as a browser would.
inline void CheckHrefReferences(const QString& raw)
{
    static const QLatin1String own[] = {QLatin1String("&amp;"), QLatin1String("&lt;"), QLatin1String("&gt;"),
                                        QLatin1String("&quot;"), QLatin1String("&#39;")};
    for (qsizetype at = raw.indexOf(u'&'); at >= 0; at = raw.indexOf(u'&', at + 1)) {
        bool known = false;
        for (const QLatin1String& r : own)
            known = known || QStringView(raw).mid(at).startsWith(r);
        if (!known)
            std::abort();
    }
}

// The value decoded by libxml2's HTML parser, then what a browser's address parser drops.
inline QString ParseBrowserHref(const QString& raw)
{
    const QByteArray html = "<html><body><a href=\"" + raw.toUtf8() + "\">x</a></body></html>";
    htmlDocPtr doc = htmlReadMemory(html.constData(), int(html.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    QString value;
    bool found = false;
    for (xmlNodePtr node = doc ? xmlDocGetRootElement(doc) : nullptr; node && !found;) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST "a") == 0) {
            if (xmlChar* href = xmlGetProp(node, BAD_CAST "href")) {
                value = QString::fromUtf8(reinterpret_cast<const char*>(href));
                xmlFree(href);
                found = true;
            }
        }
        if (node->children) {
            node = node->children;
            continue;
        }
        while (node && !node->next)
            node = node->parent && node->parent->type == XML_ELEMENT_NODE ? node->parent : nullptr;
        if (node)
            node = node->next;
    }
    if (doc)
        xmlFreeDoc(doc);
    if (!found)
        std::abort();   // a value inside double quotes is always an attribute
    return WithoutAddressSpace(value);
}

// The same, remembered: most links of a page are the program's own fixed addresses, and
// libxml2 decodes a value the same way every time.
inline QString BrowserHref(const QString& raw)
{
    static QHash<QString, QString>* seen = new QHash<QString, QString>; // outlives exit()
    if (const auto known = seen->constFind(raw); known != seen->cend())
        return *known;
    if (seen->size() >= 4096)
        seen->clear();
    return *seen->insert(raw, ParseBrowserHref(raw));
}

// Whether a browser showing a page opened from its file follows `address` (decoded, address
// space dropped) to an http(s) address with a host. Written from the URL parser's rules, not
// with the program's code: a value without a scheme of its own (a path, "../x", "//host/x",
// "?q", "#f") is resolved against the page's file: address and so is a fault, and so is any
// scheme but http(s). After "http:" the parser skips every "/" and "\\"; the host runs to
// the next "/", "\\", "?" or "#", after the last "@", before a ":port".
inline bool FollowedToTheWeb(const QString& address)
{
    const auto alpha = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = address.size();
    qsizetype i = 0;
    if (n == 0 || !alpha(address[0]))
        return false;
    while (i < n && (alpha(address[i]) || digit(address[i]) || address[i] == u'+' || address[i] == u'-' || address[i] == u'.'))
        ++i;
    if (i >= n || address[i] != u':')
        return false;
    const QString scheme = address.left(i).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    ++i;
    while (i < n && (address[i] == u'/' || address[i] == u'\\'))
        ++i;
    qsizetype end = i;
    while (end < n && address[end] != u'/' && address[end] != u'\\' && address[end] != u'?' && address[end] != u'#')
        ++end;
    QStringView host = QStringView(address).mid(i, end - i);
    if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0)
        host = host.mid(at + 1);
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close < 2)
            return false;
        for (const QChar c : host.mid(1, close - 1))
            if (!digit(c) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F') && c != u':' && c != u'.')
                return false;
        const QStringView rest = host.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return false;
        for (const QChar c : rest.mid(rest.isEmpty() ? 0 : 1))
            if (!digit(c))
                return false;
        return true;
    }
    if (const qsizetype colon = host.indexOf(u':'); colon >= 0) {
        const QStringView port = host.mid(colon + 1);
        if (port.size() > 5)
            return false;
        for (const QChar c : port)
            if (!digit(c))
                return false;
        if (!port.isEmpty() && port.toInt() > 65535)
            return false;
        host = host.left(colon);
    }
    if (host.isEmpty())
        return false;
    // Code points a browser refuses in a host, and anything outside ASCII: the program writes
    // hosts in their ASCII form.
    for (const QChar c : host)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || QStringView(u"#%/:<>?@[\\]^|").contains(c))
            return false;
    return true;
}

// The judge itself, checked once at start: relative forms are faults, whole web addresses
// pass. A judge that let a relative link through would let every run pass.
inline void CheckLinkJudge()
{
    for (const char* fault : {"/filings/q3.htm", "q3.htm", "../../../etc/passwd", "//host.example/x", "\\\\host\\share",
                              "?q=1", "#top", "", "file:///etc/passwd", "javascript:alert(1)", "http:/", "http://:80/x",
                              "https://user@/x", "C:\\x"})
        if (FollowedToTheWeb(QString::fromLatin1(fault)))
            std::abort();
    for (const char* web : {"http://host.example/x", "HTTPS://host.example:8080/a?b#c", "http:host.example",
                            "http://127.0.0.1:8080/etc/passwd", "http://[::1]:80/x"})
        if (!FollowedToTheWeb(QString::fromLatin1(web)))
            std::abort();
}
