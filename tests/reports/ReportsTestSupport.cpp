/*
 * Gives each report test a fresh temporary home, set as the app path, with its cache folders made
 * and the stock tables and shared state reset. It also fixes the report clock, points every host
 * at one local address and records opens in a ShellRecorder. TearDown undoes each of these steps.
 * The helpers copy source sheets into the DataSheet cache, fill stock rows and compare output with
 * golden pages; setting BRIX_UPDATE_GOLDEN to 1 rewrites the goldens instead of comparing.
 */
#include "ReportsTestSupport.h"

#include "core/SharedState.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "reports/ReportPage.h"

#include <QFile>

void ReportsTest::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    SetAppPath(m_home.path());
    ASSERT_TRUE(CreateCacheFolders());
    ResetStockTables();
    ResetSharedState();
    // A fixed clock keeps the foot's "Last updated" line the same as in the golden pages.
    SetReportClock([] { return QDateTime(QDate(2026, 12, 14), QTime(13, 5, 9)); });
    // Every host on one fixed address, so that links in the golden files stay put.
    qputenv("BRIX_SITES", "127.0.0.1:8080");
    // The override is loaded again after the variable changes, so the new value takes effect.
    ReloadHostOverride();
    m_shell = std::make_unique<ShellRecorder>();
}

void ReportsTest::TearDown()
{
    // The recorder goes first, before the app path it saw is reset.
    m_shell.reset();
    qunsetenv("BRIX_SITES");
    ReloadHostOverride();
    SetReportClock({});
    ResetStockTables();
    ResetSharedState();
    ResetAppPath();
}

void ReportsTest::UseSource(const QString &name) const
{
    const QString target = m_home.filePath(QStringLiteral("Cache/DataSheet/") + name);
    // QFile::copy does not replace an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("source/") + name), target));
}

QByteArray ReportsTest::FileBytes(const QString &path) const
{
    return ReadFileBytes(path).value_or(QByteArray());
}

void ReportsTest::SelectStock(const QString &symbol, const QString &name)
{
    Stocks[0].Symbol = symbol;
    Stocks[0].Name = name;
    // Only row 0 counts, so rows left over from an earlier fill stay hidden.
    StockCount = 1;
    CurrentSymbol = symbol;
}

QString FixturePath(const QString &relative)
{
    return QStringLiteral(BRIX_FIXTURES "/reports/") + relative;
}

void ExpectGolden(const QByteArray &actual, const QString &golden)
{
    const QString path = FixturePath(golden);
    if (qEnvironmentVariableIntValue("BRIX_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(WriteFileAtomic(path, actual)) << path.toStdString();
        return;
    }
    // A missing golden is compared against marker text, so empty output fails instead of matching.
    const QByteArray expected = ReadFileBytes(path).value_or(QByteArray("<missing golden>"));
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << "golden: " << golden.toStdString();
}

void FillTwoStocks()
{
    StockRecord &a = Stocks[0];
    a.Symbol = QStringLiteral("T");
    a.Name = QStringLiteral("AT&T, Inc.");
    a.LastSale = QStringLiteral("27 3/8");
    a.DChange = QStringLiteral("+0.25");
    a.PChange = QStringLiteral("+0.92%");
    a.Volume = QStringLiteral("1,200,000");
    a.TodayHigh = QStringLiteral("27.50");
    a.TodayLow = QStringLiteral("26.90");
    a.Bid = QStringLiteral("27.30");
    a.Ask = QStringLiteral("27.40");
    a.LTS = QStringLiteral("500");
    a.Opens = QStringLiteral("27.00");
    a.PreClose = QStringLiteral("27.125");
    a.High52 = QStringLiteral("35.00");
    a.Low52 = QStringLiteral("18.00");
    a.EPS = QStringLiteral("1.20");
    a.PE = QStringLiteral("22.8");
    a.DPS = QStringLiteral("0.76");
    a.Exchange = QStringLiteral("NYSE");
    // The ampersand and angle brackets here, and the quotes in the second name, test escaping. The
    // second row's empty Volume tests an empty field.
    a.Industry = QStringLiteral("Telecom & <Wireless>");
    a.LastUpdate = QStringLiteral("Feb 14 4:01PM");

    StockRecord &b = Stocks[1];
    b.Symbol = QStringLiteral("IBM");
    b.Name = QStringLiteral("Intl \"Big\" Machines");
    b.LastSale = QStringLiteral("80.10");
    b.DChange = QStringLiteral("-1.05");
    b.PChange = QStringLiteral("-1.29%");
    b.Volume = QString();
    b.TodayHigh = QStringLiteral("81.00");
    b.TodayLow = QStringLiteral("79.95");
    b.LastUpdate = QStringLiteral("Dec 31 4:00PM");
    b.Exchange = QStringLiteral("NYSE");
    StockCount = 2;
}
