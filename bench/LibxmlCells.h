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

// The text of the one node (an element's whole content), without its followers.
inline void AppendNodeText(const xmlNode* n, std::string& out)
{
    if (n->type == XML_TEXT_NODE && n->content)
        out += reinterpret_cast<const char*>(n->content);
    else if (n->type == XML_ELEMENT_NODE)
        AppendText(n->children, out);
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

// One table of the page as libxml2 reads it: its rows, each the texts of its td/th cells in
// order (UTF-8). The rows of a table nested in a cell belong to the nested table.
using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// The address of the first link (a href) within a node's children, or an empty text.
inline std::string FirstHref(const xmlNode* node)
{
    for (const xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (n->name && std::strcmp(reinterpret_cast<const char*>(n->name), "a") == 0)
            if (xmlChar* href = xmlGetProp(n, reinterpret_cast<const xmlChar*>("href"))) {
                std::string address = reinterpret_cast<const char*>(href);
                xmlFree(href);
                return address;
            }
        if (std::string inner = FirstHref(n->children); !inner.empty())
            return inner;
    }
    return std::string();
}

// Collects the tables; `links`, when given, gets the same shape with each cell's first link.
inline void CollectTables(const xmlNode* node, std::vector<Table>& tables, std::vector<Table>* links, long table,
                          long row)
{
    for (const xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || !n->name)
            continue;
        const char* name = reinterpret_cast<const char*>(n->name);
        if (std::strcmp(name, "table") == 0) {
            tables.emplace_back();
            if (links)
                links->emplace_back();
            CollectTables(n->children, tables, links, long(tables.size()) - 1, -1);
        } else if (table >= 0 && std::strcmp(name, "tr") == 0) {
            tables[size_t(table)].emplace_back();
            if (links)
                (*links)[size_t(table)].emplace_back();
            CollectTables(n->children, tables, links, table, long(tables[size_t(table)].size()) - 1);
        } else if (table >= 0 && IsCell(n)) {
            Table& t = tables[size_t(table)];
            if (row < 0) {
                // A cell outside any row opens one, as a browser's does.
                t.emplace_back();
                if (links)
                    (*links)[size_t(table)].emplace_back();
                row = long(t.size()) - 1;
            }
            std::string text;
            AppendText(n->children, text);
            t[size_t(row)].push_back(std::move(text));
            if (links)
                (*links)[size_t(table)][size_t(row)].push_back(FirstHref(n->children));
            CollectTables(n->children, tables, links, -1, -1);
        } else {
            CollectTables(n->children, tables, links, table, row);
        }
    }
}

// Every table of the page, in the order they open; `links` as above.
inline std::vector<Table> LibxmlTables(const QByteArray& page, std::vector<Table>* links = nullptr)
{
    std::vector<Table> tables;
    htmlDocPtr doc = ParsePage(page);
    if (doc) {
        CollectTables(xmlDocGetRootElement(doc), tables, links, -1, -1);
        xmlFreeDoc(doc);
    }
    return tables;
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
