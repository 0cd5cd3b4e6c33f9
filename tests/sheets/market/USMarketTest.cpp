// The U.S. market sheet from US.dat, and the page parser that writes US.dat.
#include "DiskFault.h"
#include "MarketTestHost.h"
#include "NotAFile.h"

#include "core/ui/ProgramImages.h"
#include "platform/Hosts.h"
#include "sheets/market/MarketSheets.h"
#include "sheets/market/USIndexList.h"
#include "sheets/market/USMarketParser.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "tree/ScrollToSection.h"

namespace {

const int TitleRows[] = {2, 7, 12, 17, 22, 36, 41};

// A page row: the label, then six cells (the 2nd to 5th hold the values).
QString PageRow(const QString& label, const QString& tag)
{
    return QStringLiteral("<TR><TD>") + label + QStringLiteral("</TD><TD>x</TD><TD>t") + tag + QStringLiteral("</TD><TD>l") + tag
        + QStringLiteral("</TD><TD>c") + tag + QStringLiteral("</TD><TD>p") + tag + QStringLiteral("</TD><TD>more</TD></TR>");
}

// Every label in table order, each row tagged with its table row.
QString FullPage()
{
    QString page = QStringLiteral("<html><p>Composite Tick ARMS</p><TABLE>");
    for (const USIndexEntry& e : USIndexList())
        if (e.symbol)
            page += PageRow(QLatin1String(e.text), QString::number(e.tableRow));
    return page + QStringLiteral("</TABLE></html>");
}

} // namespace

class USMarketTest : public MarketTest
{
protected:
    void SetUp() override
    {
        MarketTest::SetUp();
        USMarket.fill(MarketRowRecord{});
    }
    bool HasPicture(int r, const char* name)
    {
        return Look(r, 0).picture.toImage() == LoadResPicture(QLatin1String(name)).toImage();
    }
};

TEST_F(USMarketTest, EmptyTableStillListsEveryIndexWithItsAddress)
{
    FG_US();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(CurrentView, QStringLiteral("US"));
    ASSERT_EQ(G().Rows(), 46);
    ASSERT_EQ(G().Cols(), 9);
    EXPECT_EQ(Texts()[0], QStringLiteral("|Name|Symbol|Time|Last Trade|Change|% Change|More Information|"));
    EXPECT_EQ(Height(1), 0);
    int indexes = 0;
    for (int r = 2; r < 46; ++r) {
        const bool title = std::find(std::begin(TitleRows), std::end(TitleRows), r) != std::end(TitleRows);
        const QString symbol = Cell(r, 2);
        EXPECT_EQ(symbol.isEmpty(), title) << r;
        if (title)
            continue;
        ++indexes;
        EXPECT_EQ(Cell(r, 8), HostUrlText(Host::PortalQuote, QStringLiteral("/q?s=") + symbol + QStringLiteral("&d=t"))) << r;
        EXPECT_EQ(Look(r, 2).foreColor, 0xFF0000u);
        EXPECT_TRUE(Look(r, 0).picture.isNull());
    }
    EXPECT_EQ(indexes, 37);
    EXPECT_EQ(Cell(4, 2), QStringLiteral("^DJT"));
    EXPECT_EQ(Cell(9, 2), QStringLiteral("^NYA"));
    EXPECT_EQ(Cell(25, 2), QStringLiteral("^NWX"));
    EXPECT_EQ(Cell(45, 1), QStringLiteral("Philadelphia Gold & Silver"));
    EXPECT_EQ(WidthPct(G(), 1), 30);
    EXPECT_EQ(WidthPct(G(), 8), 0);
    EXPECT_EQ(G().BackColor(), 0xE8FFFFu);
}

