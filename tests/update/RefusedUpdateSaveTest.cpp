// An update run on a disk that refuses the set and the portfolio: the run goes on over
// every stock and, once over, names every file it could not save in one box.
#include "DiskFault.h"
#include "TaskTestSupport.h"

#include "core/SharedState.h"
#include "platform/FileReplace.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "update/UpdateRun.h"

#include <QDir>

namespace {

using DiskFault::Kind;

class RefusedUpdateSave : public TaskTest, public ::testing::WithParamInterface<Kind>
{
};

TEST_P(RefusedUpdateSave, TheRunEndsWithOneBoxNamingEveryFileNotSaved)
{
    SetStocks({"ACME", "ACMF"});
    for (const char* symbol : {"ACME", "ACMF"}) {
        server.Route(QByteArray("/fq/quotecom/quote?symbols=") + symbol, CannedReply{"200 OK", Fixture("quote.html")});
        server.Route(QByteArray("/cgi-bin/ShowFreeCompRep?") + symbol, CannedReply{"200 OK", Fixture("rec.html")});
    }
    Portfolio[1].Symbol = QStringLiteral("ACME");
    Portfolio[2].Symbol = QStringLiteral("ACMF");
    for (int j = 3; j < PortfolioRows - 1; ++j) {  // holdings of other stocks: a portfolio file the disk refuses
        Portfolio[j].Symbol = QStringLiteral("HOLD%1").arg(j);
        Portfolio[j].Date = QStringLiteral("12/14/2026");
    }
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
    EXPECT_EQ(report.values[QStringLiteral("told")].toStringList(),
              QStringList{QStringLiteral("Files not saved: These files could not be saved:\r\n"
                                         "%1: %3\r\n%2: %3\r\n"
                                         "Each keeps what it held before: what this update brought to it is shown "
                                         "now, and gone when the program starts again.")
                              .arg(QDir::toNativeSeparators(StockSetPath(CurrentSet)),
                                   QDir::toNativeSeparators(PortfolioPath()), why)});
}

DISK_FAULT_INSTANTIATE(RefusedUpdateSave);

} // namespace
