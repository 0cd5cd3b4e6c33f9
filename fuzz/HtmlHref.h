// The address a browser follows for an href value the program wrote, read by libxml2's HTML
// parser (which decodes character references as a browser does) rather than by our own code.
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
