// The link table of the sheet grids.
#include "core/WebLinks.h"

#include "core/WebLinkText.h"

#include <initializer_list>

using namespace WebLink;

namespace {

// Compares exactly, with case: "abs" is not "ABS".
bool OneOf(const QString &kind, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

GridLinkResult Open(const QString &address)
{
    return GridLinkResult{GridLinkResult::Url, address};
}

// The cell's path is checked by PagePath and joined after the fixed prefix. When the path is
// refused, the result is the default (None), so nothing opens.
GridLinkResult OpenPath(Host host, const QString &prefix, const QString &cell)
{
    const std::optional<QString> path = PagePath(cell);
    if (!path)
        return {};
    return Open(At(host, prefix + *path));
}

// The view is a fixed literal from the caller and is appended unencoded.
QString QuotePage(const QString &sym, const char *view)
{
    return At(Host::PortalQuote, QStringLiteral("/q?s=") + Encode(sym) + QStringLiteral("&d=") + QLatin1String(view));
}

// The directory is the first letter of the symbol in lower case. Example: "IBM" gives
// "/c/i/IBM.html".
QString CompanyPage(const QString &sym)
{
    return At(Host::PortalNews, QStringLiteral("/c/") + Encode(sym.left(1).toLower()) + QLatin1Char('/') + Encode(sym)
                                    + QStringLiteral(".html"));
}

// The page a link word names; the index form is the same page of "^" and the symbol.
QString LinkWordPage(const QString &word, const QString &sym, bool indexForm)
{
    // Encode turns the "^" into "%5E". Example: "DJI" in index form gives "%5EDJI".
    const QString s = Encode(indexForm ? QLatin1Char('^') + sym : sym);
    auto html = [&](Host h, const char *dir) { return At(h, QLatin1String(dir) + s + QStringLiteral(".html")); };
    if (word == QLatin1String("News"))
        return html(Host::PortalNews, "/n/i/");
    if (word == QLatin1String("Chart"))
        return At(Host::PortalQuote, QStringLiteral("/q?s=") + s + QStringLiteral("&d=3m"));
    if (word == QLatin1String("Profile"))
        return html(Host::PortalNews, "/p/e/");
    if (word == QLatin1String("SEC"))
        return html(Host::PortalFilings, "/e/l/u/");
    if (word == QLatin1String("Msgs"))
        return At(Host::PortalBoards, QStringLiteral("/?action=q&board=") + s);
    if (word == QLatin1String("Insider"))
        return html(Host::PortalNews, "/t/u/");
    if (word == QLatin1String("Research"))
        return At(Host::PortalQuote, QStringLiteral("/q?s=") + s + QStringLiteral("&d=r"));
    // Any other word, including an empty or unknown one, opens the "d=t" quote page.
    return At(Host::PortalQuote, QStringLiteral("/q?s=") + s + QStringLiteral("&d=t"));
}

// Example: "Call (ABC AB)" gives the ticker "ABC AB", or "ABCAB" when dropBlanks is set. A cell
// with no parenthesised ticker opens nothing.
GridLinkResult OptionQuote(const QString &cellText, bool dropBlanks)
{
    QString ticker;
    if (!OptionTicker(cellText, &ticker))
        return {};
    if (dropBlanks)
        ticker.remove(QLatin1Char(' '));
    return Open(At(Host::OptionsExchange, QStringLiteral("/cgi-bin/cboeget.exe?TICKER=") + Encode(ticker)));
}

// Only an address that StoredAddress accepts is opened. Any other cell text gives None.
GridLinkResult Stored(const QString &cellText)
{
    const std::optional<QString> address = StoredAddress(cellText);
    return address ? Open(*address) : GridLinkResult{};
}

// Link words from column `first` on, plus column `single`.
bool WordColumn(int col, int single, int first)
{
    return col == single || col >= first;
}

} // namespace

namespace WebLink {

// Example: "  ABCDE " gives "ABCD". A text shorter than four characters is kept whole.
QString SymbolOfFour(const QString &cell)
{
    return cell.trimmed().left(4);
}

// Searches for ")" starting at the "(" itself. The mid length of close - open takes the ")" as
// well, which the remove then deletes. Example: "x(AB )y" gives "AB ", then "AB" after the trim.
bool OptionTicker(const QString &cell, QString *ticker)
{
    const qsizetype open = cell.indexOf(QLatin1Char('('));
    if (open < 0)
        return false;
    const qsizetype close = cell.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        return false;
    *ticker = cell.mid(open + 1, close - open).remove(QLatin1Char(')')).trimmed();
    return true;
}

} // namespace WebLink

// Branches are tried in order and the first match decides. "ABS" and "AIS" are tested before the
// row check, so they mark red even in rows 0 and 1. Each link then reads the columns it needs
// through cell.
GridLinkResult GridLink(const QString &kind, int col, int row, const GridCellText &cell)
{
    if (OneOf(kind, {"ABS", "AIS"}))
        return GridLinkResult{GridLinkResult::MarkRed, {}};
    // An empty cell function also opens nothing, so cell can be called safely below.
    if (row < 2 || !cell)
        return {};

    if (kind == QLatin1String("QR") && col == 1)
        return OpenPath(Host::FilingDocuments, QStringLiteral("/auth/doctrans"), cell(4));
    // For these kinds, columns other than the symbol and the company column return None right away
    // instead of falling through to later branches.
    if (kind == QLatin1String("Coverage") || OneOf(kind, {"Upgrade", "Downgrade"})) {
        const int companyCol = kind == QLatin1String("Coverage") ? 4 : 5;
        if (col == 1)
            return Open(QuotePage(cell(1), "t"));
        if (col == companyCol)
            return Open(CompanyPage(cell(1)));
        return {};
    }
    if (kind == QLatin1String("WINLOS") && col == 1)
        return Open(At(Host::CompanyDigest, QStringLiteral("/cgi/inet/qndigest.trn?selection=company_digest&symbol=")
                                                + Encode(cell(1))));
    if (kind == QLatin1String("SUP") && col == 0)
        return Open(At(Host::CoverageSite,
                       QStringLiteral("/ows-bin/owa/zbrc?tick=") + Encode(cell(0)) + QStringLiteral("&comp_id=main&search=1")));
    if (kind == QLatin1String("IT") && col == 2)
        return OpenPath(Host::PortalNews, QStringLiteral("/"), cell(1));
    if (OneOf(kind, {"Call", "Put"}) && col == 0)
        return OptionQuote(cell(0), false);
    if (kind == QLatin1String("Options") && (col == 1 || col == 8))
        return OptionQuote(cell(col), true);
    if (kind == QLatin1String("BR") && col == 1)
        return Stored(cell(9));
    if (kind == QLatin1String("US") && col == 2)
        return Stored(cell(8));
    // The clicked cell holds the link word. The symbol comes from column 2, cut to four
    // characters.
    if (kind == QLatin1String("IPO_Price") && WordColumn(col, 1, 5))
        return Open(LinkWordPage(cell(col), SymbolOfFour(cell(2)), false));
    // The latest-events sheet keeps its symbol in column 1 ("Symbol"), its company in 2.
    if (kind == QLatin1String("IPO_Last") && WordColumn(col, 1, 5))
        return Open(LinkWordPage(cell(col), SymbolOfFour(cell(1)), false));
    if (OneOf(kind, {"IPO_Gain", "IPO_Loss"}) && WordColumn(col, 1, 6))
        return Open(LinkWordPage(cell(col), SymbolOfFour(cell(1)), false));
    if (kind == QLatin1String("WM") && WordColumn(col, 3, 6))
        return Open(LinkWordPage(cell(col), SymbolOfFour(cell(2)), true));
    // The page name is taken from column 2 and encoded as one path segment.
    if ((kind == QLatin1String("IPO_Reg") && col == 7) || (kind == QLatin1String("IPO_With") && col == 6))
        return Open(At(Host::PortalNews, QStringLiteral("/p/") + Encode(cell(2)) + QStringLiteral(".html")));
    if (kind == QLatin1String("IPO_News") && col == 1)
        return OpenPath(Host::PortalNews, QStringLiteral("/"), cell(4));
    if (OneOf(kind, {"FMS1", "FMS2"}) && col == 0)
        return Open(At(Host::AnalystData,
                       QStringLiteral("/quote.asp?symbol=") + Encode(cell(0)) + QStringLiteral("&Whattoget=detailquote")));
    // Fund lists ("F_...") and unknown kinds reach this point and open nothing.
    return {};
}

// Depends only on the kind and the column, never on the row or the cell text.
bool IsGridLinkColumn(const QString &kind, int col)
{
    if (kind.startsWith(QLatin1String("F_")) || kind == QLatin1String("SUP"))
        return col == 0;
    if (OneOf(kind, {"IT", "US"}))
        return col == 2;
    if (OneOf(kind, {"BR", "Upgrade", "Downgrade", "QR", "WINLOS", "IPO_News"}))
        return col == 1;
    if (OneOf(kind, {"IPO_Price", "IPO_Last"}))
        return WordColumn(col, 1, 5);
    if (kind == QLatin1String("Coverage"))
        return col == 1 || col == 4;
    if (OneOf(kind, {"Call", "Put"}))
        return col == 0 || col == 5;
    if (OneOf(kind, {"IPO_Gain", "IPO_Loss"}))
        return WordColumn(col, 1, 6);
    if (kind == QLatin1String("WM"))
        return WordColumn(col, 3, 7);
    if (kind == QLatin1String("IPO_Reg"))
        return col == 7;
    if (kind == QLatin1String("IPO_With"))
        return col == 6;
    if (kind == QLatin1String("Options"))
        return col == 1 || col == 8;
    return false;
}

// FMS1 and FMS2 show the link cursor in column 0 only on the main grid. Every other kind uses the
// same rule as the Zoom windows.
bool IsMainGridLinkColumn(const QString &kind, int col)
{
    if (OneOf(kind, {"FMS1", "FMS2"}))
        return col == 0;
    return IsGridLinkColumn(kind, col);
}
