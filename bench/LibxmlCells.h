// The standard parser's way of reading table cells: libxml2 parses the whole page
// (htmlReadMemory, windows-1252) and a walk collects the text of every td and th element.
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <QByteArray>

#include <cstring>
#include <string>
#include <vector>

namespace Bench {

inline void AppendText(const xmlNode* node, std::string& out)
{
    for (const xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_TEXT_NODE && n->content)
            out += reinterpret_cast<const char*>(n->content);
        else if (n->type == XML_ELEMENT_NODE)
            AppendText(n->children, out);
    }
}

inline bool IsCell(const xmlNode* n)
{
    if (n->type != XML_ELEMENT_NODE || !n->name)
        return false;
    const char* name = reinterpret_cast<const char*>(n->name);
    return std::strcmp(name, "td") == 0 || std::strcmp(name, "th") == 0;
}

inline void CollectCells(const xmlNode* node, std::vector<std::string>& cells)
{
    for (const xmlNode* n = node; n; n = n->next) {
        if (IsCell(n)) {
            cells.emplace_back();
            AppendText(n->children, cells.back());
        } else if (n->type == XML_ELEMENT_NODE) {
            CollectCells(n->children, cells);
        }
    }
}

inline htmlDocPtr ParsePage(const QByteArray& page)
{
    return htmlReadMemory(page.constData(), int(page.size()), nullptr, "windows-1252",
                          HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}

// Every td/th cell's text, in document order (UTF-8).
inline std::vector<std::string> LibxmlCells(const QByteArray& page)
{
    std::vector<std::string> cells;
    htmlDocPtr doc = ParsePage(page);
    if (doc) {
        CollectCells(xmlDocGetRootElement(doc), cells);
        xmlFreeDoc(doc);
    }
    return cells;
}

// Cells and characters (bytes of ASCII text) of a cell list.
struct Tally
{
    long long cells = 0;
    long long chars = 0;
    bool operator==(const Tally&) const = default;
};

inline Tally TallyOf(const std::vector<std::string>& cells)
{
    Tally t;
    for (const std::string& c : cells) {
        ++t.cells;
        t.chars += static_cast<long long>(c.size());
    }
    return t;
}

inline std::string Describe(const Tally& ours, const Tally& base)
{
    return "ours " + std::to_string(ours.cells) + " cells / " + std::to_string(ours.chars) + " chars, libxml2 "
        + std::to_string(base.cells) + " cells / " + std::to_string(base.chars) + " chars";
}

} // namespace Bench
