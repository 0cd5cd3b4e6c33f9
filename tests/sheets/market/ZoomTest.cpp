// Every builder drawn into a new Zoom window: the main grid keeps its sheet. Long pages.
#include "MarketTestHost.h"

#include "core/SharedState.h"
#include "sheets/market/MarketSheets.h"
#include "stocks/StockRecords.h"

#include <QHash>
#include <QRegularExpression>

namespace {

struct Build
{
    const char* fixture;
    const char* file;
    std::function<void()> run;
    const char* kind;
};

QList<Build> Builders()
{
    return {
        {nullptr, nullptr, [] { FG_Current(); }, "Current"},
        {"UpDown.html", "UpDown.Sh", [] { FG_Upgrade(); }, "Upgrade"},
        {"UpDown.html", "UpDown.Sh", [] { FG_Downgrade(); }, "Downgrade"},
        {"UpDown.html", "UpDown.Sh", [] { FG_Coverage(); }, "Coverage"},
        {"25_surp.html", "25_surp.Sh", [] { FG_SUP(); }, "SUP"},
        {"mwwinners.html", "mwwinners.Sh", [] { FG_WINLOS(QStringLiteral("mwwinners.Sh")); }, "WINLOS"},
        {"brMAS_Q.html", "brMAS_Q.Sh", [] { FG_BR(QStringLiteral("brMAS_Q.Sh")); }, "BR"},
        {"OptSum.html", "OptSum.Sh", [] { FG_OptSum(1); }, "OptSum"},
        {"F_Growth.html", "F_Growth.Sh", [] { FG_Funds(QStringLiteral("F_Growth")); }, "F_Growth"},
        {"FMS_Week.html", "FMS_Week.Sh", [] { FG_FMS(1); }, "FMS1"},
        {"IPO_Prc.html", "IPO_Prc.sh", [] { FG_IPO_Price(); }, "IPO_Price"},
        {"IPO_L3.html", "IPO_L3.sh", [] { FG_IPO_Loss(); }, "IPO_Loss"},
        {"IPO_Reg.html", "IPO_Reg.sh", [] { FG_IPO_Reg(); }, "IPO_Reg"},
        {"IPO_wp.html", "IPO_wp.sh", [] { FG_IPO_With(); }, "IPO_With"},
        {"IPO_lts.html", "IPO_lts.sh", [] { FG_IPO_Last(); }, "IPO_Last"},
        {"IPO_News.html", "IPO_News.sh", [] { FG_IPO_News(); }, "IPO_News"},
        {"Market.html", "Market.Sh", [] { FG_WMarket(); }, "WM"},
        {nullptr, nullptr, [] { FG_US(); }, "US"},
    };
}

} // namespace

using MarketZoomTest = MarketTest;

TEST_F(MarketZoomTest, EachBuilderZoomedLeavesTheMainGridAlone)
{
    Stocks[0].LastSale = QStringLiteral("12.00");
    for (const Build& b : Builders()) {
        SCOPED_TRACE(b.kind);
        if (b.fixture)
            Copy(QLatin1String(b.fixture), QLatin1String(b.file));
        b.run();
        const QStringList shown = Texts();
        ASSERT_TRUE(Message().isNull());

        ZoomMode = -1;
        b.run();
        EXPECT_EQ(ZoomMode, 0);
        EXPECT_EQ(Texts(), shown);
        ASSERT_EQ(Zooms().size(), 1);
        frmZoom* z = Zooms().first();
        EXPECT_TRUE(z->isVisible());
        EXPECT_EQ(z->Kind(), QLatin1String(b.kind));
        EXPECT_EQ(Texts(*z->FG()), shown);
        delete z;

        // A failed zoomed build: message in the main grid, no window, no zoom request left.
        if (b.fixture) {
            QFile::remove(CachePathOf(QLatin1String(b.file)));
            ZoomMode = -1;
            b.run();
            EXPECT_EQ(ZoomMode, 0);
            EXPECT_TRUE(Zooms().isEmpty());
            EXPECT_EQ(G().Rows(), 1);
        }
    }
}

TEST_F(MarketZoomTest, RowsPastTheGridShowTheSheetsOtherFailureMessage)
{
    // What a sheet shows for a failure other than a missing page: the blank cell, or
    // nothing (nullopt), and then the rows written so far stay.
    const QHash<QString, std::optional<QString>> other = {
        {"Upgrade", QString()}, {"Downgrade", QString()}, {"Coverage", QString()}, {"WINLOS", QString()},
        {"WM", QString()},      {"SUP", std::nullopt},    {"IPO_Price", std::nullopt},
        {"IPO_Loss", std::nullopt}, {"IPO_Reg", std::nullopt},
    };
    const QRegularExpression rowEnd(QStringLiteral("</tr>"), QRegularExpression::CaseInsensitiveOption);
    const QString extra = QStringLiteral("<td>wide</td>").repeated(20) + QStringLiteral("</tr>");
    for (const Build& b : Builders()) {
        if (!b.fixture || !other.contains(QLatin1String(b.kind)))
            continue;
        SCOPED_TRACE(b.kind);
        const std::optional<QString> expected = other.value(QLatin1String(b.kind));
        Copy(QLatin1String(b.fixture), QLatin1String(b.file));
        b.run();
        const QStringList whole = Texts();
        Put(QLatin1String(b.file), FixtureText(QLatin1String(b.fixture)).replace(rowEnd, extra));
        b.run();
        EXPECT_EQ(Shown(), expected);
        if (!expected) {
            EXPECT_NE(Texts(), whole); // the build did stop early, on a sheet
        }
        EXPECT_EQ(CurrentView, QLatin1String(b.kind));
        EXPECT_TRUE(G().Redraw());

        // Zoomed: the message goes to the main grid and no window opens; with no message
        // the main grid keeps the sheet it showed.
        Copy(QLatin1String(b.fixture), QLatin1String(b.file));
        b.run();
        Put(QLatin1String(b.file), FixtureText(QLatin1String(b.fixture)).replace(rowEnd, extra));
        ZoomMode = -1;
        b.run();
        EXPECT_EQ(ZoomMode, 0);
        EXPECT_TRUE(Zooms().isEmpty());
        if (expected) {
            EXPECT_EQ(Shown(), expected);
        } else {
            EXPECT_EQ(Texts(), whole);
        }
    }
}

TEST_F(MarketZoomTest, PagesLongerThan32767CharactersAreCutLikeShortOnes)
{
    const QString filler = QStringLiteral("<!-- ") + QString(40000, QLatin1Char('x')) + QStringLiteral(" -->");
    for (const Build& b : Builders()) {
        if (!b.fixture)
            continue;
        SCOPED_TRACE(b.kind);
        const QString page = FixtureText(QLatin1String(b.fixture));
        Copy(QLatin1String(b.fixture), QLatin1String(b.file));
        b.run();
        const QStringList shortPage = Texts();
        // The filler goes after the opening tag, so it precedes every marker and the outer cut.
        const qsizetype at = page.indexOf(QLatin1Char('>')) + 1;
        Put(QLatin1String(b.file), page.left(at) + filler + page.mid(at));
        b.run();
        EXPECT_EQ(Texts(), shortPage);
    }
    // A calendar whose footer "About" lies far beyond the table still shows the table.
    Put(QStringLiteral("FMS_Today.Sh"), FixtureText(QStringLiteral("FMS_Today.html")) + filler + QStringLiteral("About"));
    FG_FMS(0);
    EXPECT_TRUE(Message().isNull());
}
