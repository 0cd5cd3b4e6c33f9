// What a user's change leaves when the disk takes only part of the file it writes (a file
// size limit, a full tmpfs): the box says it with the cause the disk gave, the file keeps
// every byte, and the program goes on with what the file holds.
#include "DiskFault.h"
#include "StocksTestSupport.h"

#include "core/mdlRegistry.h"
#include "core/SharedState.h"
#include "platform/files/AnsiText.h"
#include "platform/files/Registry.h"
#include "platform/MsgBox.h"
#include "stocks/SetNames.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/ui/Properties.h"
#include "stocks/ui/StkSet.h"
#include "stocks/ui/StockMenu.h"
#include "stocks/ui/TransactionCommands.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {

using DiskFault::Kind;

QStringList Items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList Titles(const MsgBoxScript &boxes)
{
    QStringList out;
    for (const MsgBoxScript::Call &call : boxes.Calls())
        out << call.title;
    return out;
}

class RefusedSave : public StocksTest, public ::testing::WithParamInterface<Kind>
{
protected:
    void SetUp() override
    {
        StocksTest::SetUp();
        ResetSharedState();
        ResetStocksHooks();
        RegistryStore::Instance().Open(FilePath(QStringLiteral("settings.reg")));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(GroupsKey));
        CreateNewKey(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey));
        // A settings file past the room the disk leaves, as a used one is.
        SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("Notes"),
                    QString(6000, QLatin1Char('n')));
        ASSERT_TRUE(RenameSet(0, QStringLiteral("Tech")));
        for (const char *symbol : {"IBM", "T2", "AAA"})
            Stocks[size_t(StockCount++)] = QuotedStock(QString::fromLatin1(symbol));
        Stocks[0].LowAlert = 10;
        ASSERT_TRUE(SaveStocks());
        for (int i = 1; i < PortfolioRows - 1; ++i)
            Portfolio[size_t(i)] = {QStringLiteral("IBM"), QStringLiteral("01/02/2003"), 12.5f, qint16(i), 9.95f,
                                    QStringLiteral("13.25"), QStringLiteral("Buy"), 75.0, qint16(i)};
        ASSERT_TRUE(SavePortfolio());
        ReadStocks();
        ReadPortfolio();
        for (const char *file : {"settings.reg", "Set0.dat", "Portfolio.dat"}) {
            const QByteArray bytes = FileBytes(QLatin1String(file));
            ASSERT_GT(bytes.size(), 4096) << file;
            ASSERT_LT(bytes.size(), 16384) << file;  // small enough for a buffered write
            m_before[QLatin1String(file)] = bytes;
        }
    }
    void TearDown() override
    {
        ResetStocksHooks();
        ResetSharedState();
        StocksTest::TearDown();
    }
    // The files as they were before the change, each compared with the disk.
    QVariantMap KeptFiles() const
    {
        QVariantMap out;
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
            out[it.key()] = FileBytes(it.key()) == it.value();
        return out;
    }
    // What the child saw; and the disk itself, when the fault held to the end (it is the
    // test's own disk under a file size limit).
    void ExpectKept(const DiskFault::Report &report, bool toTheEnd = true) const
    {
        const QVariantMap kept = report.values[QStringLiteral("kept")].toMap();
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
            EXPECT_TRUE(kept[it.key()].toBool()) << it.key().toStdString();
            if (toTheEnd && GetParam() == Kind::FileSizeLimit) {
                EXPECT_EQ(FileBytes(it.key()), it.value()) << it.key().toStdString();
            }
        }
    }
    // The box names the cause the disk gave: full, or past the file size limit.
    QString Told(const QString &file, const QString &kept) const
    {
        const FileWriteError why = GetParam() == Kind::FullDisk ? FileWriteError::DiskFull : FileWriteError::TooLarge;
        return QStringLiteral("The file %1 could not be saved: %2.\r\n%3")
            .arg(QDir::toNativeSeparators(FilePath(file)), FileWriteErrorText(why), kept);
    }

    QMap<QString, QByteArray> m_before;
    MsgBoxScript boxes;
};

