// The quote, recommendation and news extractors on 1 MB pages (as the update run reads
// them: decoded, lines joined), beside libxml2 parsing the same bytes and collecting every
// td/th text, in the same run. Each pair must agree on what it found before a ratio is
// printed: the news extractor's every line against the lines libxml2's tree gives.
// Every page comes in 1, 4 and 10 MB, so the growth with the page shows.
#include "LibxmlCells.h"
#include "SideBySide.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstring>

#include "platform/files/AnsiText.h"
#include "stocks/StockRecords.h"
#include "update/TaskText.h"
#include "update/UpdateTasks.h"

namespace {

QByteArray QuotePage(qsizetype bytes)
{
    QByteArray page = "<html><body>\r\n<!-- SECTION: single stock quote -->\r\n<table>\r\n";
    int i = 0;
    while (page.size() < bytes - 100) {
        page += "<tr><TD><font face=arial size=-1>Label " + QByteArray::number(i)
                + "</font></TD><Td align=right>&nbsp;</Td><td><b>12.375 &amp; " + QByteArray::number(i)
                + "</b></td></tr>\r\n";
        ++i;
    }
    page += "</table>\r\n!--END: of insert\r\n</body></html>\r\n";
    return page;
}

QByteArray NewsPage(qsizetype bytes)
{
    QByteArray page = "<HTML><body>\r\n<b>Recent News</b><table><tr><td>x</td></tr></table>\r\n<TABLE>\r\n";
    int i = 0;
    while (page.size() < bytes - 100) {
        page += "<TR><td>Mon</td><td>9:30</td><td>ET</td><td>&#187;</td><td><a href=\"http://news.example/s/"
                + QByteArray::number(i) + "?a=1&amp;b=2\">Headline number " + QByteArray::number(i)
                + " of the day</a> - <i>Wire</i></td></TR>\r\n";
        ++i;
    }
    page += "</table>\r\n</body></HTML>\r\n";
    return page;
}

QByteArray RecommendationPage(qsizetype bytes)
{
    QByteArray page = "<html><body><table>\r\n";
    for (int i = 0; page.size() < bytes - 300; ++i)
        page += "<tr><td>Broker " + QByteArray::number(i) + "</td><td>Hold</td></tr>\r\n";
    page += "<tr><td>Current Average Recommendation</td><td><font color=#0000ee>2.15</font></td></tr>\r\n"
            "</table></body></html>\r\n";
    return page;
}

QString Ours(const QByteArray& bytes)
{
    return JoinLines(DecodeAnsi(bytes));
}

// libxml2's cells with the non-breaking spaces and blanks taken out, empty ones dropped.
std::vector<std::string> FilledCells(const QByteArray& page)
{
    std::vector<std::string> out;
    for (std::string c : Bench::LibxmlCells(page)) {
        std::string kept;
        for (size_t k = 0; k < c.size(); ++k) {
            if (c[k] == ' ')
                continue;
            if (static_cast<unsigned char>(c[k]) == 0xC2 && k + 1 < c.size()
                && static_cast<unsigned char>(c[k + 1]) == 0xA0) {
                ++k;
                continue;
            }
            kept += c[k];
        }
        if (!kept.empty())
            out.push_back(kept);
    }
    return out;
}

std::string NoBlanks(const QString& s)
{
    std::string out = s.toStdString();
    std::erase(out, ' ');
    return out;
}

std::string SizeName(int64_t kb)
{
    return kb >= 1024 ? std::to_string(kb / 1024) + " MB" : std::to_string(kb) + " KB";
}

void BM_Quote_vs_libxml2(benchmark::State& state)
{
    // state.range(0) is the page size in KB, as the registrations give it: 1024 gives a page of
    // about 1 MB.
    const QByteArray page = QuotePage(state.range(0) * 1024);
    StockRecord record;
    const QString name = ParseQuoteText(Ours(page), record);
    const std::vector<std::string> cells = FilledCells(page);
    // The guard on the count keeps the indices in range. Each quote row leaves two filled cells,
    // its label and its value, so cell k belongs to row k / 2 and is a value when k is odd. Cell 0
    // is "Label0", cell 3 is "12.375&1" and cell 37 is "12.375&18".
    const bool same = cells.size() > 37 && NoBlanks(name) == cells[0] && NoBlanks(record.LastSale) == cells[3]
        && NoBlanks(record.Industry) == cells[37];
    if (!Bench::SameResult(state, same, "quote fields against libxml2's cells 0, 3 and 37"))
        return;
    // The check runs once, before any timing. Each side returns a size so that DoNotOptimize keeps
    // its work, and both sides decode and parse the whole page on every run. A goal of 10 asks for
    // libxml2 / ours >= 10.
    Bench::Alternate(state, "quote extractor " + SizeName(state.range(0)), "libxml2", 10.0,
                     [&] {
                         StockRecord r;
                         return ParseQuoteText(Ours(page), r).size();
                     },
                     [&] { return FilledCells(page).size(); });
    // Bytes per iteration of the library's loop, each of which ran both sides over the page; the
    // extra pairs Alternate takes after the loop are not counted.
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// The headline lines from libxml2's tree, in the extractor's form: per row of the second
// table after "Recent News", a quote, per cell a blank and its text (the fifth cell's link
// address first, between "#"), then ";" and a quote. Like the extractor, the wire's name
// after " - " is a cell of its own and "»" is dropped.
struct NewsLines
{
    // Filled by Row, one entry per headline row, in document order.
    QStringList lines;
    // Set once a text node containing "Recent News" has been met, and never cleared.
    bool seenTitle = false;
    // Counts the table elements opened after the title: the page's one-cell table is 1 and the
    // headline table is 2.
    int tablesAfter = 0;
    // Once set, every level of Walk stops, so nothing after the headline table is visited.
    bool done = false;

    // libxml2's HTML parser stores element names in lower case, so the page's "TR" and "TABLE"
    // match "tr" and "table" here.
    static bool Is(const xmlNode* n, const char* name)
    {
        return n->type == XML_ELEMENT_NODE && n->name && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
    }

    // Searches depth-first in document order and returns the first a element that has an href,
    // decoded from UTF-8; returns an empty text when there is none. The parser has already turned
    // "&amp;" in the attribute into "&".
    static QString Href(const xmlNode* node)
    {
        for (const xmlNode* n = node; n; n = n->next) {
            if (Is(n, "a"))
                if (xmlChar* href = xmlGetProp(n, reinterpret_cast<const xmlChar*>("href"))) {
                    const QString address = QString::fromUtf8(reinterpret_cast<const char*>(href));
                    xmlFree(href);
                    return address;
                }
            if (n->type == XML_ELEMENT_NODE)
                if (QString inner = Href(n->children); !inner.isEmpty())
                    return inner;
        }
        return QString();
    }

    // index 4 is the fifth cell, and only that cell gets the link. "»" (U+00BB, which &#187;
    // decodes to) is removed before trimming, so the fourth cell adds a lone blank.
    static void AddCell(QString& line, int index, const QString& link, std::string text)
    {
        if (index == 4 && !link.isEmpty())
            line += QStringLiteral(" #") + link + QLatin1Char('#');
        line += QLatin1Char(' ');
        line += QString::fromUtf8(text).remove(QChar(0xBB)).trimmed();
    }

    void Row(const xmlNode* tr)
    {
        QString line = QStringLiteral("\"");
        int index = 0;
        for (const xmlNode* td = tr->children; td; td = td->next) {
            if (!Is(td, "td") && !Is(td, "th"))
                continue;
            // The cell's first link is looked up once and passed to every piece the cell splits
            // into; AddCell uses it only for index 4.
            const QString link = Href(td->children);
            std::string text;
            for (const xmlNode* n = td->children; n; n = n->next) {
                // Only text nodes are searched for " - ". Elements such as the headline's a or the
                // wire's i add their whole text through AppendNodeText.
                const std::string content = n->type == XML_TEXT_NODE && n->content
                    ? reinterpret_cast<const char*>(n->content) : std::string();
                const size_t dash = content.find(" - ");
                // Splits only when an i element follows, so a " - " inside the headline text
                // itself stays in one cell.
                if (dash != std::string::npos && n->next && Is(n->next, "i")) {
                    text += content.substr(0, dash);
                    AddCell(line, index++, link, std::move(text));
                    // The text after the dash opens the next cell; here it is empty and the i
                    // element's "Wire" fills it.
                    text = content.substr(dash + 3);
                    continue;
                }
                Bench::AppendNodeText(n, text);
            }
            AddCell(line, index++, link, std::move(text));
        }
        lines << line + QStringLiteral(";\"");
    }

    void Walk(const xmlNode* node)
    {
        for (const xmlNode* n = node; n && !done; n = n->next) {
            if (n->type == XML_TEXT_NODE && n->content
                && std::strstr(reinterpret_cast<const char*>(n->content), "Recent News"))
                seenTitle = true;
            // Because of short-circuiting, tablesAfter counts only tables met after the title. The
            // rows are taken directly under the table, or under a tbody, whichever the tree holds.
            if (seenTitle && Is(n, "table") && ++tablesAfter == 2) {
                for (const xmlNode* r = n->children; r; r = r->next) {
                    if (Is(r, "tr"))
                        Row(r);
                    else if (Is(r, "tbody"))
                        for (const xmlNode* b = r->children; b; b = b->next)
                            if (Is(b, "tr"))
                                Row(b);
                }
                done = true;
                return;
            }
            if (n->type == XML_ELEMENT_NODE)
                Walk(n->children);
        }
    }
};

QStringList LibxmlNewsLines(const QByteArray& page)
{
    NewsLines walk;
    // If parsing fails, the result is an empty list, which BM_News_vs_libxml2 refuses.
    if (htmlDocPtr doc = Bench::ParsePage(page)) {
        walk.Walk(xmlDocGetRootElement(doc));
        xmlFreeDoc(doc);
    }
    return walk.lines;
}

void BM_News_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = NewsPage(state.range(0) * 1024);
    const QStringList ours = NewsHeadlineLines(Ours(page));
    const QStringList base = LibxmlNewsLines(page);
    // Every line, in order, before any ratio.
    const std::string difference = Bench::FirstDifference(ours, base, "headline line");
    // Requiring at least one line keeps two empty lists from passing as equal.
    if (!Bench::SameResult(state, difference.empty() && !ours.isEmpty(),
                           "news extractor " + SizeName(state.range(0)) + ": "
                               + (difference.empty() ? std::string("no headline") : difference)))
        return;
    state.counters["lines"] = double(ours.size());
    Bench::Alternate(state, "news extractor " + SizeName(state.range(0)), "libxml2", 10.0,
                     [&] { return NewsHeadlineLines(Ours(page)).size(); },
                     [&] { return LibxmlNewsLines(page).size(); });
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

void BM_Recommendation_vs_libxml2(benchmark::State& state)
{
    const QByteArray page = RecommendationPage(state.range(0) * 1024);
    // Returns the cell that follows the first cell whose whole text is the label. The font
    // element's text is gathered with it, so the value reads "2.15". Returns an empty text when
    // the label is not found.
    const auto libxmlValue = [&] {
        const std::vector<std::string> cells = Bench::LibxmlCells(page);
        for (size_t k = 0; k + 1 < cells.size(); ++k)
            if (cells[k] == "Current Average Recommendation")
                return cells[k + 1];
        return std::string();
    };
    const std::optional<QString> ours = RecommendationText(Ours(page));
    const std::string base = libxmlValue();
    // Both sides must find a value and give the same text; an empty libxml2 value is refused even
    // if the extractor also finds nothing.
    if (!Bench::SameResult(state, ours && !base.empty() && ours->toStdString() == base,
                           "ours '" + (ours ? ours->toStdString() : std::string("none")) + "', libxml2 '" + base
                               + "'"))
        return;
    Bench::Alternate(state, "recommendation extractor " + SizeName(state.range(0)), "libxml2", 10.0,
                     [&] { return RecommendationText(Ours(page)).value_or(QString()).size(); },
                     [&] { return libxmlValue().size(); });
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size());
}

// The arguments are in KB: 1024, 4096 and 10240 give pages of 1, 4 and 10 MB.
BENCHMARK(BM_Quote_vs_libxml2)->Arg(1024)->Arg(4096)->Arg(10240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_News_vs_libxml2)->Arg(1024)->Arg(4096)->Arg(10240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recommendation_vs_libxml2)->Arg(1024)->Arg(4096)->Arg(10240)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after the library's own report: each pair's medians and ratio against its goal, then
    // any check that refused a ratio.
    Bench::PrintRatios();
    return 0;
}
