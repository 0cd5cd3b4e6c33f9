// Link cells of the sheet grids: every kind, link and plain columns, rows 0 to 2.
#include "WebLinksSites.h"
#include "core/WebLinks.h"

#include <QStringList>

#include <map>

namespace {

// Q and B are the two host prefixes that most expected grid addresses start with, so the case
// tables below only spell out the paths.
const QString Q = QStringLiteral("http://quote.newsportal.example");
const QString B = QStringLiteral("http://biz.newsportal.example");

// Url wraps an address in a result whose action is Url. A default-constructed GridLinkResult{} is
// the "opens nothing" value that expectations compare against.
GridLinkResult Url(const QString &address)
{
    return GridLinkResult{GridLinkResult::Url, address};
}

// At feeds GridLink a cell reader that returns an empty QString for any column past the end of the
// row. A short row such as {"", "ibm"} therefore reads column 4 as empty instead of indexing out
// of range. The default row 2 is the first row that can open a link. The lambda holds the row by
// reference, so it is only valid during this call.
GridLinkResult At(const QStringList &row, const QString &kind, int col, int r = 2)
{
    return GridLink(kind, col, r, [&](int c) { return c < row.size() ? row[c] : QString(); });
}

// One sheet kind, a sample clicked row, and the complete set of columns that are expected to open
// an address for that row.
struct KindCase
{
    const char *kind;
    QStringList row;                       // cells of the clicked row, from column 0
    std::map<int, QString> links;          // link column -> address; every other column opens nothing
};

// Rows 0 and 1 must give None for every kind and column 0 to 11. On row 2 each column must give
// exactly its mapped address or the default result.
TEST_F(WebLinksTest, EveryKindOpensItsLinkColumnsFromRowTwoOnly)
{
    // Options reads the bracketed ticker from columns 1 and 8 and drops its inner blank, so "(IBM
    // AT )" becomes TICKER=IBMAT. Call and Put keep the blank as %20.
    const QStringList options = {"", "IBM Jan 100 (IBM AT )", "", "", "", "", "", "", "IBM Jan 100 (IBM M T)"};
    // For IPO_Price the symbol NEWCO is cut to four letters (NEWC), and the word cells in columns
    // 5 to 8 pick each page. Columns 9 to 11 lie past the row's end and still give the quote page
    // with d=t.
    const QStringList ipo = {"", "News", "NEWCO", "", "", "Chart", "Profile", "SEC", "Msgs"};
    // "NWC " is trimmed to NWC before it is used. The words "Research" and "Insider" give the d=r
    // and /t/u/ pages, and the unknown word "x" falls back to the quote page.
    const QStringList ipoLast = {"", "NWC ", "News Company", "", "", "Research", "Insider", "x"};
    const std::vector<KindCase> cases = {
        {"QR", {"", "10-Q", "", "", "/edgar/0001.txt"}, {{1, "http://docs.filingarchive.example/auth/doctrans/edgar/0001.txt"}}},
        {"Coverage", {"", "ibm"}, {{1, Q + "/q?s=ibm&d=t"}, {4, B + "/c/i/ibm.html"}}},
        {"Upgrade", {"", "MSFT"}, {{1, Q + "/q?s=MSFT&d=t"}, {5, B + "/c/m/MSFT.html"}}},
        {"Downgrade", {"", "T"}, {{1, Q + "/q?s=T&d=t"}, {5, B + "/c/t/T.html"}}},
        {"WINLOS", {"", "DELL"},
         {{1, "http://digest.brokerhouse.example/cgi/inet/qndigest.trn?selection=company_digest&symbol=DELL"}}},
        {"SUP", {"INTC"},
         {{0, "http://coverage.brokerwatch.example/ows-bin/owa/zbrc?tick=INTC&comp_id=main&search=1"}}},
        {"IT", {"", "t/u/ibm.html", "J. Smith"}, {{2, B + "/t/u/ibm.html"}}},
        {"Call", {"IBM Jan 100 (IBM AT )"}, {{0, "http://quotes.optionsboard.example/cgi-bin/cboeget.exe?TICKER=IBM%20AT"}}},
        {"Put", {"IBM Jan 90 (IBM MR)"}, {{0, "http://quotes.optionsboard.example/cgi-bin/cboeget.exe?TICKER=IBM%20MR"}}},
        {"Options", options,
         {{1, "http://quotes.optionsboard.example/cgi-bin/cboeget.exe?TICKER=IBMAT"},
          {8, "http://quotes.optionsboard.example/cgi-bin/cboeget.exe?TICKER=IBMMT"}}},
        {"BR", {"", "Merrill", "", "", "", "", "", "", "", "http://research.example/r?id=5"}, {{1, "http://research.example/r?id=5"}}},
        {"US", {"", "", "Dow", "", "", "", "", "", " https://idx.example/q?s=^DJI "}, {{2, "https://idx.example/q?s=%5EDJI"}}},
        {"IPO_Price", ipo,
         {{1, B + "/n/i/NEWC.html"}, {5, Q + "/q?s=NEWC&d=3m"}, {6, B + "/p/e/NEWC.html"},
          {7, "http://filings.newsportal.example/e/l/u/NEWC.html"}, {8, "http://boards.newsportal.example/?action=q&board=NEWC"},
          {9, Q + "/q?s=NEWC&d=t"}, {10, Q + "/q?s=NEWC&d=t"}, {11, Q + "/q?s=NEWC&d=t"}}},
        {"IPO_Last", ipoLast,
         {{1, Q + "/q?s=NWC&d=t"}, {5, Q + "/q?s=NWC&d=r"}, {6, B + "/t/u/NWC.html"}, {7, Q + "/q?s=NWC&d=t"},
          {8, Q + "/q?s=NWC&d=t"}, {9, Q + "/q?s=NWC&d=t"}, {10, Q + "/q?s=NWC&d=t"}, {11, Q + "/q?s=NWC&d=t"}}},
        {"IPO_Gain", {"", "UPCO", "", "", "", "", "Chart"},
         {{1, Q + "/q?s=UPCO&d=t"}, {6, Q + "/q?s=UPCO&d=3m"}, {7, Q + "/q?s=UPCO&d=t"}, {8, Q + "/q?s=UPCO&d=t"},
          {9, Q + "/q?s=UPCO&d=t"}, {10, Q + "/q?s=UPCO&d=t"}, {11, Q + "/q?s=UPCO&d=t"}}},
        {"WM", {"", "", "  FTSE100 ", "News", "", "", "Chart", "Profile", "SEC", "Msgs", "Insider", "Research"},
         {{3, B + "/n/i/%5EFTSE.html"}, {6, Q + "/q?s=%5EFTSE&d=3m"}, {7, B + "/p/e/%5EFTSE.html"},
          {8, "http://filings.newsportal.example/e/l/u/%5EFTSE.html"},
          {9, "http://boards.newsportal.example/?action=q&board=%5EFTSE"}, {10, B + "/t/u/%5EFTSE.html"},
          {11, Q + "/q?s=%5EFTSE&d=r"}}},
        {"IPO_Reg", {"", "", "NEWCO"}, {{7, B + "/p/NEWCO.html"}}},
        {"IPO_With", {"", "", "GONE"}, {{6, B + "/p/GONE.html"}}},
        {"IPO_News", {"", "Headline", "", "", "n/ipo/story.html"}, {{1, B + "/n/ipo/story.html"}}},
        {"FMS1", {"KO"}, {{0, "http://www.streetfacts.example/quote.asp?symbol=KO&Whattoget=detailquote"}}},
        {"FMS2", {"PEP"}, {{0, "http://www.streetfacts.example/quote.asp?symbol=PEP&Whattoget=detailquote"}}},
        {"F_Growth", {"FUND", "x"}, {}},
        {"OptSum", {"IBM", "x"}, {}},
        {"Current", {"", "IBM"}, {}},
        {"ipo_price", ipo, {}}, // kinds compare case-sensitively
    };
    // Each kind is checked over all twelve columns, so any column that is missing from its map is
    // proven to open nothing.
    for (const KindCase &k : cases) {
        const QString kind = QLatin1String(k.kind);
        for (int col = 0; col < 12; ++col) {
            for (int r = 0; r < 2; ++r)
                EXPECT_EQ(At(k.row, kind, col, r).Do, GridLinkResult::None) << k.kind << " col " << col << " row " << r;
            const auto link = k.links.find(col);
            // The whole struct is compared here, not just Do, so a None result must also carry an
            // empty address.
            const GridLinkResult expected = link == k.links.end() ? GridLinkResult{} : Url(link->second);
            EXPECT_EQ(At(k.row, kind, col), expected) << k.kind << " col " << col;
        }
    }
}

// The balance-sheet kinds give MarkRed on rows 0, 1 and 2 alike. Link kinds differ: they never act
// before row 2.
TEST_F(WebLinksTest, BalanceSheetsMarkTheCellRedAnywhere)
{
    for (const char *kind : {"ABS", "AIS"})
        for (int r = 0; r < 3; ++r)
            for (int col : {0, 1, 7})
                EXPECT_EQ(At({"x"}, QLatin1String(kind), col, r).Do, GridLinkResult::MarkRed) << kind;
}

// Only the seven exact words pick a special page. "news" (other case), "Chart " (trailing blank)
// and the empty cell all fall back to the quote page with d=t.
TEST_F(WebLinksTest, LinkWordsCompareExactlyInBothForms)
{
    // The word cell's text, with the address expected for a plain-symbol sheet and for an index
    // sheet.
    struct Word
    {
        const char *word;
        QString plain, index;
    };
    const QString F = QStringLiteral("http://filings.newsportal.example");
    const QString M = QStringLiteral("http://boards.newsportal.example");
    // The plain and index forms differ only by the %5E prefix that WM puts in front of the symbol.
    const std::vector<Word> words = {
        {"News", B + "/n/i/ABCD.html", B + "/n/i/%5EABCD.html"},
        {"Chart", Q + "/q?s=ABCD&d=3m", Q + "/q?s=%5EABCD&d=3m"},
        {"Profile", B + "/p/e/ABCD.html", B + "/p/e/%5EABCD.html"},
        {"SEC", F + "/e/l/u/ABCD.html", F + "/e/l/u/%5EABCD.html"},
        {"Msgs", M + "/?action=q&board=ABCD", M + "/?action=q&board=%5EABCD"},
        {"Insider", B + "/t/u/ABCD.html", B + "/t/u/%5EABCD.html"},
        {"Research", Q + "/q?s=ABCD&d=r", Q + "/q?s=%5EABCD&d=r"},
        {"news", Q + "/q?s=ABCD&d=t", Q + "/q?s=%5EABCD&d=t"},
        {"Chart ", Q + "/q?s=ABCD&d=t", Q + "/q?s=%5EABCD&d=t"},
        {"", Q + "/q?s=ABCD&d=t", Q + "/q?s=%5EABCD&d=t"},
    };
    // The same row serves two kinds: IPO_Gain takes its symbol from column 1 and WM from column 2.
    // Both read the link word from column 6.
    for (const Word &w : words) {
        // A five-letter symbol with blanks around it is trimmed, then cut to four.
        const QStringList row = {"", " ABCDE ", " ABCDE ", "", "", "", w.word};
        EXPECT_EQ(At(row, QStringLiteral("IPO_Gain"), 6), Url(w.plain)) << w.word;
        EXPECT_EQ(At(row, QStringLiteral("WM"), 6), Url(w.index)) << w.word;
    }
}

// Rows with no brackets, or with only an opening one, give nothing. A ")" before the "(" is
// ignored. Outer blanks inside the brackets are trimmed, and "()" gives the bare prefix.
TEST_F(WebLinksTest, OptionTickersNeedBothBracketsAndKeepOrDropInnerBlanks)
{
    const QString O = QStringLiteral("http://quotes.optionsboard.example/cgi-bin/cboeget.exe?TICKER=");
    // call is the result expected for a Call cell in column 0, and options the result for an
    // Options cell in column 1.
    struct Ticker
    {
        const char *cell;
        GridLinkResult call, options;
    };
    // Reserved characters such as '&', '=' and '#' are percent-encoded the same way by both kinds,
    // as the last case shows.
    const std::vector<Ticker> tickers = {
        {"IBM Jan 100", {}, {}},
        {"IBM Jan 100 (IBM AT", {}, {}},
        {"IBM ) (IBM AT)", Url(O + "IBM%20AT"), Url(O + "IBMAT")},
        {"(  A B  )", Url(O + "A%20B"), Url(O + "AB")},
        {"()", Url(O), Url(O)},
        {"(X&y=1#z)", Url(O + "X%26y%3D1%23z"), Url(O + "X%26y%3D1%23z")},
    };
    for (const Ticker &t : tickers) {
        EXPECT_EQ(At({QLatin1String(t.cell)}, QStringLiteral("Call"), 0), t.call) << t.cell;
        EXPECT_EQ(At({"", QLatin1String(t.cell)}, QStringLiteral("Options"), 1), t.options) << t.cell;
    }
}

// Template kinds encode the cell into their fixed address. Kinds that take a path or a full
// address give nothing for inputs they refuse.
TEST_F(WebLinksTest, HostileCellsGiveAnEncodedAddressOrNothing)
{
    struct Hostile
    {
        const char *kind;
        int col;
        QStringList row;
        QString expected; // empty: nothing opens
    };
    // IT accepts only a relative path: a scheme, a leading "//", a backslash or a CR/LF gives
    // nothing, while '/' and '?' stay as typed. BR and US reject non-http forms, drive paths and
    // bare words. Coverage's folder is the cell's first character.
    const std::vector<Hostile> cases = {
        {"Coverage", 1, {"", "IBM&x=1"}, Q + "/q?s=IBM%26x%3D1&d=t"},
        {"Coverage", 4, {"", "a/../b#c"}, B + "/c/a/a%2F..%2Fb%23c.html"},
        {"SUP", 0, {"\"IBM\" x"}, "http://coverage.brokerwatch.example/ows-bin/owa/zbrc?tick=%22IBM%22%20x&comp_id=main&search=1"},
        {"IPO_Reg", 7, {"", "", "x+y\r\nz"}, B + "/p/x%2By%0D%0Az.html"},
        {"IT", 2, {"", "javascript:alert(1)"}, ""},
        {"IT", 2, {"", "file:///etc/passwd"}, ""},
        {"IT", 2, {"", "//evil.example/x"}, ""},
        {"IT", 2, {"", "t\\u.html"}, ""},
        {"IT", 2, {"", "t/u.html\r\nX: 1"}, ""},
        {"IT", 2, {"", "t/u page.html#top?\""}, B + "/t/u%20page.html%23top?%22"},
        {"IPO_News", 1, {"", "", "", "", "/../etc/x%2e%zz"}, B + "//../etc/x%2e%25zz"},
        {"QR", 1, {"", "", "", "", "&x=1"}, "http://docs.filingarchive.example/auth/doctrans&x=1"},
        {"BR", 1, {"", "", "", "", "", "", "", "", "", "javascript:alert(1)"}, ""},
        {"BR", 1, {"", "", "", "", "", "", "", "", "", "file:///C:/x.exe"}, ""},
        {"BR", 1, {"", "", "", "", "", "", "", "", "", "C:\\Windows\\x.exe"}, ""},
        {"BR", 1, {"", "", "", "", "", "", "", "", "", "x"}, ""},
        {"US", 2, {"", "", "", "", "", "", "", "", "http://a.example/\r\nx"}, ""},
        {"US", 2, {"", "", "", "", "", "", "", "", "http://a.example/p q\"r"}, "http://a.example/p%20q%22r"},
    };
    for (const Hostile &h : cases) {
        const GridLinkResult got = At(h.row, QLatin1String(h.kind), h.col);
        // Joining the row with '|' shows which cells produced an unexpected result.
        EXPECT_EQ(got, h.expected.isEmpty() ? GridLinkResult{} : Url(h.expected)) << h.kind << " " << h.row.join('|').toStdString();
    }
}

// Kinds that are not listed are not checked. Listed columns only decide the link cursor and need
// not open an address for the sample rows used above.
TEST_F(WebLinksTest, LinkCursorColumnsPerKind)
{
    struct Cursor
    {
        const char *kind;
        std::vector<int> columns; // of 0..11
    };
    const std::vector<Cursor> cases = {
        {"F_Growth", {0}}, {"SUP", {0}}, {"IT", {2}}, {"US", {2}}, {"BR", {1}}, {"Upgrade", {1}},
        {"Downgrade", {1}}, {"QR", {1}}, {"WINLOS", {1}}, {"IPO_News", {1}},
        {"IPO_Price", {1, 5, 6, 7, 8, 9, 10, 11}}, {"IPO_Last", {1, 5, 6, 7, 8, 9, 10, 11}},
        {"Coverage", {1, 4}}, {"Call", {0, 5}}, {"Put", {0, 5}}, {"IPO_Gain", {1, 6, 7, 8, 9, 10, 11}},
        {"IPO_Loss", {1, 6, 7, 8, 9, 10, 11}}, {"WM", {3, 7, 8, 9, 10, 11}}, {"IPO_Reg", {7}},
        {"IPO_With", {6}}, {"Options", {1, 8}}, {"Current", {}}, {"ABS", {}}, {"FMS1", {}},
    };
    for (const Cursor &c : cases)
        for (int col = 0; col < 12; ++col) {
            // A column counts as a link only when it appears in the kind's list. An empty list
            // means no column does.
            const bool link = std::find(c.columns.begin(), c.columns.end(), col) != c.columns.end();
            EXPECT_EQ(IsGridLinkColumn(QLatin1String(c.kind), col), link) << c.kind << " col " << col;
            // The main grid adds the ticker column of the week's split calendars.
            const bool mainLink = link || (QLatin1String(c.kind) == QLatin1String("FMS1") && col == 0);
            EXPECT_EQ(IsMainGridLinkColumn(QLatin1String(c.kind), col), mainLink) << c.kind << " col " << col;
        }
    // FMS2 also gets the main-grid ticker column. A name that merely starts with FMS, such as
    // FMS0, does not.
    EXPECT_TRUE(IsMainGridLinkColumn(QStringLiteral("FMS2"), 0));
    EXPECT_FALSE(IsMainGridLinkColumn(QStringLiteral("FMS0"), 0));
}

} // namespace