TEST_F(USMarketTest, ArrowsTitleRowsAndTheSheetBefore)
{
    USMarket[0].Change = QStringLiteral("+1.5");
    USMarket[1].Change = QStringLiteral("-0.2");
    USMarket[2].Change = QStringLiteral("0.00");
    USMarket[3].Change = QStringLiteral("unch");
    USMarket[4].MoreInfo = QStringLiteral("kept");
    USMarket[4].Time = QStringLiteral("4:00\tPM"); // stays in its cell, "kept" in its column
    SaveUSMarket();
    // A sheet with formats in rows 0 and 1, and a tall row 0, shown before.
    Copy(QStringLiteral("25_surp.html"), QStringLiteral("25_surp.Sh"));
    FG_SUP();
    G().setRowHeight(0, 9 * Unit());

    FG_US();
    EXPECT_TRUE(HasPicture(3, "UP"));
    EXPECT_TRUE(HasPicture(4, "DN"));
    EXPECT_TRUE(Look(5, 0).picture.isNull());
    EXPECT_TRUE(Look(6, 0).picture.isNull());
    EXPECT_EQ(Cell(8, 3), QStringLiteral("4:00 PM"));
    EXPECT_EQ(Cell(8, 7), QStringLiteral("kept"));
    EXPECT_FALSE(Look(1, 1).bold);
    EXPECT_EQ(Height(0), Unit());
    for (int r : TitleRows) {
        EXPECT_TRUE(Look(r, 1).bold) << r;
        EXPECT_EQ(Look(r, 7).backColor, 0xFFFFFFu) << r;
        EXPECT_EQ(Height(r), 2 * Unit()) << r;
    }
    // The tree's section nodes scroll to their titles.
    ScrollToSection(G(), QStringLiteral("Standard and Poor's"));
    EXPECT_EQ(G().TopRow(), 17);
    ScrollToSection(G(), QStringLiteral("Dow Jones Averages"));
    EXPECT_EQ(G().TopRow(), 2);

    const QStringList shown = Texts();
    ZoomMode = -1;
    FG_US();
    ASSERT_EQ(Zooms().size(), 1);
    EXPECT_EQ(Texts(*Zooms().first()->FG()), shown);
    EXPECT_EQ(Texts(), shown);
    EXPECT_EQ(CurrentView, QStringLiteral("US"));
}

TEST_F(USMarketTest, ParserFillsRowsInPageOrder)
{
    USMarketTable before{};
    before[5].MoreInfo = QStringLiteral("more");
    const USMarketTable table = ParseUSPage(FullPage(), before);
    for (int i = 0; i < USMarketRows; ++i) {
        const QString tag = QString::number(i);
        EXPECT_EQ(table[size_t(i)].Time, QStringLiteral("t") + tag);
        EXPECT_EQ(table[size_t(i)].LastTrade, QStringLiteral("l") + tag);
        EXPECT_EQ(table[size_t(i)].Change, QStringLiteral("c") + tag);
        EXPECT_EQ(table[size_t(i)].PctChange, QStringLiteral("p") + tag);
    }
    // The two "Composite" rows take the first one after the row before them.
    EXPECT_EQ(table[5].Time, QStringLiteral("t5"));
    EXPECT_EQ(table[8].Time, QStringLiteral("t8"));
    EXPECT_EQ(table[5].MoreInfo, QStringLiteral("more"));

    // Further tags inside a cell, blanks kept, only upper-case "<TD".
    const USMarketTable wrapped = ParseUSPage(
        QStringLiteral("30 Industrials<TD>a</TD><TD align=right> <b>9:30</b> </TD><TD>&amp;1</TD><td>no</td><TD>3</TD><TD>4</TD><TD>5</TD>"),
        {});
    EXPECT_EQ(wrapped[0].Time, QStringLiteral(" 9:30 "));
    EXPECT_EQ(wrapped[0].LastTrade, QStringLiteral("&1"));
    EXPECT_EQ(wrapped[0].Change, QStringLiteral("3"));

    // A missing label (or a row without its six cells) leaves that row and the running
    // position as they were: the next label is still found.
    QString page = FullPage();
    page.replace(QStringLiteral("<TD>20 Transportation</TD>"), QStringLiteral("<TD>Twenty</TD>"));
    const USMarketTable missing = ParseUSPage(page, before);
    EXPECT_EQ(missing[1].Time, QString());
    EXPECT_EQ(missing[2].Time, QStringLiteral("t2"));
    const USMarketTable cut = ParseUSPage(QStringLiteral("30 Industrials<TD>a</TD><TD>b</TD><TD>c"), before);
    EXPECT_EQ(cut[0], before[0]);

    // Values far past character 32,767 are read like near ones.
    const USMarketTable far = ParseUSPage(QString(40000, QLatin1Char(' ')) + FullPage(), {});
    EXPECT_EQ(far[36].PctChange, QStringLiteral("p36"));
}