// The settings file: the rename is refused and said, the set keeps its name in the dialog
// and in the file read again.
TEST_P(RefusedSave, ASetRenameIsRefusedAndTheOldNameStays)
{
    DISK_FAULT_RUN(report, GetParam(), m_home.path(), 4096, [&] {
        StkSet dialog;
        dialog.lstSets->setCurrentRow(0);
        boxes.QueueInput(QStringLiteral("Energy"));
        dialog.lstSets_DblClick();
        QVariantMap out;
        out[QStringLiteral("titles")] = Titles(boxes);
        out[QStringLiteral("shown")] = dialog.lstSets->item(0)->text();
        out[QStringLiteral("kept")] = KeptFiles();
        RegistryStore::Instance().Reload();
        out[QStringLiteral("read again")] = SetName(0);
        return out;
    });
    EXPECT_EQ(report.values[QStringLiteral("titles")].toStringList(),
              (QStringList{QStringLiteral("New Set Name"), QStringLiteral("Settings not saved")}));
    EXPECT_EQ(report.values[QStringLiteral("shown")].toString(), QStringLiteral("Tech"));
    EXPECT_EQ(report.values[QStringLiteral("read again")].toString(), QStringLiteral("Tech"));
    ExpectKept(report);
}

// The groups dialog's OK: the set file keeps its stocks, the dialog stays with the change,
// and its OK writes it once the disk has room.
TEST_P(RefusedSave, GroupsDialogOkKeepsTheSetAndTheDialogsChange)
{
    DISK_FAULT_RUN(report, GetParam(), m_home.path(), 4096, [&] {
        int selected = -1;
        Hooks().SelectSet = [&](int set) { selected = set; };
        StkSet dialog;
        boxes.QueueInput(QStringLiteral("NEW"));
        dialog.lblAction_Click(0);
        dialog.cmdOK_Click();
        QVariantMap out;
        out[QStringLiteral("told")] = boxes.Calls().last().prompt;
        out[QStringLiteral("kept")] = KeptFiles();
        out[QStringLiteral("in the table")] = FindStock(QStringLiteral("NEW")) != StockNotFound;
        out[QStringLiteral("in the dialog")] = Items(dialog.lstStk);
        out[QStringLiteral("selected")] = selected;
        DiskFault::Lift();
        dialog.cmdOK_Click();
        std::array<StockRecord, StockRows> disk{};
        DecodeStocks(ReadFileBytes(StockSetPath(0)).value_or(QByteArray()), disk);
        out[QStringLiteral("later")] = disk[3].Symbol;
        out[QStringLiteral("selected later")] = selected;
        return out;
    });
    EXPECT_EQ(report.values[QStringLiteral("told")].toString(),
              Told(QStringLiteral("Set0.dat"),
                   QStringLiteral("The set keeps the stocks it had; your changes stay in this window.")));
    ExpectKept(report, false);
    EXPECT_FALSE(report.values[QStringLiteral("in the table")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("in the dialog")].toStringList(),
              (QStringList{QStringLiteral("IBM"), QStringLiteral("T2"), QStringLiteral("AAA"), QStringLiteral("NEW")}));
    EXPECT_EQ(report.values[QStringLiteral("selected")].toInt(), -1) << "the dialog stays open";
    EXPECT_EQ(report.values[QStringLiteral("later")].toString(), QStringLiteral("NEW"));
    EXPECT_EQ(report.values[QStringLiteral("selected later")].toInt(), 0);
}

