// The summary page as a whole: the recommendation bar, the latest prices, the page order,
// the golden pages, and what is written and opened when writing succeeds or fails.
#include "SummaryTestHome.h"

#include "FakeOpener.h"
#include "OpenWatch.h"
#include "WaitFor.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

// Every flag is set to 1, so every section is included.
SummaryFlags AllFlags()
{
    SummaryFlags f;
    f.fill(1);
    return f;
}

// Positions are 1-based: OnlyFlag(3) sets index 2, the Latest Prices section the prices golden
// covers.
SummaryFlags OnlyFlag(int position)
{
    SummaryFlags f{};
    f[size_t(position - 1)] = 1;
    return f;
}

// Returns empty bytes when the file cannot be opened, so a missing page compares as empty.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One bar row: a left fill of `left` percent, the fixed 1% marker cell, then a right fill of
// `right` percent.
QString BarRow(int left, int right)
{
    return QStringLiteral("<TR><TD WIDTH=\"%1%\" BGCOLOR=\"#0000FF\" BACKGROUND=\"../../../bar.jpg\">&nbsp;</TD>"
                          "<TD WIDTH=\"1%\" BGCOLOR=\"#FF0000\" VALIGN=\"middle\" ALIGN=\"CENTER\" BACKGROUND=\"../../../gmb.jpg\">&nbsp;</TD>"
                          "<TD WIDTH=\"%2%\" BGCOLOR=\"#0000FF\" BACKGROUND=\"../../../bar.jpg\">&nbsp;</TD></TR>")
        .arg(left)
        .arg(right);
}

TEST_F(SummaryHome, RecommendationBarMarkerPlace)
{
    struct
    {
        float recommendation;
        int left;   // 0: no bar at all
        int right;
    } const cases[] = {{0.0f, 0, 0}, {1.0f, 104, 6}, {2.5f, 81, 29}, {3.0f, 59, 51}, {3.5f, 36, 74}, {5.0f, 13, 97}};
    for (const auto& c : cases) {
        Stocks[3].Recommendation = c.recommendation;
        Summery s;
        const QString bar = SummeryProbe::Section(s, QStringLiteral("Rec"));
        if (c.left == 0) {
            EXPECT_EQ(bar, QString()) << c.recommendation;
            continue;
        }
        EXPECT_TRUE(bar.startsWith(QStringLiteral("<P><CENTER><B><FONT SIZE=\"+1\" FACE=\"Times New Roman\" color=\"#009999\"><U>Analyst's Recommendation</U></FONT></B> \r\n")));
        EXPECT_TRUE(bar.endsWith(QStringLiteral("</tr></table><TABLE WIDTH=100% BORDER=0 CELLSPACING=2 CELLPADDING=0>\r\n")
                                 + BarRow(c.left, c.right) + QStringLiteral("</TABLE></CENTER></P><BR>")))
            << c.recommendation;
    }
}

// The found index points at a stock whose symbol differs from CurrentSymbol. TablePrice must
// ignore it and write the price rows with empty values.
TEST_F(SummaryHome, LatestPricesOfAStockNotInTheSetAreEmpty)
{
    Stocks[0].Symbol = QStringLiteral("OLD");
    Stocks[0].LastSale = QStringLiteral("99.99");
    FoundIndex = 0;
    CurrentSymbol = QStringLiteral("NEW");
    Summery s;
    const QString prices = s.TablePrice();
    EXPECT_FALSE(prices.contains(QLatin1String("99.99")));
    EXPECT_FALSE(prices.contains(QLatin1String("OLD")));
    EXPECT_TRUE(prices.contains(Summery::RowPrice(QStringLiteral("Last Sale:"), {}, QStringLiteral("Previous Close:"), {})));
}

class SummaryGolden : public SummaryHome
{
protected:
    // Copies every fixture cache file into the app's Cache/DataSheet, so the golden pages are
    // built from known inputs.
    void SetUp() override
    {
        SummaryHome::SetUp();
        const QDir cache(Fixture(QStringLiteral("cache")));
        for (const QString& f : cache.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(cache.filePath(f), AppFile(QStringLiteral("Cache/DataSheet/") + f)));
    }

