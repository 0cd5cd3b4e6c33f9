// Set-up shared by the download-task tests.
#include "TaskTestSupport.h"

#include <QFile>

#include "core/SharedState.h"
#include "platform/files/AppPath.h"
#include "platform/Hosts.h"
#include "stocks/StockRecords.h"
#include "update/DownloadPage.h"
#include "update/DownloadState.h"

// The base set-up must run first. Every site then goes to this fixture's server, where any path
// without its own Route gets 200 OK and 3000 'p' bytes.
void TaskTest::SetUp()
{
    UpdateTest::SetUp();
    PointSitesAt(server.Port());
    server.SetDefault(CannedReply{"200 OK", QByteArray(3000, 'p'), CannedReply::Whole});
    AttachTransferControls(host.get());
    Downloads().FetchObject = &host->inet;
    host->inet.RequestTimeout = 10;
    host->TasksLeft = 5;
    host->StopFlag = 0;
}

void TaskTest::PointSitesAt(quint16 port)
{
    // ReloadHostOverride has to follow the environment change for the new port to take effect.
    qputenv("BRIX_SITES", QByteArray("127.0.0.1:") + QByteArray::number(port));
    ReloadHostOverride();
}

void TaskTest::SetStocks(const QStringList& symbols)
{
    for (int row = 0; row < symbols.size(); ++row) {
        Stocks[row].Symbol = symbols[row];
        Stocks[row].Name = QStringLiteral("Old ") + symbols[row];
    }
    // Only StockCount bounds the set; rows past it keep whatever they held.
    StockCount = int(symbols.size());
}

QString TaskTest::Cached(const QString& name) const
{
    return JoinPath(AppPath(), QStringLiteral("Cache/DataSheet/") + name);
}

QByteArray TaskTest::Fixture(const QString& name)
{
    // A missing fixture yields an empty array, so callers check its size.
    QFile file(QStringLiteral(BRIX_FIXTURES "/update/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