// The properties window's OK and the stock deletion: the set file and the table keep the
// stock as it was, and the properties window stays open with the alerts typed.
TEST_P(RefusedSave, AStocksAlertsAndItsDeletionKeepTheSet)
{
    DISK_FAULT_RUN(report, GetParam(), m_home.path(), 4096, [&] {
        QVariantMap out;
        // A window that closes goes; one that stays keeps what was typed.
        QPointer<Properties> window = new Properties;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->FillFromRow(0);
        window->txtTarget[0]->setText(QStringLiteral("7.5"));
        window->cmdOK_Click();
        out[QStringLiteral("alerts told")] = boxes.Calls().last().prompt;
        out[QStringLiteral("open")] = !window.isNull();
        out[QStringLiteral("typed")] = window ? window->txtTarget[0]->text() : QString();
        out[QStringLiteral("low alert")] = double(Stocks[0].LowAlert);
        delete window;

        StockMenu menu;
        CurrentSymbol = QStringLiteral("T2");
        boxes.QueueAnswer(vbYes);
        menu.mnuTree_Click(6);
        out[QStringLiteral("deletion told")] = boxes.Calls().last().prompt;
        out[QStringLiteral("second")] = Stocks[1].Symbol;
        out[QStringLiteral("count")] = StockCount;
        out[QStringLiteral("kept")] = KeptFiles();
        return out;
    });
    EXPECT_EQ(report.values[QStringLiteral("alerts told")].toString(),
              Told(QStringLiteral("Set0.dat"),
                   QStringLiteral("The stock keeps the alerts it had; the ones you typed stay in this window.")));
    EXPECT_TRUE(report.values[QStringLiteral("open")].toBool());
    EXPECT_EQ(report.values[QStringLiteral("typed")].toString(), QStringLiteral("7.5"));
    EXPECT_EQ(report.values[QStringLiteral("low alert")].toDouble(), 10.0);
    EXPECT_EQ(report.values[QStringLiteral("deletion told")].toString(),
              Told(QStringLiteral("Set0.dat"), QStringLiteral("The stock stays in the set.")));
    EXPECT_EQ(report.values[QStringLiteral("second")].toString(), QStringLiteral("T2"));
    EXPECT_EQ(report.values[QStringLiteral("count")].toInt(), 3);
    ExpectKept(report);
}

// Each change of the portfolio: the file keeps every transaction, the table is the file's
// again, and the box says so.
TEST_P(RefusedSave, PortfolioChangesKeepThePortfolio)
{
    // An empty portfolio is a short file: the disk takes less of it.
    const qint64 small = GetParam() == Kind::FileSizeLimit ? 1024 : 0;
    const struct
    {
        const char *name;
        qint64 room;
        std::function<void()> change;
    } cases[] = {
        {"delete", 4096, [] { DeleteTransaction(5); }},
        {"clear", small, [] { ClearPortfolio(); }},
        {"buy", 4096, [] { UpdatePortfolioRow(QStringLiteral("Buy"), QStringLiteral("T2"), 10, 0,
                                              QStringLiteral("3/4/2005"), 20.0, QStringLiteral("21"), 0, 100, 0); }},
    };
    const auto table = Portfolio;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DISK_FAULT_RUN(report, GetParam(), m_home.path(), c.room, [&] {
            c.change();
            QVariantMap out;
            out[QStringLiteral("told")] = boxes.Calls().isEmpty() ? QString() : boxes.Calls().last().prompt;
            out[QStringLiteral("table")] = Portfolio == table;
            out[QStringLiteral("count")] = PortfolioCount;
            out[QStringLiteral("kept")] = KeptFiles();
            return out;
        });
        EXPECT_EQ(report.values[QStringLiteral("told")].toString(),
                  Told(QStringLiteral("Portfolio.dat"), QStringLiteral("The portfolio keeps the transactions it had.")));
        EXPECT_TRUE(report.values[QStringLiteral("table")].toBool());
        EXPECT_EQ(report.values[QStringLiteral("count")].toInt(), 99);
        ExpectKept(report);
    }
}

DISK_FAULT_INSTANTIATE(RefusedSave);

} // namespace
