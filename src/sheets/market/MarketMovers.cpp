// The 24 market-movers lists: title by file name, headings by the name's prefix, one
// line per listed company, and the company's page kept in a hidden column for the click.
#include "sheets/market/MarketSheets.h"

#include "core/TextHelpers.h"
#include "platform/controls/FlexGrid.h"
#include "platform/Hosts.h"
#include "platform/runtime/TextScan.h"
#include "sheets/market/MarketWalk.h"

#include <QUrl>

using namespace Market;
using namespace Sheet;

namespace {

struct MoversList
{
    const char* file;
    const char* title;
};

// Eight lists for each of three exchanges, 24 in all; each list's three files differ only in the
// letter before ".Sh", and MoversTitle compares names in any letter case, so "BrLMM_Q.Sh" and
// "brlmm_q.sh" find the same entry.
const MoversList Lists[] = {
    {"brPG_Q.Sh", "Largest % Gain in Price (NASDAQ)"},   {"brPL_Q.Sh", "Largest % Loss in Price (NASDAQ)"},
    {"brVG_Q.Sh", "Largest % Gain in Volume (NASDAQ)"},  {"brVL_Q.Sh", "Largest % Loss in Volume (NASDAQ)"},
    {"br52-WPH_Q.Sh", "New 52-Week Price High (NASDAQ)"}, {"br52-WPL_Q.Sh", "New 52-Week Price Lows (NASDAQ)"},
    {"brMAS_Q.Sh", "Most Active Stocks (NASDAQ)"},        {"BrLMM_Q.Sh", "Largest Money Movers  (NASDAQ)"},
    {"brPG_N.Sh", "Largest % Gain in Price (NYSE)"},     {"brPL_N.Sh", "Largest % Loss in Price (NYSE)"},
    {"brVG_N.Sh", "Largest % Gain in Volume (NYSE)"},    {"brVL_N.Sh", "Largest % Loss in Volume (NYSE)"},
    {"br52-WPH_N.Sh", "New 52-Week Price High (NYSE)"},   {"br52-WPL_N.Sh", "New 52-Week Price Lows (NYSE)"},
    {"brMAS_N.Sh", "Most Active Stocks (NYSE)"},          {"BrLMM_N.Sh", "Largest Money Movers  (NYSE)"},
    {"brPG_A.Sh", "Largest % Gain in Price (AMEX)"},     {"brPL_A.Sh", "Largest % Loss in Price (AMEX)"},
    {"brVG_A.Sh", "Largest % Gain in Volume (AMEX)"},    {"brVL_A.Sh", "Largest % Loss in Volume (AMEX)"},
    {"br52-WPH_A.Sh", "New 52-Week Price High (AMEX)"},   {"br52-WPL_A.Sh", "New 52-Week Price Lows (AMEX)"},
    {"brMAS_A.Sh", "Most Active Stocks (AMEX)"},          {"BrLMM_A.Sh", "Largest Money Movers  (AMEX)"},
};

struct Headings
{
    QStringList prefixes;
    QStringList texts;
};

// Built once, on the first call, as a function-local static; each text list has eight entries, one
// per shown column (ShownTexts).
const QList<Headings>& HeadingTable()
{
    static const QList<Headings> table = {
        {{"brMA"},
         {"Rank", "Company Name", "Symbol", "Volume", "50-Day Avg. Vol.", "Closing Price", "Price Change", "P/E Ratio"}},
        {{"brPG", "brPL"},
         {"Rank", "Company Name", "Symbol", "% Increase in Price", "Volume", "Closing Price", "Price Change",
          "P/E Ratio"}},
        {{"brVG", "brVL"},
         {"Rank", "Company Name", "Symbol", "% Increase in Volume", "Volume", "Closing Price", "Price Change",
          "P/E Ratio"}},
        {{"br52"},
         {"Rank", "Company Name", "Symbol", "Closing price", "Price Change", "52-Week High", "52-Week Low",
          "% Change in Volume"}},
        {{"BrLM"},
         {"Rank", "Company Name", "Symbol", "Total Dollars Traded", "50-Day Avg. Vol.", "Closing Price",
          "Price Change", "P/E Ratio"}},
    };
    return table;
}

QStringList HeadingsFor(const QString& fileName)
{
    // The first four characters pick the headings, in any letter case: "br52-WPH_Q.Sh" gives
    // "br52" and "brMAS_A.Sh" gives "brMA". A name that matches no prefix gets an empty list, and
    // Walk then leaves the header row alone.
    const QString prefix = fileName.left(4);
    for (const Headings& h : HeadingTable())
        for (const QString& p : h.prefixes)
            if (prefix.compare(p, Qt::CaseInsensitive) == 0)
                return h.texts;
    return {};
}

// At most eight texts are kept per line, filling the visible columns 0 to 7; columns 8 and 9 have
// width 0, and column 9 holds the company's address.
constexpr int ShownTexts = 8;
constexpr int LinkColumn = 9;

// The address of the company's page: the link of the row's second non-empty cell, taken
// against the movers' site; only an http or https address is kept.
QString CompanyAddress(const QList<QStringView>& rawCells)
{
    // Cells that are empty or only "&nbsp;" are not counted, matching the line hook, which leaves
    // such cells out of the grid line; the second counted cell is thus the one shown in column 1,
    // where the link look goes.
    int seen = 0;
    for (QStringView raw : rawCells) {
        if (CellValue(raw).remove(QStringLiteral("&nbsp;")).isEmpty())
            continue;
        if (++seen < 2)
            continue;
        const QString href = StripTags(raw.toString(), false, false, true).trimmed();
        if (href.isEmpty())
            return QString();
        // A relative href such as "/quote?s=X" is resolved against the site root into an absolute
        // address on that host; an absolute href keeps its own host.
        const QUrl url = HostUrl(Host::MarketMovers, QStringLiteral("/")).resolved(QUrl(href));
        const QString scheme = url.scheme().toLower();
        // Only an address with a host and an http or https scheme passes; anything else, a
        // "mailto:" link for example, leaves the row with no address and no link look.
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return QString();
        return url.toString(QUrl::FullyEncoded);
    }
    return QString();
}

} // namespace

