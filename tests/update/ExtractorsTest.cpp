// The quote, recommendation and news extractors on small pages of our own.
#include "TaskTestSupport.h"

#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include "core/SharedState.h"
#include "platform/files/AnsiText.h"
#include "stocks/StockRecords.h"
#include "update/TaskText.h"
#include "update/UpdateTasks.h"

namespace {

using ExtractorsTest = TaskTest;

// Low52 and Symbol are set beforehand so that, with these expectations, their unchanged values
// show this page leaves them alone while the parse fills the other fields.
TEST_F(ExtractorsTest, QuoteCellsFillTheirFields)
{
    StockRecord r;
    r.Low52 = QStringLiteral("kept");
    r.Symbol = QStringLiteral("ACME");
    // Every CR LF is taken out before parsing, so the parser sees the page as one line.
    const QString name = ParseQuoteText(DecodeAnsi(Fixture("quote.html")).remove(QStringLiteral("\r\n")), r);
    EXPECT_EQ(name, QStringLiteral("Acme & Sons Inc"));
    EXPECT_EQ(r.Name, name);
    EXPECT_EQ(r.LastUpdate, QStringLiteral("4:01PM"));
    EXPECT_EQ(r.LastSale, QStringLiteral("12 3/8"));   // <SUP> became a blank; "tD" opened no cell
    EXPECT_EQ(r.Opens, QStringLiteral("12 1/4"));
    EXPECT_EQ(r.DChange, QStringLiteral("+1/8"));
    EXPECT_EQ(r.PreClose, QStringLiteral("12 1/4"));
    EXPECT_EQ(r.PChange, QStringLiteral("+1.0%"));
    EXPECT_EQ(r.High52, QStringLiteral("20"));
    EXPECT_EQ(r.Volume, QStringLiteral("1,234,500"));
    EXPECT_EQ(r.Low52, QStringLiteral("kept"));
    EXPECT_EQ(r.Symbol, QStringLiteral("ACME"));

    // A name in capitals keeps its letters; its cell tag is read in any known spelling.
    StockRecord caps;
    // The name holds "TD" inside words such as "TDS". The whole cell must come back, so a cell tag
    // is matched as a tag and not as bare letters.
    EXPECT_EQ(ParseQuoteText(QStringLiteral("<!-- SECTION: single stock quote --><TD>THE THEORY TDS</TD>"
                                            "!--END: of insert"),
                             caps),
              QStringLiteral("THE THEORY TDS"));
}

TEST_F(ExtractorsTest, QuotePagesWithoutTheSectionStoreNothing)
{
    const QString start = QStringLiteral("<!-- SECTION: single stock quote -->");
    const QString end = QStringLiteral("!--END: of insert");
    const QString cells = QStringLiteral("<td>Name</td><td>Time</td>");
    // In order: no start marker, no end marker, no start marker again, the end marker before the
    // start one, a start marker in lower case, and a cell that never closes. Each must yield an
    // empty name and leave the record's Name as it was.
    const QString pages[] = {cells, start + cells, cells + end, end + start + cells,
                             QStringLiteral("<!-- section: single stock quote -->") + cells + end,
                             start + QStringLiteral("<td>unclosed") + end};
    for (const QString& page : pages) {
        StockRecord r;
        r.Name = QStringLiteral("before");
        EXPECT_TRUE(ParseQuoteText(page, r).isEmpty()) << page.toStdString();
        EXPECT_EQ(r.Name, QStringLiteral("before"));
    }
}

TEST_F(ExtractorsTest, ParseQuoteReadsTheTemporaryPageIntoItsRow)
{
    // Parse_Quote reads the cached "quote.Sh" file and fills the row whose index it is given; row
    // 3 gets the symbol the page belongs to.
    WriteBytes(Cached("quote.Sh"), Fixture("quote.html"));
    Stocks[3].Symbol = QStringLiteral("ACME");
    EXPECT_EQ(Parse_Quote(3), QStringLiteral("Acme & Sons Inc"));
    EXPECT_EQ(Stocks[3].LastSale, QStringLiteral("12 3/8"));
    QFile::remove(Cached("quote.Sh"));
    // Once the cached file is gone there is nothing to read, and the result is empty.
    EXPECT_TRUE(Parse_Quote(3).isEmpty());
    // An index of 201 also yields an empty name.
    EXPECT_TRUE(Parse_Quote(201).isEmpty());
}

TEST_F(ExtractorsTest, RecommendationValueWithAPointWhateverTheLocale)
{
    const QString page = DecodeAnsi(Fixture("rec.html")).remove(QStringLiteral("\r\n"));
    ASSERT_EQ(RecommendationText(page), std::optional<QString>(QStringLiteral("2.30")));
    // The default locale is saved before it is changed and set back afterwards, so the tests that
    // follow do not run under German number rules.
    const QLocale saved;
    // German writes 2,30. Reading "2.30" as 2.3 under it shows the number is read with a point,
    // whatever the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(RecommendationNumber(QStringLiteral("2.30")), std::optional<double>(2.3));
    QLocale::setDefault(saved);
    EXPECT_FALSE(RecommendationNumber(QString()));
    EXPECT_FALSE(RecommendationText(QStringLiteral("#0000ee>1.5<")));   // no label
    // The label alone, with no value marked after it, yields no value either.
    EXPECT_FALSE(RecommendationText(QStringLiteral("Current Average Recommendation 1.5")));
}

TEST_F(ExtractorsTest, UpdateRecStoresTheValueAndMovesEveryMarkerOfTheStock)
{
    // "Z" sits between the two other stocks, so Stocks[2] is OTHR.
    SetStocks({"ACME", "Z", "OTHR"});
    server.Route("/cgi-bin/ShowFreeCompRep?ACME", CannedReply{"200 OK", Fixture("rec.html")});
    server.Route("/cgi-bin/ShowFreeCompRep?OTHR", CannedReply{"200 OK", "no recommendation here"});
    // OTHR's reply holds no value, so the 4.0 set here must survive the run.
    Stocks[2].Recommendation = 4.0f;
    host->stripSymbols = {"OTHR", "ACME", "", "", "ACME", "", ""};
    QList<QPair<int, double>> asked;
    // The hook is given the strip width (305 from the fake host) and the value, and returns the x
    // of the marker. Returning 197 lets the markers be checked below.
    MarkerXHook = [&asked](int w, double r) { asked.append({w, r}); return 197; };
    UpdateRec();
    MarkerXHook = nullptr;
    EXPECT_FLOAT_EQ(Stocks[0].Recommendation, 2.3f);
    EXPECT_FLOAT_EQ(Stocks[2].Recommendation, 4.0f);
    // One call for ACME, although it is on two lines: the x is worked out once per stock and then
    // used on every line that shows it.
    EXPECT_EQ(asked, (QList<QPair<int, double>>{{305, 2.3}}));
    EXPECT_EQ(host->markers, (QList<QPair<int, int>>{{1, 197}, {4, 197}}));
    EXPECT_EQ(server.RequestedPaths().size(), 2);   // the one-letter symbol is never fetched
    EXPECT_EQ(QFileInfo(Cached("Rec.Sh")).size(), 0) << "the last stock's page is left";
}

TEST_F(ExtractorsTest, HeadlineLinesInTheirExactForm)
{
    // The fixture is joined into one line first, as the quote page is.
    const QStringList lines = NewsHeadlineLines(DecodeAnsi(Fixture("news.html")).remove(QStringLiteral("\r\n")));
    // Each line is wrapped in double quotes and ends with ";". A cell is set off by a blank, and a
    // link's address sits between '#' signs ahead of its text. A row with no cells becomes just
    // the quotes and ";".
    EXPECT_EQ(lines, QStringList({
                         "\" Mon 9:30 ET  #http://news.example/a?x=1&y=2# Acme beats THE estimates Wire;\"",
                         "\" Tue 10:00 ET * No linkhere;\"",
                         "\" Wed 11:15;\"",
                         "\";\"",
                     }));
}

TEST_F(ExtractorsTest, HeadlineEdges)
{
    // The second table's last cell holds a link, so the expected line shows the "#u#" form.
    const QString table2 = QStringLiteral("<table><tr><td>first</td></tr></table>"
                                          "<table><tr><td>a</td><td>b</td><td>c</td><td>d</td>"
                                          "<td><a href=\"u\">e</a></td></tr></table>");
    // No "Recent News": the page's second table.
    EXPECT_EQ(NewsHeadlineLines("<html>" + table2 + "</html>"), QStringList({"\" a b c d #u# e;\""}));
    // A cell without its end stops the extraction before that row.
    EXPECT_EQ(NewsHeadlineLines(QStringLiteral("<html><table></table><table><tr><td>ok</td></tr>"
                                               "<tr><td>open</tr></table></html>")),
              QStringList({"\" ok;\""}));
    // No second table, no html part: nothing.
    EXPECT_TRUE(NewsHeadlineLines(QStringLiteral("<html><table><tr><td>x</td></tr></table></html>")).isEmpty());
    // The same tables without an html element give nothing at all.
    EXPECT_TRUE(NewsHeadlineLines(table2).isEmpty());
    // Tags in any of the spellings the extractor knows; the words of a headline keep theirs.
    EXPECT_EQ(NewsHeadlineLines(QStringLiteral("<HTML><TABLE></TABLE><Table><TR><TH>THE THEORY</TH><Td>TDS</Td>"
                                               "<TD>HTML Table TR</TD></TR></Table></Html>")),
              QStringList({"\" THE THEORY TDS HTML Table TR;\""}));
}

TEST_F(ExtractorsTest, UpdateNewsWritesOneHeadlineFilePerStock)
{
    SetStocks({"ACME", "NONE"});
    server.Route("/q?s=ACME", CannedReply{"200 OK", Fixture("news.html")});
    // NONE's reply stops halfway through its body, so its download fails.
    server.Route("/q?s=NONE", CannedReply{"200 OK", QByteArray(100, 'x'), CannedReply::CloseMidBody});
    const QString acme = dir.filePath("Cache/News/ACME.txt");
    const QString none = dir.filePath("Cache/News/NONE.txt");
    // Both files start with one old line, so it can be seen which ones are rewritten.
    WriteBytes(acme, "\"old;\"\r\n");
    WriteBytes(none, "\"old;\"\r\n");
    UpdateNews();
    const QByteArray text = FileBytes(acme);
    EXPECT_TRUE(text.startsWith("\" Mon 9:30 ET  #http://news.example/a?x=1&y=2# Acme beats THE estimates Wire;\"\r\n"));
    // Four CR LF pairs: the fixture's four headline lines, each ending in CR LF, and nothing left
    // of the old line.
    EXPECT_EQ(text.count("\r\n"), 4);
    EXPECT_EQ(FileBytes(none), QByteArray("\"old;\"\r\n"));   // a failed download keeps the old headlines
    // After a full run the caption is back to its base text.
    EXPECT_EQ(host->caption, host->BaseCaption);

    // Single-stock mode: only the selected stock's file, caption left as set.
    WriteBytes(none, "\"old;\"\r\n");
    // SelectedStockOnly set to -1, together with CurrentSymbol, limits the run to the one stock.
    host->SelectedStockOnly = -1;
    CurrentSymbol = QStringLiteral("ACME");
    UpdateNews();
    // NONE's file still exists: this run does not touch it.
    EXPECT_TRUE(QFileInfo::exists(none));
    EXPECT_EQ(FileBytes(acme).count("\r\n"), 4);
    EXPECT_EQ(host->caption, host->BaseCaption + "    Getting ACME Latest News...");
}

} // namespace

// Joined lines: every CR LF, then every lone CR, goes; a lone LF stays.
TEST(JoinLinesTest, MatchesRemovingCrLfThenCr)
{
    // The fixed seed makes the 300 random texts the same on every run.
    QRandomGenerator rng(3);
    for (int round = 0; round < 300; ++round) {
        QString text;
        // Each text is 0 to 29 characters, each one 'a', CR or LF. For example, "\r\r\n" loses its
        // CR LF and then its lone CR, giving "". "\n\r" keeps its LF and gives "\n".
        for (int i = int(rng.bounded(0, 30)); i > 0; --i)
            text += QStringLiteral("a\r\n")[int(rng.bounded(3))];
        const QString expected = QString(text).remove(QStringLiteral("\r\n")).remove(QLatin1Char('\r'));
        ASSERT_EQ(JoinLines(text), expected) << text.toStdString();
    }
}
