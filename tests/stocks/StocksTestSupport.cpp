// Fixture helpers shared by the record-store tests.
#include "StocksTestSupport.h"

#include "core/FileNotRead.h"
#include "platform/files/AppPath.h"
#include "stocks/DamagedFile.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <memory>

// A fatal failure in the directory check ends SetUp, and gtest then skips the test body. The old
// BRIX_HOME is saved first so that TearDown can put it back.
void StocksTest::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    m_savedHome = qgetenv("BRIX_HOME");
    qputenv("BRIX_HOME", m_home.path().toLocal8Bit());
    // In both SetUp and TearDown, the path reset comes after BRIX_HOME changes.
    ResetAppPath();
    ResetStockTables();
    ResetDamagedFiles();
    ResetFilesNotRead();
}

void StocksTest::TearDown()
{
    ResetDamagedFiles();
    ResetFilesNotRead();
    ResetStockTables();
    // qgetenv returns an empty array both for an unset variable and for an empty one, so either
    // case ends with the variable unset.
    if (m_savedHome.isEmpty())
        qunsetenv("BRIX_HOME");
    else
        qputenv("BRIX_HOME", m_savedHome);
    ResetAppPath();
}

// A file that cannot be opened gives an empty array, so a missing file compares equal to an empty
// file.
QByteArray StocksTest::FileBytes(const QString &name) const
{
    QFile f(FilePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncate replaces any earlier contents. The ASSERTs return from this void helper on failure and
// abort the calling test.
void StocksTest::WriteBytes(const QString &name, const QByteArray &bytes) const
{
    QFile f(FilePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Name is the symbol plus " Corp" (for example "IBM Corp"). Every other field takes the fixed
// value shown, so the last sale is always "12.50".
StockRecord QuotedStock(const QString &symbol)
{
    StockRecord s;
    s.Symbol = symbol;
    s.Name = symbol + QStringLiteral(" Corp");
    s.LastSale = QStringLiteral("12.50");
    s.PChange = QStringLiteral("+1.2%");
    s.DChange = QStringLiteral("+0.15");
    s.TodayHigh = QStringLiteral("12.75");
    s.TodayLow = QStringLiteral("12.10");
    s.Volume = QStringLiteral("1,200");
    s.Ask = QStringLiteral("12.55");
    s.Bid = QStringLiteral("12.45");
    s.LTS = QStringLiteral("100");
    s.PE = QStringLiteral("15.3");
    s.DPS = QStringLiteral("0.40");
    s.Opens = QStringLiteral("12.20");
    s.PreClose = QStringLiteral("12.35");
    s.High52 = QStringLiteral("20.00");
    s.Low52 = QStringLiteral("9.00");
    s.EPS = QStringLiteral("0.82");
    s.Exchange = QStringLiteral("NYSE");
    s.Industry = QStringLiteral("Tools");
    s.LastUpdate = QStringLiteral("4:00PM");
    s.Recommendation = 2.5f;
    s.LowAlert = 10.0f;
    s.HighAlert = 15.0f;
    return s;
}

// The timer has no parent. It polls every 10 ms from the running event loop, which is the dialog's
// own exec() loop once the modal is open. It deletes itself with deleteLater after finding a modal
// QDialog or giving up.
void OnNextModal(std::function<void(QDialog *)> act)
{
    auto *timer = new QTimer;
    // Held in a shared_ptr because the lambda is captured by value; every timeout must update the
    // same count.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The count gives up after 3000 ticks of 10 ms, about 30 seconds. In that case act is
        // never called.
        if (!dialog && ++*tries < 3000)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            act(dialog);
    });
    timer->start(10);
}