TEST_F(USMarketTest, EntityAmpersandsShowAsAmpersandsOnTheSheet)
{
    Put(QStringLiteral("US.Sh"), QStringLiteral("30 Industrials<TD>a</TD><TD>N&amp;A</TD><TD>1&amp;2</TD>"
                                                "<TD>&amp;amp;</TD><TD>p</TD><TD>m</TD>"));
    Parse_US();
    FG_US();
    ASSERT_TRUE(Message().isNull());
    EXPECT_EQ(G().TextMatrix(3, 1), QStringLiteral("30 Industrials"));
    EXPECT_EQ(G().TextMatrix(3, 3), QStringLiteral("N&A"));
    EXPECT_EQ(G().TextMatrix(3, 4), QStringLiteral("1&2"));
    EXPECT_EQ(G().TextMatrix(3, 5), QStringLiteral("&amp;"));
}

TEST_F(USMarketTest, ParseReadsTheCachedPageAndWritesUSDat)
{
    // No page: US.dat stays as it was.
    USMarket[0].MoreInfo = QStringLiteral("old");
    SaveUSMarket();
    const QByteArray old = FileBytes(USMarketPath());
    Parse_US();
    EXPECT_EQ(FileBytes(USMarketPath()), old);

    Copy(QStringLiteral("US.html"), QStringLiteral("US.Sh"));
    Parse_US();
    EXPECT_EQ(USMarket[0].LastTrade, QStringLiteral("10,512.40"));
    EXPECT_EQ(USMarket[0].Time, QStringLiteral("4:00PM"));
    EXPECT_EQ(USMarket[0].MoreInfo, QStringLiteral("old"));
    EXPECT_EQ(USMarket[36].LastTrade, QStringLiteral("62.18"));
    EXPECT_EQ(USMarket[8].LastTrade, QStringLiteral("2,512.88"));
    EXPECT_EQ(FileBytes(USMarketPath()), EncodeUSMarket(USMarket));

    // CR and CR LF end lines; a lone LF stays in the text.
    EXPECT_EQ(JoinTextLines(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("abc\nd"));
    Put(QStringLiteral("US.Sh"), QStringLiteral("30 Indus\r\ntrials<TD></TD><TD>1\r2</TD><TD>3\n4</TD><TD></TD><TD></TD><TD></TD>"));
    Parse_US();
    EXPECT_EQ(USMarket[0].Time, QStringLiteral("12"));
    EXPECT_EQ(USMarket[0].LastTrade, QStringLiteral("3\n4"));
}

// A folder, or a named pipe no one writes to, where the page is kept is no page: it is not
// read nor waited on, and US.dat stays as it was.
TEST_F(USMarketTest, AFolderOrAPipeInThePagesPlaceIsNoPage)
{
    USMarket[0].MoreInfo = QStringLiteral("old");
    SaveUSMarket();
    const QByteArray old = FileBytes(USMarketPath());
    const QString page = CachePathOf(QStringLiteral("US.Sh"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(page).path()));
    for (const mode_t kind : kFolderAndPipe) {
        SCOPED_TRACE(KindWord(kind));
        ASSERT_TRUE(MakeKindAt(page, kind));
        {
            const DiskFault::PipeRescue rescue(page);
            Parse_US();
            EXPECT_FALSE(rescue.Rescued()) << "the read waited on the pipe";
        }
        EXPECT_EQ(FileBytes(USMarketPath()), old);
        EXPECT_EQ(KindAt(page), kind);
        if (kind == S_IFDIR)
            ASSERT_TRUE(QDir().rmdir(page));
        else
            ASSERT_TRUE(QFile::remove(page));
    }
}
