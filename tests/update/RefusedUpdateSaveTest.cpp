// An update run on a disk that refuses the set and the portfolio: the run goes on over
// every stock and, once over, names in one box every file whose last save failed, and the
// pages it fetched that the disk did not store, each with why, and says what the update
// brought is shown only of what is shown from memory (the set; not the portfolio nor the
// U.S. market table, whose sheets read their files again); the user's own saves during the
// run are said in their own boxes only.
#include "DiskFault.h"
#include "TaskTestSupport.h"
#include "USMarketTaskTest.h"

#include "core/FileNotSaved.h"
#include "core/SharedState.h"
#include "platform/files/FileReplace.h"
#include "sheets/market/USMarketParser.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "stocks/ui/TransactionCommands.h"
#include "update/DownloadState.h"
#include "update/UpdateRun.h"
#include "update/UpdateTasks.h"
#include "update/UpdateTaskTable.h"

#include <QDir>
#include <QFile>

namespace {

using DiskFault::Kind;

class RefusedUpdateSave : public TaskTest, public ::testing::WithParamInterface<Kind>
{
protected:
    // Every box of the run as "title: prompt".
    QStringList Told() const
    {
        QStringList told;
        for (const MsgBoxScript::Call& call : boxes->Calls())
            told << call.title + QStringLiteral(": ") + call.prompt;
        return told;
    }
    QString Why() const
    {
        return FileWriteErrorText(GetParam() == Kind::FullDisk ? FileWriteError::DiskFull : FileWriteError::TooLarge);
    }
    // A set of two stocks whose price and rating pages the server has.
    void ServeTwoStocks()
    {
        SetStocks({"ACME", "ACMF"});
        for (const char* symbol : {"ACME", "ACMF"}) {
            server.Route(QByteArray("/fq/quotecom/quote?symbols=") + symbol, CannedReply{"200 OK", Fixture("quote.html")});
            server.Route(QByteArray("/cgi-bin/ShowFreeCompRep?") + symbol, CannedReply{"200 OK", Fixture("rec.html")});
        }
    }
    // Holdings of stocks the run does not fetch: a portfolio file past the disk's room.
    static void HoldOthers()
    {
        for (int j = 3; j < PortfolioRows - 1; ++j) {
            Portfolio[j].Symbol = QStringLiteral("HOLD%1").arg(j);
            Portfolio[j].Date = QStringLiteral("12/14/2026");
        }
    }
    // A quote page padded far past the disk's room (a tmpfs counts whole 4 KiB pages): it
    // comes whole and good, and is not stored.
    static QByteArray LargeQuotePage()
    {
        return Fixture(QStringLiteral("quote.html")) + "<!-- " + QByteArray(20000, 'x') + " -->\r\n";
    }
};

TEST_P(RefusedUpdateSave, TheRunEndsWithOneBoxNamingEveryFileNotSaved)
{
    ServeTwoStocks();
    Portfolio[1].Symbol = QStringLiteral("ACME");
    Portfolio[2].Symbol = QStringLiteral("ACMF");
    HoldOthers();
    ASSERT_TRUE(SaveStocks());
    ASSERT_TRUE(SavePortfolio());
    const QByteArray set = FileBytes(StockSetPath(CurrentSet)), portfolio = FileBytes(PortfolioPath());
    ASSERT_GT(set.size(), 4096);
    ASSERT_GT(portfolio.size(), 4096);
    TickOnly({0, 1});  // the recommendations, then the prices

    DISK_FAULT_RUN(report, GetParam(), dir.path(), 4096, [&] {
        RunUpdate();
        QVariantMap out;
        QStringList told;
        for (const MsgBoxScript::Call& call : boxes->Calls())
            told << call.title + QStringLiteral(": ") + call.prompt;
        out[QStringLiteral("told")] = told;
        out[QStringLiteral("asked")] = server.RequestedPaths().size();
        out[QStringLiteral("shown price")] = Stocks[1].LastSale;
        out[QStringLiteral("set kept")] = FileBytes(StockSetPath(CurrentSet)) == set;
        out[QStringLiteral("portfolio kept")] = FileBytes(PortfolioPath()) == portfolio;
        out[QStringLiteral("idle")] = host->Idle();
        return out;
    });
    EXPECT_EQ(report.values[QStringLiteral("asked")].toInt(), 4) << "the run went on over every stock";
    EXPECT_EQ(report.values[QStringLiteral("shown price")].toString(), QStringLiteral("12 3/8"));
    EXPECT_TRUE(report.values[QStringLiteral("set kept")].toBool());
    EXPECT_TRUE(report.values[QStringLiteral("portfolio kept")].toBool());
    EXPECT_TRUE(report.values[QStringLiteral("idle")].toBool());
    const QString why = FileWriteErrorText(GetParam() == Kind::FullDisk ? FileWriteError::DiskFull
                                                                         : FileWriteError::TooLarge);
    // The set is shown from memory; the portfolio's sheets read its old file again.
    EXPECT_EQ(report.values[QStringLiteral("told")].toStringList(),
              QStringList{QStringLiteral("Files not saved: These files could not be saved:\r\n"
                                         "%1: %3\r\n"
                                         "It keeps what it held before: what this update brought to it is shown "
                                         "now, and gone when the program starts again.\r\n"
                                         "%2: %3\r\n"
                                         "It keeps what it held before.")
                              .arg(QDir::toNativeSeparators(StockSetPath(CurrentSet)),
                                   QDir::toNativeSeparators(PortfolioPath()), why)});
}

// The run's refused set is shown until the user's own refused save of it reads the set
// again from its file: the run's box then no longer says the update's prices are shown.
TEST_P(RefusedUpdateSave, ASetReadAgainFromItsFileIsNoLongerSaidShown)
{
    ServeTwoStocks();
    ASSERT_TRUE(SaveStocks());
    ASSERT_GT(FileBytes(StockSetPath(CurrentSet)).size(), 4096);
    TickOnly({0});  // the recommendations

    DISK_FAULT_RUN(report, GetParam(), dir.path(), 4096, [&] {
        float shownByTheRun = 0;
        RunTaskHook = [&](const UpdateTaskRow& row) {
            row.Run(row);
            shownByTheRun = Stocks[1].Recommendation;
            StoreStocks(QStringLiteral("The stock stays in the set."));  // as a deletion of a stock saves it
        };
        RunUpdate();
        RunTaskHook = nullptr;
        QVariantMap out;
        out[QStringLiteral("told")] = Told();
        out[QStringLiteral("shown by the run")] = double(shownByTheRun);
        out[QStringLiteral("shown at the end")] = double(Stocks[1].Recommendation);
        return out;
    });
    EXPECT_NE(report.values[QStringLiteral("shown by the run")].toDouble(), 0.0);
    EXPECT_EQ(report.values[QStringLiteral("shown at the end")].toDouble(), 0.0) << "the set was read again";
    const QString set = QDir::toNativeSeparators(StockSetPath(CurrentSet));
    EXPECT_EQ(report.values[QStringLiteral("told")].toStringList(),
              (QStringList{QStringLiteral("File not saved: The file %1 could not be saved: %2.\r\nThe stock stays in "
                                          "the set.")
                               .arg(set, Why()),
                           QStringLiteral("Files not saved: The file %1 could not be saved: %2.\r\nIt keeps what it "
                                          "held before.")
                               .arg(set, Why())}));
}

// A page that came whole and good but that the disk refused is no page "that could not be
// fetched": the status line and the run's box say it as not stored, with the cause, as the
// error log on that disk may hold nothing. The old page stays.
TEST_P(RefusedUpdateSave, APageTheDiskRefusedIsSaidAsNotStoredWithItsCause)
{
    SetStocks({"MSFT"});
    // Far past the disk's room (a tmpfs counts whole 4 KiB pages).
    server.SetDefault(CannedReply{"200 OK", QByteArray(20000, 'p'), CannedReply::Whole});
    const struct
    {
        const char* what;
        int box;           // balance sheet over HTTP, split history over the raw socket
        const char* page;
    } cases[] = {
        {"HTTP", 3, "MSFT_ABS.Sh"},
        {"raw socket", 9, "MSFT_sp.Sh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TickOnly({c.box});
        const QString page = Cached(QString::fromLatin1(c.page));
        const QByteArray previous(1500, 'o');
        WriteBytes(page, previous);
        DISK_FAULT_RUN(report, GetParam(), dir.path(), 1024, [&] {
            RunUpdate();
            QVariantMap out;
            out[QStringLiteral("told")] = Told();
            out[QStringLiteral("status")] = host->panel.value(6);
            out[QStringLiteral("failed")] = Downloads().FailedPages;
            out[QStringLiteral("kept")] = FileBytes(page) == previous;
            return out;
        });
        EXPECT_EQ(report.values[QStringLiteral("told")].toStringList(),
                  QStringList{QStringLiteral("Pages not stored: 1 page was fetched but could not be stored: %1.")
                                  .arg(Why())});
        EXPECT_EQ(report.values[QStringLiteral("status")].toString(), QStringLiteral("1 page could not be stored"));
        EXPECT_EQ(report.values[QStringLiteral("failed")].toInt(), 0);
        EXPECT_TRUE(report.values[QStringLiteral("kept")].toBool());
    }
}

// A run on a disk with no room for its pages nor its set, while the user deletes a
// transaction: the deletion is said in its own box only; the run's box names the set with
// what is true of it (the run brought it nothing, as no page was stored) and the pages.
TEST_P(RefusedUpdateSave, TheRunNamesOnlyItsOwnRefusalsAndOnlyWhatIsTrueOfThem)
{
    SetStocks({"ACME", "ACMF"});
    for (const char* symbol : {"ACME", "ACMF"})
        server.Route(QByteArray("/fq/quotecom/quote?symbols=") + symbol, CannedReply{"200 OK", LargeQuotePage()});
    for (int j = 1; j < 3; ++j)
        Portfolio[j] = {QStringLiteral("IBM"), QStringLiteral("01/02/2003"), 12.5f, qint16(j), 9.95f,
                        QStringLiteral("13.25"), QStringLiteral("Buy"), 75.0, qint16(j)};
    HoldOthers();
    ASSERT_TRUE(SaveStocks());
    ASSERT_TRUE(SavePortfolio());
    ASSERT_GT(FileBytes(StockSetPath(CurrentSet)).size(), 4096);
    ASSERT_GT(FileBytes(PortfolioPath()).size(), 4096);
    ASSERT_GT(LargeQuotePage().size(), 4096);
    TickOnly({1});  // the prices

    DISK_FAULT_RUN(report, GetParam(), dir.path(), 4096, [&] {
        bool userActed = false;
        RunTaskHook = [&](const UpdateTaskRow& row) {
            if (!userActed) {
                userActed = true;
                DeleteTransaction(2);  // the user's own change, made while the run yields
            }
            row.Run(row);
        };
        RunUpdate();
        RunTaskHook = nullptr;
        QVariantMap out;
        out[QStringLiteral("told")] = Told();
        out[QStringLiteral("status")] = host->panel.value(6);
        return out;
    });
    EXPECT_EQ(report.values[QStringLiteral("told")].toStringList(),
              (QStringList{QStringLiteral("File not saved: The file %1 could not be saved: %2.\r\nThe portfolio keeps "
                                          "the transactions it had.")
                               .arg(QDir::toNativeSeparators(PortfolioPath()), Why()),
                           QStringLiteral("Files not saved: The file %1 could not be saved: %2.\r\nIt keeps what it "
                                          "held before.\r\n2 pages were fetched but could not be stored: %2.")
                               .arg(QDir::toNativeSeparators(StockSetPath(CurrentSet)), Why())}));
    EXPECT_EQ(report.values[QStringLiteral("status")].toString(), QStringLiteral("2 pages could not be stored"));
}

// The disk frees during the run: the set refused by the recommendations is saved by the
// prices after them, so the run's end names nothing.
TEST_P(RefusedUpdateSave, AFileSavedLaterInTheRunIsNotNamed)
{
    ServeTwoStocks();
    Portfolio[1].Symbol = QStringLiteral("ACME");
    HoldOthers();
    ASSERT_TRUE(SaveStocks());
    ASSERT_TRUE(SavePortfolio());
    ASSERT_GT(FileBytes(StockSetPath(CurrentSet)).size(), 4096);
    TickOnly({0, 1});  // the recommendations, then the prices

    const QByteArray set = FileBytes(StockSetPath(CurrentSet));
    DISK_FAULT_RUN(report, GetParam(), dir.path(), 4096, [&] {
        bool refusedFirst = false;
        RunTaskHook = [&](const UpdateTaskRow& row) {
            row.Run(row);
            if (row.Box == 0) {
                refusedFirst = FileBytes(StockSetPath(CurrentSet)) == set && Stocks[1].Recommendation != 0;
                DiskFault::Lift();
            }
        };
        RunUpdate();
        RunTaskHook = nullptr;
        std::array<StockRecord, StockRows> disk{};
        DecodeStocks(FileBytes(StockSetPath(CurrentSet)), disk);
        QVariantMap out;
        out[QStringLiteral("told")] = Told();
        out[QStringLiteral("refused first")] = refusedFirst;
        out[QStringLiteral("price on disk")] = disk[1].LastSale;
        out[QStringLiteral("recommendation on disk")] = double(disk[1].Recommendation);
        out[QStringLiteral("recommendation shown")] = double(Stocks[1].Recommendation);
        return out;
    });
    EXPECT_TRUE(report.values[QStringLiteral("refused first")].toBool()) << "the recommendations' save was refused";
    EXPECT_EQ(report.values[QStringLiteral("told")].toStringList(), QStringList{});
    EXPECT_EQ(report.values[QStringLiteral("price on disk")].toString(), QStringLiteral("12 3/8"));
    EXPECT_NE(report.values[QStringLiteral("recommendation shown")].toDouble(), 0.0);
    EXPECT_EQ(report.values[QStringLiteral("recommendation on disk")].toDouble(),
              report.values[QStringLiteral("recommendation shown")].toDouble());
}

DISK_FAULT_INSTANTIATE(RefusedUpdateSave);

class RefusedMarketTableSave : public USMarketTaskTest
{
};

// The U.S. market table the run parsed cannot be saved (a folder stands in its file's place):
// its sheet reads the file again before it shows it, so the run's box does not say that what
// the update brought is shown.
TEST_F(RefusedMarketTableSave, TheBoxDoesNotSayTheTableIsShown)
{
    QFile page(QStringLiteral(BRIX_FIXTURES "/market/US.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    server.Route("/m1?u", CannedReply{"200 OK", page.readAll(), CannedReply::Whole});
    ASSERT_TRUE(QDir().mkpath(USMarketPath()));
    TickOnly({50});  // the U.S. market

    RunUpdate();

    EXPECT_FALSE(USMarket[0].LastTrade.isEmpty()) << "the page was parsed";
    QStringList told;
    for (const MsgBoxScript::Call& call : boxes->Calls())
        told << call.title + QStringLiteral(": ") + call.prompt;
    EXPECT_EQ(told, QStringList{QStringLiteral("Files not saved: %1\r\nIt was not there before, and is not there now.")
                                    .arg(FileNotSavedSentence(USMarketPath(), FileWriteError::NotAFile))});
}

} // namespace