// Linear search of Lists; an unknown name gives a null string, and Walk writes no title for a null
// one.
QString MoversTitle(const QString& fileName)
{
    for (const MoversList& l : Lists)
        if (fileName.compare(QLatin1String(l.file), Qt::CaseInsensitive) == 0)
            return QLatin1String(l.title);
    return QString();
}

// Builds a line-filled movers sheet: each table row from "<BR>Ratio" up to the first "Show" after
// it becomes one grid line of at most eight texts, plus the company's address in the hidden last
// column.
void Pares_BR(const QString& fileName, const QString& title)
{
    MarketSheet s;
    s.kind = QStringLiteral("BR");
    s.cacheFile = fileName;
    // Tag names are respelled in lower case so the walk's "<tr" and "<td" searches find them, and
    // "TH" header cells become ordinary cells so they are walked like the rest.
    s.replacements = {
        {"\t", ""},     {"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"},
        {"TD", "td"},   {"Td", "td"},       {"TH", "td"},       {"Th", "td"}, {"&#187;", ""},
        {"</tr></table>", ""},
        {"<table cellpadding=0 cellspacing=0 border=0><tr>", "</td>"},
        // The spacer row, as it reads once its tag names are respelled.
        {"<tr WIDTH=\"100%\"><td COLSPAN=\"9\" BGCOLOR=\"#FFFFFF\"><IMG SRC=\"/images/trans.gif\" WIDTH=1 HEIGHT=1></td></tr>",
         ""},
    };
    s.startMarker = QStringLiteral("<BR>Ratio");
    s.tableRule = TableRule::FromMarker;
    s.endMarker = QStringLiteral("Show");
    s.rows = 2;
    s.cols = LinkColumn + 1; // two hidden columns; the last keeps the company's address
    s.fill = Fill::Lines;
    s.openRowEndsWalk = true;
    s.line = [](const QString& line) {
        // "&nbsp;" is no text: such a cell is skipped like an empty one. The line's texts
        // are copied once, each without its "&nbsp;", the empty ones left out.
        QString kept;
        kept.reserve(line.size());
        int texts = 0;
        // Each line ends with a tab, so the last pass sees the empty text after it; the loop also
        // stops once eight texts are kept. Example: "1\tAcme&nbsp;\t&nbsp;\tACM\t" keeps
        // "1\tAcme\tACM\t", the "&nbsp;"-only cell dropped.
        for (qsizetype start = 0; start <= line.size() && texts < ShownTexts;) {
            qsizetype tab = TextScan::FindChar(line, u'\t', start);
            if (tab < 0)
                tab = line.size();
            const QStringView text = QStringView(line).mid(start, tab - start);
            start = tab + 1;
            // Where this text starts in kept; if kept has not grown past it, the text was empty
            // once "&nbsp;" was removed and gets no tab.
            const qsizetype at = kept.size();
            for (qsizetype from = 0;;) {
                const qsizetype nbsp = TextScan::Find(text, u"&nbsp;", from);
                kept += text.mid(from, (nbsp < 0 ? text.size() : nbsp) - from);
                if (nbsp < 0)
                    break;
                from = nbsp + 6;
            }
            if (kept.size() > at) {
                kept += QLatin1Char('\t');
                ++texts;
            }
        }
        return kept;
    };
    s.afterLine = [](FlexGrid* g, int row, const QList<QStringView>& raw) {
        const QString address = CompanyAddress(raw);
        if (address.isEmpty())
            return;
        g->setTextMatrix(row, LinkColumn, address);
        StyleCell(g, row, 1, LinkLook);
    };
    s.alignments = {4, 1, 1, 7, 7, 7, 7, 7};
    s.headerCols = 8;
    s.title = title;
    s.titleCol = 1;
    s.hiddenRows = 2;
    s.finish = [](Build& b) {
        b.Grid()->setRowHeight(2, b.Unit());
        HideLastRows(b.Grid(), 2);
    };
    s.widths = {4, 22, 10, 12, 12, 12, 12, 12, 0, 0};
    s.headers = HeadingsFor(fileName);
    s.message = MissingOr([title] { return QStringLiteral("No data for: ") + title; });
    RunSheet(s);
}

void FG_BR(const QString& fileName)
{
    // An unknown file name passes a null title: the sheet is still built, with no title row text
    // and a message reading just "No data for: ".
    Pares_BR(fileName, MoversTitle(fileName));
}