    void ExpectGolden(const SummaryFlags& flags, const QString& golden)
    {
        ShellRecorder shell;
        Summery s;
        const YieldAfterOpenWatch watch(shell);
        s.GanarateHTML(flags);
        // The streamed text is the rule being checked: the summary yields only after its open
        // call.
        EXPECT_FALSE(watch.Seen()) << "the summary yields after its open";
        const QByteArray page = FileBytes(PagePath());
        // Setting BRIX_GOLDEN_OUT also copies each generated page there under the golden's name,
        // for refreshing fixtures. The comparison still runs.
        if (qEnvironmentVariableIsSet("BRIX_GOLDEN_OUT"))
            QFile::copy(PagePath(), qEnvironmentVariable("BRIX_GOLDEN_OUT") + QLatin1Char('/') + golden);
        // Both sides are read as Latin-1 and compared with SameText.
        EXPECT_TRUE(SameText(QString::fromLatin1(page), QString::fromLatin1(FileBytes(Fixture(golden)))));
        EXPECT_EQ(shell.Opened(), QStringList{PagePath()});
    }
};

TEST_F(SummaryGolden, AllParts)
{
    ExpectGolden(AllFlags(), QStringLiteral("all.htm"));
    // Generating all parts also leaves bar.jpg and gmb.jpg in the app folder, which the bar rows
    // reference by relative path.
    EXPECT_TRUE(QFileInfo::exists(AppFile(QStringLiteral("bar.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(AppFile(QStringLiteral("gmb.jpg"))));
}

TEST_F(SummaryGolden, LatestPricesOnly)
{
    ExpectGolden(OnlyFlag(3), QStringLiteral("prices.htm"));
}

// A flag of 2 does not include a part. With 2 everywhere and 1 only at position 1, the page holds
// Profile and a single table.
TEST_F(SummaryHome, OnlyValueOneIncludesAPart)
{
    SummaryFlags flags{};
    flags.fill(2);
    flags[0] = 1;
    Summery s;
    const QString page = s.PageText(flags);
    EXPECT_TRUE(page.contains(QLatin1String("<U>Profile:</U>")));
    EXPECT_FALSE(page.contains(QLatin1String("Latest Prices")));
    EXPECT_FALSE(page.contains(QLatin1String("Table WIDTH")));
    EXPECT_EQ(page.count(QLatin1String("<TABLE WIDTH=100%")), 1);
}

// Three stages, each showing one named box and opening nothing. A read-only page in a read-only
// folder gives Denied and keeps the old bytes. A folder at the page path gives NotAFile. A removed
// summary folder gives PathNotFound.
TEST_F(SummaryHome, FailedWriteKeepsThePreviousPageAndOpensNothing)
{
    ShellRecorder shell;
    // Each page not written is said, naming it and why.
    auto said = [](const MsgBoxScript& boxes, const QString& why) {
        return boxes.Calls().size() == 1 && boxes.Calls()[0].title == QStringLiteral("File not saved")
               && boxes.Calls()[0].prompt.startsWith(QStringLiteral("The file %1 could not be saved: %2.")
                                                         .arg(QDir::toNativeSeparators(PagePath()), why));
    };
    ASSERT_TRUE(WriteAnsiFileAtomic(PagePath(), QStringLiteral("old page")));
    QFile::setPermissions(PagePath(), QFile::ReadOwner | QFile::ReadUser);
    QFile::setPermissions(AppFile(QStringLiteral("Cache/Reports/Summary")),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    // Under the superuser the permission stage would write anyway, so it is skipped.
    const bool enforced = ::geteuid() != 0; // permissions do not stop the superuser
    Summery s;
    if (enforced) {
        MsgBoxScript boxes;
        s.GanarateHTML(AllFlags());
        EXPECT_EQ(FileBytes(PagePath()), QByteArray("old page"));
        EXPECT_TRUE(shell.Opened().isEmpty());
        EXPECT_TRUE(said(boxes, FileWriteErrorText(FileWriteError::Denied)));
    }
    // Write access is restored so the later stages reach their own errors rather than Denied.
    QFile::setPermissions(AppFile(QStringLiteral("Cache/Reports/Summary")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A folder where the page should be cannot be replaced by anyone, and is named as no file.
    QFile::remove(PagePath());
    ASSERT_TRUE(QDir().mkpath(PagePath() + QStringLiteral("/kept")));
    {
        MsgBoxScript boxes;
        s.GanarateHTML(AllFlags());
        EXPECT_TRUE(said(boxes, FileWriteErrorText(FileWriteError::NotAFile)));
    }
    EXPECT_TRUE(QFileInfo(PagePath() + QStringLiteral("/kept")).isDir());
    EXPECT_TRUE(shell.Opened().isEmpty());
    // Without the summary folder nothing is written or opened.
    ASSERT_TRUE(QDir(AppFile(QStringLiteral("Cache/Reports/Summary"))).removeRecursively());
    {
        MsgBoxScript boxes;
        s.GanarateHTML(AllFlags());
        EXPECT_TRUE(said(boxes, FileWriteErrorText(FileWriteError::PathNotFound)));
    }
    EXPECT_FALSE(QFileInfo::exists(PagePath()));
    EXPECT_TRUE(shell.Opened().isEmpty());
    // The busy cursor is released after every failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The summary page no program opens is told with where it was written; one that opens
// shows no box.
TEST_F(SummaryHome, APageNoProgramOpensIsToldWithWhereItIs)
{
    // The opener's exit status runs 3 then 0. A non-zero status shows one box saying where the
    // page was written; 0 shows none.
    for (const int status : {3, 0}) {
        SCOPED_TRACE(status);
        FakeOpener opener(status);
        MsgBoxScript boxes;
        Summery s;
        s.GanarateHTML(OnlyFlag(3));
        EXPECT_TRUE(QFileInfo::exists(PagePath()));
        // Waits until the opener has finished before its calls and the boxes are read.
        WAIT_TRUE(NoOpenerAtWork());
        EXPECT_EQ(opener.Calls(), QStringList{QStringLiteral("1:") + PagePath()});
        if (status == 0) {
            EXPECT_TRUE(boxes.Calls().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(
            QStringLiteral("The page was written to %1, but").arg(QDir::toNativeSeparators(PagePath()))));
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SummaryHome, UnsafeSymbolWritesAndOpensNothing)
{
    ShellRecorder shell;
    // Symbols with path separators, an empty symbol and a fourteen-character one each write
    // nothing into Summary or Reports and open nothing.
    for (const char* symbol : {"../../x", "A/B", "", "TOOLONGSYMBOL1"}) {
        Stocks[3].Symbol = QLatin1String(symbol);
        CurrentSymbol = QLatin1String(symbol);
        Summery s;
        s.GanarateHTML(AllFlags());
        EXPECT_TRUE(shell.Opened().isEmpty()) << symbol;
    }
    EXPECT_TRUE(QDir(AppFile(QStringLiteral("Cache/Reports/Summary"))).isEmpty());
    EXPECT_TRUE(QDir(AppFile(QStringLiteral("Cache/Reports"))).entryList(QDir::Files).isEmpty());
}

// Generates three times: first for the fixture's page, then for ABC, then for XYZ again with a new
// LastSale. PagePath()'s page is replaced, ABC's page stays, and each run opens once.
TEST_F(SummaryHome, SecondGenerateReplacesOnlyThatStocksPage)
{
    ShellRecorder shell;
    Summery s;
    s.GanarateHTML(OnlyFlag(3));
    Stocks[4].Symbol = QStringLiteral("ABC");
    CurrentSymbol = QStringLiteral("ABC");
    s.GanarateHTML(OnlyFlag(3));
    CurrentSymbol = QStringLiteral("XYZ");
    Stocks[3].LastSale = QStringLiteral("11.25");
    s.GanarateHTML(OnlyFlag(3));
    EXPECT_TRUE(FileBytes(PagePath()).contains("11.25"));
    EXPECT_TRUE(QFileInfo::exists(AppFile(QStringLiteral("Cache/Reports/Summary/ABC.htm"))));
    EXPECT_EQ(shell.Opened().size(), 3);
}

} // namespace
