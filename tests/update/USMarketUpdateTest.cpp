// The U.S. market task: a page it keeps is parsed into US.dat; one too small to keep is not.
#include "USMarketTaskTest.h"

#include "platform/files/AppPath.h"
#include "sheets/market/USMarketParser.h"
#include "stocks/StockFiles.h"
#include "stocks/StockRecords.h"
#include "update/UpdateTasks.h"

#include <QFile>

namespace {

QByteArray MarketFixture(const char* name)
{
    QFile file(QStringLiteral(BRIX_FIXTURES "/market/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class USMarketUpdateTest : public USMarketTaskTest
{
};

} // namespace

TEST_F(USMarketUpdateTest, KeptPageEndsInUSDat)
{
    const QByteArray page = MarketFixture("US.html");
    ASSERT_GT(page.size(), 1000);
    server.Route("/m1?u", CannedReply{"200 OK", page, CannedReply::Whole});
    UpdateUS();
    std::array<MarketRowRecord, USMarketRows> stored{};
    DecodeUSMarket(FileBytes(USMarketPath()), stored);
    EXPECT_EQ(stored[0].LastTrade, QStringLiteral("10,512.40"));
    EXPECT_EQ(stored[36].Time, QStringLiteral("4:06PM"));
    EXPECT_EQ(stored[5].LastTrade, QStringLiteral("6,402.13"));

    // A reply too short to be the page is not stored: the page and US.dat stay as they were.
    const QByteArray before = FileBytes(USMarketPath());
    server.Route("/m1?u", CannedReply{"200 OK", QByteArray("30 Industrials<TD>1</TD>"), CannedReply::Whole});
    UpdateUS();
    EXPECT_EQ(FileBytes(Cached(QStringLiteral("US.Sh"))), page);
    EXPECT_EQ(FileBytes(USMarketPath()), before);
}
