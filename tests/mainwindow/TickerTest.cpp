// Ticker feeds from headline files, link handling of a ticker click, and the texts
// spoken by the speech player.
#include "MainTestSupport.h"
#include "OpenWatch.h"

#include "core/SharedState.h"
#include "mainwindow/SpeechText.h"
#include "mainwindow/TickerFeeds.h"
#include "mainwindow/frmMain.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "stocks/StockRecords.h"

#include <QAction>
#include <QFile>

namespace {

// Reads a fixture by name from the mainwindow fixtures folder; a file that cannot be opened gives
// an empty array, so the tests then fail on their counts rather than here.
QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(BRIX_FIXTURES "/mainwindow/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TickerTest : public MainTest
{
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        // Only ACME gets a cached headline file in the test home, so BOLT and every other symbol
        // take the missing-file path.
        WriteHome(QStringLiteral("Cache/News/ACME.txt"), Fixture("ACME.txt"));
        // Eight symbols fill rows 0 to 7; AllPricesText later groups them four to an item.
        FillSet({"ACME", "BOLT", "CRWN", "DYNX", "EVRG", "FLUX", "GRNT", "HELO"});
        // Each row i gets LastSale 10+i, DChange "+0.i" and PChange "+i%". For example, row 1
        // (BOLT) gets "11", "+0.1" and "+1%", which is the second stock in the expected start of
        // AllPricesText.
        for (int i = 0; i < 8; ++i) {
            Stocks[i].LastSale = QString::number(10 + i);
            Stocks[i].DChange = QStringLiteral("+0.%1").arg(i);
            Stocks[i].PChange = QStringLiteral("+%1%").arg(i);
        }
    }
};

TEST_F(TickerTest, HeadlineFileGivesOneItemPerLineWithItsOwnLink)
{
    const HeadlineList list = ReadHeadlines(QStringLiteral("ACME"));
    // The ACME fixture holds four headline lines, so there are four items.
    ASSERT_EQ(list.size(), 4);
    // A ";" or "#" inside a headline neither splits the item nor moves the links.
    EXPECT_EQ(list[1].Text, QStringLiteral(" 10:05AM ACME names chief, adds 3 board seat Wire"));
    // TickerLinks returns one entry per item, in item order. The second headline has no link, so
    // its entry is an empty string rather than being dropped, which keeps each link at its own
    // item's index.
    EXPECT_EQ(TickerLinks(list), (QStringList{QStringLiteral("http://news.example/a1"), QString(),
                                             QStringLiteral("/story/a3.html"), QStringLiteral("file:///etc/passwd")}));
    // The caption starts with a title item that carries the stock's name, followed by the
    // headlines.
    const QString text = SelHeadlinesText(QStringLiteral("ACME CORP"), list);
    EXPECT_TRUE(text.startsWith(QStringLiteral("... Latest ACME CORP News ...; 10:00AM ACME posts record quarter Wire;")));
    // There are five semicolons: the title item and the four headlines each end in one, so no
    // semicolon from a headline's own text reaches the caption.
    EXPECT_EQ(text.count(QLatin1Char(';')), 5);
    EXPECT_FALSE(text.contains(QLatin1Char('#')));

    // A symbol with no cached file returns an empty list and sets the missing flag.
    bool missing = false;
    EXPECT_TRUE(ReadHeadlines(QStringLiteral("BOLT"), &missing).isEmpty());
    EXPECT_TRUE(missing);
    // A symbol holding "../" also comes back empty and flagged as missing.
    EXPECT_TRUE(ReadHeadlines(QStringLiteral("../ACME"), &missing).isEmpty());
    EXPECT_TRUE(missing);
    // A text whose second line "x" is too short yields no items at all, not just the good first
    // line.
    EXPECT_TRUE(ParseHeadlines(QStringLiteral("\"a;\"\r\nx\r\n")).isEmpty()) << "a line too short spoils the file";
}

TEST_F(TickerTest, PriceFeedsHaveTheirExactTexts)
{
    Stocks[0].Name = QStringLiteral("ACME CORP");
    Stocks[0].LastSale = QStringLiteral("12 1/4");
    Stocks[0].DChange = QStringLiteral("+1/4");
    Stocks[0].PChange = QStringLiteral("+2.08%");
    Stocks[0].LastUpdate = QStringLiteral("4:00PM");
    // A single row is formatted as the name, last price, change, percent change and update time,
    // ending in ';'.
    EXPECT_EQ(SelPricesText(0),
              QStringLiteral("ACME CORP  -  Last Price: 12 1/4   Change: +1/4  +2.08%   Last Upadte: 4:00PM;"));
    const QString all = AllPricesText();
    // Splitting "a;b;;" on ';' gives four parts: two four-stock items and two empty strings from
    // the trailing ";;".
    EXPECT_EQ(all.split(QLatin1Char(';')).size(), 3 + 1) << "two items of four stocks, then an empty item";
    // Each stock takes six spaces, then its symbol, the last sale, and the two changes separated
    // by two spaces.
    EXPECT_TRUE(all.startsWith(QStringLiteral("      ACME 12 1/4  +1/4  +2.08%      BOLT 11  +0.1  +1%")));
    EXPECT_TRUE(all.endsWith(QStringLiteral(";;")));
    // Row indexes outside 0 to StockRows-1 give an empty string on both sides.
    EXPECT_EQ(SelPricesText(-1), QString());
    EXPECT_EQ(SelPricesText(StockRows), QString());
}

TEST_F(TickerTest, OnlyWebAddressesAreOpened)
{
    const QString page = QStringLiteral("http://quotes.example/q?s=ACME");
    struct Case
    {
        const char *link;
        const char *target;
    };
    // Absolute http and https links are kept, with the scheme lowercased. Root-relative and bare
    // relative links resolve against the quote page's host; "story.html" lands at the root because
    // the page path "/q" has no folder. Every other scheme, and an empty link, gives an empty
    // target.
    const Case cases[] = {
        {"http://news.example/a1", "http://news.example/a1"},
        {"HTTPS://news.example/a?b=1", "https://news.example/a?b=1"},
        {"/story/a3.html", "http://quotes.example/story/a3.html"},
        {"story.html", "http://quotes.example/story.html"},
        {"file:///etc/passwd", ""},
        {"C:\\Windows\\calc.exe", ""},
        {"javascript:alert(1)", ""},
        {"mailto:x@example.com", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SafeLinkTarget(QString::fromLatin1(c.link), page), QString::fromLatin1(c.target)) << c.link;
    // A base with no scheme or host cannot resolve a relative link, so the target is empty.
    EXPECT_EQ(SafeLinkTarget(QStringLiteral("/story"), QStringLiteral("relative/base")), QString());
}

TEST_F(TickerTest, ClickingAnItemOpensItsOwnLinkAndNeverAnotherFeeds)
{
    frmMain w;
    ShellRecorder shell;
    CurrentSymbol = QStringLiteral("ACME");
    // Ticker menu item 0 is the news feed of CurrentSymbol, and choosing it checks that item.
    w.mnuTicker_Click(0);
    EXPECT_TRUE(w.TickerCaption().startsWith(QStringLiteral("... Latest ACME CORP News ...;")));
    EXPECT_TRUE(w.TickerAction(0)->isChecked());

    const YieldAfterOpenWatch watch(shell);
    // Ticker items are numbered from 1: item 1 is the title, and headline k is item k+1, so item 2
    // is the first headline and item 5 is the fourth.
    w.NewsTicker_Click(2); // first headline
    EXPECT_FALSE(watch.Seen()) << "the click yields after its open";
    ASSERT_EQ(shell.Opened(), QStringList{QStringLiteral("http://news.example/a1")});
    w.NewsTicker_Click(1); // the title item
    // The title item opens nothing and only puts a hint in status panel 6.
    EXPECT_EQ(w.PanelText(6), QStringLiteral("Click on news subjects to review the full story."));
    w.NewsTicker_Click(5); // a file: link
    // The file: link is refused: nothing is opened and panel 6 shows an error text.
    EXPECT_EQ(w.PanelText(6), QStringLiteral("Wrong web address, Try updating ugain and click for full story.."));
    w.NewsTicker_Click(4); // relative link, resolved against the quote page
    // Only the relative link added a second open, resolved to an http address.
    ASSERT_EQ(shell.Opened().size(), 2);
    EXPECT_TRUE(shell.Opened()[1].endsWith(QStringLiteral("/story/a3.html")));
    EXPECT_TRUE(shell.Opened()[1].startsWith(QStringLiteral("http://")));

    // Menu item 1 switches the caption to the price line of the current symbol.
    w.mnuTicker_Click(1);
    EXPECT_TRUE(w.TickerCaption().startsWith(QStringLiteral("ACME CORP  -  Last Price: 10")));
    w.NewsTicker_Click(2);
    EXPECT_EQ(shell.Opened().size(), 2) << "a price item has no link";

    CurrentSymbol = QStringLiteral("BOLT");
    w.mnuTicker_Click(0);
    // BOLT has no headline file, so the caption is the title item alone and the link list is
    // empty.
    EXPECT_EQ(w.TickerCaption(), QStringLiteral("... Latest BOLT CORP News ...;"));
    EXPECT_TRUE(w.NewsLinks().isEmpty());
}

TEST_F(TickerTest, ComingSoonItemsKeepTheTextAndCheckItemZeroToo)
{
    frmMain w;
    MsgBoxScript script;
    w.SetTickerText(QStringLiteral("before;"));
    // Menu item 3 only shows the " Coming Soon.." box and leaves the caption as it was; both item
    // 3 and item 0 end up checked.
    w.mnuTicker_Click(3);
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_EQ(script.Calls()[0].title, QStringLiteral(" Coming Soon.."));
    EXPECT_EQ(w.TickerCaption(), QStringLiteral("before;"));
    EXPECT_TRUE(w.TickerAction(3)->isChecked());
    EXPECT_TRUE(w.TickerAction(0)->isChecked());
}

TEST_F(TickerTest, SpokenTexts)
{
    Stocks[0].Name = QStringLiteral("ACME CORP");
    Stocks[0].LastSale = QStringLiteral("12 1/4");
    Stocks[0].DChange = QStringLiteral("+1/4");
    Stocks[0].PChange = QStringLiteral("+2.08%");
    CurrentSymbol = QStringLiteral("ACME");
    // Spoken mode 1 gives the current symbol's price sentence, preceded by CRLF.
    EXPECT_EQ(SpeechText(1), QStringLiteral("\r\nACME CORP, Last Price: 12 1/4, change: +1/4, +2.08%."));
    // Spoken mode 0 reads the headlines, each ending in ".\r\n".
    EXPECT_TRUE(SpeechText(0).startsWith(QStringLiteral(" 10:00AM ACME posts record quarter Wire.\r\n")));
    bool missing = false;
    CurrentSymbol = QStringLiteral("NOTINSET");
    // With CurrentSymbol outside the set, mode 1 gives nothing rather than falling back to row 0,
    // and mode 0 flags the file as missing.
    EXPECT_EQ(SpeechText(1), QString()) << "a symbol outside the set never speaks row 0";
    EXPECT_EQ(SpeechText(0, &missing), QString());
    EXPECT_TRUE(missing);
    // With StockCount set to 3, mode 2 gives one " news: " part per counted stock, even for BOLT
    // and CRWN, which have no headline file.
    StockCount = 3;
    const QString all = SpeechText(2);
    EXPECT_EQ(all.count(QStringLiteral(" news: ")), 3);
    EXPECT_TRUE(all.startsWith(QStringLiteral("ACME CORP news:  10:00AM")));
}
