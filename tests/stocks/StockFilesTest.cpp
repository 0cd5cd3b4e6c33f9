// Byte layout, round trips and damaged files of Set<n>.dat, Portfolio.dat and US.dat.
#include "DiskFault.h"
#include "NotAFile.h"
#include "StocksTestSupport.h"

#include "core/ColumnLayout.h"
#include "core/FileNotRead.h"
#include "core/FileNotSaved.h"
#include "platform/files/AnsiText.h"

#include "stocks/DamagedFile.h"
#include "stocks/StockFiles.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <iostream>
#include <sys/stat.h>


namespace {

// 23 empty texts and 3 zero singles.
constexpr int FreeStockRow = 58;
constexpr int FreeTransactionRow = 28;
constexpr int FreeMarketRow = 10;

Bytes &StockRowBytes(Bytes &b, const QByteArray &symbol, const QByteArray &name, float rec,
                     const QByteArray &lastSale, float low, float high)
{
    b.text("").text(symbol).text(name).single(rec).text(lastSale);
    for (int i = 0; i < 18; ++i)  // PChange .. LastUpdate
        b.text("");
    return b.single(low).single(high).text("");
}

} // namespace

TEST_F(StocksTest, EmptyTablesSaveAsZeroRowsOfTheFixedSize)
{
    SaveStocks();
    SavePortfolio();
    SaveUSMarket();
    const struct
    {
        const char *file;
        int size;
    } cases[] = {{"Set0.dat", 201 * FreeStockRow}, {"Portfolio.dat", 101 * FreeTransactionRow},
                 {"US.dat", 37 * FreeMarketRow}};
    EXPECT_EQ(cases[0].size, 11658);
    EXPECT_EQ(cases[1].size, 2828);
    EXPECT_EQ(cases[2].size, 370);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FileBytes(QString::fromLatin1(c.file)), QByteArray(c.size, '\0'));
    }
}

TEST_F(StocksTest, GoldenSetFileMatchesHandBuiltBytes)
{
    Stocks[0].Symbol = QStringLiteral("IBM");
    Stocks[0].Name = QStringLiteral("Caf\u00e9 \u20ac Co");  // é and € are single windows-1252 bytes
    Stocks[0].Recommendation = 2.5f;
    Stocks[0].LastSale = QStringLiteral("101 1/4");
    Stocks[0].LowAlert = 90.0f;
    Stocks[0].HighAlert = 120.5f;
    Stocks[1].Symbol = QStringLiteral("T");
    SaveStocks();

    Bytes expected;
    StockRowBytes(expected, "IBM", "Caf\xE9 \x80 Co", 2.5f, "101 1/4", 90.0f, 120.5f);
    StockRowBytes(expected, "T", "", 0.0f, "", 0.0f, 0.0f);
    expected.zeros(199 * FreeStockRow);
    EXPECT_EQ(FileBytes(QStringLiteral("Set0.dat")).toHex(), expected.bytes().toHex());
}

TEST_F(StocksTest, GoldenPortfolioAndIndexFilesMatchHandBuiltBytes)
{
    Portfolio[1] = {QStringLiteral("IBM"), QStringLiteral("01/02/03"), 100.25f, 50, 9.95f,
                    QStringLiteral("101.00"), QStringLiteral("Buy"), 0.0, 1};
    Portfolio[2] = {QStringLiteral("IBM"), QStringLiteral("02/03/04"), 90.0f, -2, 0.0f,
                    QStringLiteral("101.00"), QStringLiteral("Sell"), -512.75, 1};
    USMarket[0] = {QStringLiteral("10,000.50"), QStringLiteral("4:01pm"), QStringLiteral("-12.3"),
                   QStringLiteral("-0.12%"), QString()};
    SavePortfolio();
    SaveUSMarket();

    Bytes portfolio;
    portfolio.zeros(FreeTransactionRow);
    portfolio.text("IBM").text("01/02/03").single(100.25f).shortInt(50).single(9.95f).text("101.00")
        .text("Buy").dbl(0.0).shortInt(1);
    portfolio.text("IBM").text("02/03/04").single(90.0f).shortInt(-2).single(0.0f).text("101.00")
        .text("Sell").dbl(-512.75).shortInt(1);
    portfolio.zeros(98 * FreeTransactionRow);
    EXPECT_EQ(FileBytes(QStringLiteral("Portfolio.dat")).toHex(), portfolio.bytes().toHex());

    Bytes us;
    us.text("10,000.50").text("4:01pm").text("-12.3").text("-0.12%").text("");
    us.zeros(36 * FreeMarketRow);
    EXPECT_EQ(FileBytes(QStringLiteral("US.dat")).toHex(), us.bytes().toHex());
}

TEST_F(StocksTest, TablesRoundTripAndCountsFollowTheRead)
{
    Stocks[0] = QuotedStock(QStringLiteral("IBM"));
    Stocks[1] = QuotedStock(QStringLiteral("X"));   // one-character symbols count as used
    Stocks[200] = QuotedStock(QStringLiteral("LAST"));
    Portfolio[1] = {QStringLiteral("IBM"), QStringLiteral("d"), 1.5f, 10, 0.5f, QStringLiteral("2"),
                    QStringLiteral("Buy"), 0.0, 1};
    Portfolio[100] = Portfolio[1];  // row 100 is stored but never counted
    USMarket[36].MoreInfo = QStringLiteral("tail");
    const auto stocks = Stocks;
    const auto portfolio = Portfolio;
    const auto us = USMarket;

    SaveStocks();
    SavePortfolio();
    SaveUSMarket();
    ResetStockTables();
    ReadStocks();
    ReadPortfolio();
    ReadUSMarket();

    EXPECT_TRUE(Stocks == stocks);
    EXPECT_TRUE(Portfolio == portfolio);
    EXPECT_TRUE(USMarket == us);
    EXPECT_EQ(StockCount, 3);
    EXPECT_EQ(PortfolioCount, 1);
}

TEST_F(StocksTest, MissingFilesReadAsEmptyTablesAndAreCreated)
{
    Stocks[3].Symbol = QStringLiteral("OLD");
    Portfolio[3].Symbol = QStringLiteral("OLD");
    USMarket[3].Time = QStringLiteral("OLD");
    ReadStocks();
    ReadPortfolio();
    ReadUSMarket();
    EXPECT_TRUE(Stocks[3] == StockRecord{});
    EXPECT_TRUE(Portfolio[3] == TransactionRecord{});
    EXPECT_TRUE(USMarket[3] == MarketRowRecord{});
    EXPECT_EQ(StockCount, 0);
    EXPECT_EQ(PortfolioCount, 0);
    for (const char *name : {"Set0.dat", "Portfolio.dat", "US.dat"})
        EXPECT_TRUE(QFile::exists(FilePath(QString::fromLatin1(name)))) << name;
}

TEST_F(StocksTest, ShortenedFilesAreReadAsFarAsTheyGo)
{
    // Row 0: Spare1 "", Symbol "ABCD", Name "Hello", Recommendation 3.
    const QByteArray full = Bytes().text("").text("ABCD").text("Hello").single(3.0f).bytes();
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString symbol;
        QString name;
        float rec;
    } cases[] = {
        {"empty file", {}, {}, {}, 0.0f},
        {"half a text count", full.left(1), {}, {}, 0.0f},
        {"symbol cut inside its text", full.left(6), QStringLiteral("AB"), {}, 0.0f},
        {"name cut inside its count", full.left(9), QStringLiteral("ABCD"), {}, 0.0f},
        {"recommendation cut", full.left(full.size() - 1), QStringLiteral("ABCD"), QStringLiteral("Hello"), 0.0f},
        {"whole fields", full, QStringLiteral("ABCD"), QStringLiteral("Hello"), 3.0f},
        {"count runs far past the end", Bytes().text("").shortInt(-1).bytes() + "XY", QStringLiteral("XY"), {}, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(QStringLiteral("Set0.dat"), c.bytes);
        Stocks[5].Symbol = QStringLiteral("STALE");
        ReadStocks();
        EXPECT_EQ(Stocks[0].Symbol, c.symbol);
        EXPECT_EQ(Stocks[0].Name, c.name);
        EXPECT_EQ(Stocks[0].Recommendation, c.rec);
        EXPECT_TRUE(Stocks[0].Spare2.isEmpty());
        EXPECT_TRUE(Stocks[5] == StockRecord{});
        EXPECT_EQ(StockCount, c.symbol.isEmpty() ? 0 : 1);
    }
}

TEST_F(StocksTest, BytesAfterTheLastRowAreIgnored)
{
    Portfolio[1].Symbol = QStringLiteral("IBM");
    const QByteArray image = EncodePortfolio(Portfolio);
    WriteBytes(QStringLiteral("Portfolio.dat"), image + QByteArray("\x03\x00XYZ garbage", 13));
    ResetStockTables();
    ReadPortfolio();
    EXPECT_EQ(Portfolio[1].Symbol, QStringLiteral("IBM"));
    EXPECT_EQ(PortfolioCount, 1);
    SavePortfolio();
    EXPECT_EQ(FileBytes(QStringLiteral("Portfolio.dat")), image);
}

TEST_F(StocksTest, LookupsOfTheFileAreCaseSensitive)
{
    Stocks[0].Symbol = QStringLiteral("IBM");
    SaveStocks();
    ReadStocks();
    EXPECT_EQ(Stocks[0].Symbol, QStringLiteral("IBM"));
    EXPECT_NE(Stocks[0].Symbol, QStringLiteral("ibm"));
}

// Each data file on a disk that takes only part of the new table: the save says so, the
// file keeps every byte, and the log names the save and the cause.
class StockFilesOnARefusingDisk : public StocksTest, public ::testing::WithParamInterface<DiskFault::Kind>
{
};

TEST_P(StockFilesOnARefusingDisk, ASaveKeepsTheOldFileAndIsLogged)
{
    const auto fill = [](const QString &tag) {
        for (int i = 0; i < StockRows; i += 8)
            Stocks[size_t(i)] = QuotedStock(tag + QString::number(i));
        for (int i = 1; i < PortfolioRows - 1; ++i)
            Portfolio[size_t(i)] = {tag + QString::number(i), QStringLiteral("01/02/2003"), 12.5f, 100, 9.95f,
                                    QStringLiteral("13.25"), QStringLiteral("Buy"), 75.0, qint16(i)};
        for (MarketRowRecord &row : USMarket)
            row = {QStringLiteral("12,345.67"), QStringLiteral("4:05PM"), tag + QStringLiteral("+12.34"),
                   QStringLiteral("+0.10%"), QStringLiteral("http://127.0.0.1/") + QString(90, QLatin1Char('m'))};
        for (ColumnLayoutRecord &r : ColumnLayout)
            r.Header = tag + QString(200, QLatin1Char('h'));
    };
    const struct
    {
        const char *file, *where;
        std::function<bool()> save;
    } cases[] = {
        {"Set0.dat", "Stocks_SaveStocks", [] { return SaveStocks(); }},
        {"Portfolio.dat", "Stocks_SavePortfolio", [] { return SavePortfolio(); }},
        {"US.dat", "Stocks_SaveUSMarket", [] { return SaveUSMarket(); }},
        {"LayOut.dat", "SaveLayOut", [] { SaveLayOut(); return true; }},
    };
    fill(QStringLiteral("OLD"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(c.save());
        const QByteArray before = FileBytes(QLatin1String(c.file));
        ASSERT_GT(before.size(), 4096);
        ASSERT_LT(before.size(), 16384);  // small enough for a buffered write
        DISK_FAULT_RUN(report, GetParam(), m_home.path(), 4096, [&] {
            fill(QStringLiteral("NEW"));
            QVariantMap out;
            out[QStringLiteral("saved")] = c.save();
            out[QStringLiteral("kept")] = FileBytes(QLatin1String(c.file)) == before;
            out[QStringLiteral("log")] = FileBytes(QStringLiteral("ErrorLog.txt"));
            return out;
        });
        if (QLatin1String(c.file) != QLatin1String("LayOut.dat")) {
            EXPECT_FALSE(report.values[QStringLiteral("saved")].toBool());
        }
        EXPECT_TRUE(report.values[QStringLiteral("kept")].toBool());
        const QString log = QString::fromLatin1(report.values[QStringLiteral("log")].toByteArray());
        EXPECT_TRUE(log.contains(QLatin1String("Where: ") + QLatin1String(c.where))) << log.toStdString();
        EXPECT_TRUE(log.contains(GetParam() == DiskFault::Kind::FullDisk ? QStringLiteral("Disk full: ")
                                                                           : QStringLiteral("Path/File access error: ")))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QDir::toNativeSeparators(FilePath(QLatin1String(c.file))))) << log.toStdString();
        if (GetParam() == DiskFault::Kind::FileSizeLimit) {
            EXPECT_EQ(FileBytes(QLatin1String(c.file)), before);
        }
    }
    ColumnLayout = ColumnLayoutTable{};
}

DISK_FAULT_INSTANTIATE(StockFilesOnARefusingDisk);

// A folder or a named pipe no one writes to in a data file's place is not read and not
// waited on: the set keeps its table and count, the portfolio and the index table read as
// empty and the layout as it comes; nothing is taken for a damaged file, and what stood there
// stays as it was. The files read at the start and at the user's command (the sets, the
// portfolio, the layout) are logged and said in a box by the file's name and its kind, once
// while they fail so; the index table, read in the midst of an update run too, quietly.
TEST_F(StocksTest, AFolderOrAPipeInADataFilesPlaceIsNotReadNorWaitedOn)
{
    const struct
    {
        const char *file;
        std::function<void()> read;
        std::function<bool()> expected;
        bool said;
    } readers[] = {
        {"Set0.dat", [] { ReadStocks(); },
         [] { return Stocks[0].Symbol == QStringLiteral("IBM") && StockCount == 7; }, true},
        {"Portfolio.dat", [] { ReadPortfolio(); },
         [] { return Portfolio[1] == TransactionRecord{} && PortfolioCount == 0; }, true},
        {"US.dat", [] { ReadUSMarket(); }, [] { return USMarket[0] == MarketRowRecord{}; }, false},
        {"LayOut.dat", [] { LoadLayOut(); }, [] { return ColumnLayout == ColumnLayoutTable{}; }, true},
    };
    for (const auto &r : readers) {
        for (const mode_t kind : kFolderAndPipe) {
            SCOPED_TRACE(std::string(r.file) + ' ' + KindWord(kind));
            const QString path = FilePath(QString::fromLatin1(r.file));
            ASSERT_TRUE(MakeKindAt(path, kind));
            QFile::remove(FilePath(QStringLiteral("ErrorLog.txt")));
            const qsizetype boxesBefore = m_boxes.Calls().size();
            for (int read = 0; read < 2; ++read) {
                Stocks[0].Symbol = QStringLiteral("IBM");
                StockCount = 7;
                Portfolio[1].Symbol = QStringLiteral("OLD");
                PortfolioCount = 1;
                USMarket[0].Time = QStringLiteral("OLD");
                ColumnLayout[0].Header = QStringLiteral("OLD");
                {
                    const DiskFault::PipeRescue rescue(path);
                    r.read();
                    EXPECT_FALSE(rescue.Rescued()) << "the read waited on the pipe";
                }
                EXPECT_TRUE(r.expected());
            }
            EXPECT_EQ(FileBytes(QStringLiteral("ErrorLog.txt")).contains(QFile::encodeName(QDir::toNativeSeparators(path))),
                      r.said);
            const QList<MsgBoxScript::Call> boxes = m_boxes.Calls().mid(boxesBefore);
            if (r.said) {
                ASSERT_EQ(boxes.size(), 1) << "said once while it fails so";
                EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("The file %1 cannot be read: %2.\r\n")
                                                           .arg(QDir::toNativeSeparators(path), NotAFileKind(path))))
                    << boxes[0].prompt.toStdString();
            } else {
                EXPECT_TRUE(boxes.isEmpty());
            }
            EXPECT_EQ(QDir(m_home.path()).entryList({QStringLiteral("*.damaged-*")}), QStringList());
            EXPECT_EQ(KindAt(path), kind);
            if (kind == S_IFDIR)
                ASSERT_TRUE(QDir().rmdir(path));
            else
                ASSERT_TRUE(QFile::remove(path));
        }
    }
    ResetStockTables();
    ColumnLayout = ColumnLayoutTable{};
}

// A file whose first record holds a text count running past the end of the file: what can
// be read is recovered, the file is kept byte for byte under a dated name before the next
// save, the user is told once and the log says which file.
TEST_F(StocksTest, DamagedFilesAreKeptBesideTheRecoveredTable)
{
    const struct
    {
        const char *file;
        std::function<QByteArray()> image;  // three entries, the first one's text count patched
        int countOffset;                      // where that count is
        std::function<void()> read;
        std::function<void()> save;
        std::function<int()> recovered;
        const char *told;
    } cases[] = {
        {"Set0.dat",
         [] {
             Stocks[0].Symbol = QStringLiteral("AAA");
             Stocks[1].Symbol = QStringLiteral("BBB");
             Stocks[2].Symbol = QStringLiteral("CCC");
             return EncodeStocks(Stocks);
         },
         2 + 2 + 3,  // Spare1, Symbol "AAA", then the Name's count
         [] { ReadStocks(); }, [] { SaveStocks(); }, [] { return int(StockCount); }, "1 stock was recovered"},
        {"Portfolio.dat",
         [] {
             for (int i = 1; i <= 3; ++i)
                 Portfolio[size_t(i)].Symbol = QStringLiteral("T%1").arg(i);
             return EncodePortfolio(Portfolio);
         },
         28 + 2 + 2,  // free row 0, row 1's Symbol "T1", then the Date's count
         [] { ReadPortfolio(); }, [] { SavePortfolio(); }, [] { return int(PortfolioCount); },
         "1 transaction was recovered"},
        {"US.dat",
         [] {
             for (int i = 0; i < 3; ++i)
                 USMarket[size_t(i)].LastTrade = QStringLiteral("10%1").arg(i);
             return EncodeUSMarket(USMarket);
         },
         2 + 3,  // LastTrade "100", then the Time's count
         [] { ReadUSMarket(); }, [] { SaveUSMarket(); },
         [] { return USMarket[0].LastTrade == QStringLiteral("100") && USMarket[1].LastTrade.isEmpty() ? 1 : -1; },
         "1 index row was recovered"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ResetStockTables();
        QByteArray damaged = c.image();
        damaged[c.countOffset] = char(0xFF);
        damaged[c.countOffset + 1] = char(0x7F);
        WriteBytes(QString::fromLatin1(c.file), damaged);
        // A private file's copy is as private: it opens the bytes to no one the file kept out.
        const QByteArray file = QFile::encodeName(FilePath(QString::fromLatin1(c.file)));
        ASSERT_EQ(::chmod(file.constData(), 0600), 0);
        ResetStockTables();
        MsgBoxScript boxes;

        c.read();
        EXPECT_EQ(c.recovered(), 1);
        const QString copy = DamagedCopyPath(FilePath(QString::fromLatin1(c.file)), QDate::currentDate());
        EXPECT_EQ(FileBytes(QFileInfo(copy).fileName()), damaged);
        struct stat kept {};
        ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &kept), 0);
        EXPECT_EQ(kept.st_mode & 07777, 0600u);
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QString::fromLatin1(c.file)));
        EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QString::fromLatin1(c.told)));
        EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QFileInfo(copy).fileName()));
        EXPECT_TRUE(QString::fromLatin1(FileBytes(QStringLiteral("ErrorLog.txt"))).contains(QString::fromLatin1(c.file)));

        // The next save writes the recovered table; the damaged copy stays as it was, and
        // a second read of the same damage neither copies nor tells again.
        c.save();
        EXPECT_NE(FileBytes(QString::fromLatin1(c.file)), damaged);
        WriteBytes(QString::fromLatin1(c.file), damaged);
        c.read();
        EXPECT_EQ(boxes.Calls().size(), 1);
        EXPECT_EQ(FileBytes(QFileInfo(copy).fileName()), damaged);
        EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-2")));
    }
}

// A damaged file that cannot be copied aside is not saved over, and each box says why: the
// damaged file's why no copy was made, and the refused save's that the file is damaged and
// not kept aside (not a refusal of the system's, which it is not).
TEST_F(StocksTest, ADamagedFileNotCopiedAsideIsNotSavedOverAndTheBoxesSayWhy)
{
    Stocks[0].Symbol = QStringLiteral("AAA");
    Stocks[1].Symbol = QStringLiteral("BBB");
    QByteArray damaged = EncodeStocks(Stocks);
    damaged[2 + 2 + 3] = char(0xFF);  // the first Name's count runs past the end
    damaged[2 + 2 + 3 + 1] = char(0x7F);
    const QString path = FilePath(QStringLiteral("Set0.dat"));
    const QString copy = DamagedCopyPath(path, QDate::currentDate());
    const struct
    {
        const char *what;
        std::function<void()> prepare;
        std::vector<DiskFault::Setup> fault;
        QString why;
    } cases[] = {
        {"the file system is mounted read-only", [] {},
         {[this](bool &refused) { return DiskFault::MountReadOnly(m_home.path(), refused); }},
         FileWriteErrorText(FileWriteError::ReadOnlyFileSystem)},
        {"the disk takes no copy", [] {},
         {[](bool &refused) { return DiskFault::LimitFileSize(4096, refused); }},
         FileWriteErrorText(FileWriteError::TooLarge)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetStockTables();
        ResetDamagedFiles();
        for (const QString &name : QDir(m_home.path()).entryList(QDir::Files))
            QFile::remove(FilePath(name));
        WriteBytes(QStringLiteral("Set0.dat"), damaged);
        c.prepare();
        const DiskFault::Report report = DiskFault::RunInChild(c.fault, [&] {
            MsgBoxScript boxes;
            ReadStocks();
            Stocks[1].Symbol = QStringLiteral("NEW");
            const bool stored = StoreStocks(QStringLiteral("The set stays as it was."));
            QStringList told;
            for (const auto &box : boxes.Calls())
                told << box.title + QStringLiteral(": ") + box.prompt;
            return QVariantMap{{QStringLiteral("stored"), stored},
                               {QStringLiteral("told"), told},
                               {QStringLiteral("file"), ReadFileBytes(path).value_or(QByteArray())}};
        });
        if (report.skipped) {
            std::cout << "[  SKIPPED ] row \"" << c.what << "\": " << report.problem.toStdString() << std::endl;
            continue;
        }
        ASSERT_TRUE(report.ran) << report.problem.toStdString();
        EXPECT_FALSE(report.values[QStringLiteral("stored")].toBool());
        EXPECT_EQ(report.values[QStringLiteral("file")].toByteArray(), damaged);
        const QStringList told = report.values[QStringLiteral("told")].toStringList();
        ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("Damaged data file: ")));
        EXPECT_TRUE(told[0].contains(QStringLiteral("\r\nIt could not be copied (%1), so it will not be saved over until "
                                                    "the program restarts.")
                                         .arg(c.why)))
            << told[0].toStdString();
        EXPECT_EQ(told[1], QStringLiteral("File not saved: ") + FileNotSavedSentence(path, FileWriteError::DamagedNotKept)
                               + QStringLiteral("\r\nThe set stays as it was."));
        EXPECT_TRUE(FileNotSavedSentence(path, FileWriteError::DamagedNotKept)
                        .endsWith(QStringLiteral(": it is damaged and could not be copied aside, so a save would "
                                                 "lose what could not be read of it.")));
    }
}

// A file that is there but cannot be read (here: past the size a data file may have) is not
// saved over with the table that never held it, whatever saves next; once a read of it goes
// through (by its own reader, or by the reader of a set that is not the current one), or once
// it is gone, saves go through again. The index table, read quietly, is kept so too.
TEST_F(StocksTest, AFileThatCouldNotBeReadIsNotSavedOverUntilItIs)
{
    const auto readSet = [] { ReadStocks(); };
    const auto saveSet = [](FileWriteError *e) { return SaveStocks(e); };
    const auto readPortfolio = [] { ReadPortfolio(); };
    const auto savePortfolio = [](FileWriteError *e) { return SavePortfolio(e); };
    const auto readIndexes = [] { ReadUSMarket(); };
    const auto saveIndexes = [](FileWriteError *e) { return SaveUSMarket(e); };
    const struct
    {
        const char *file;
        const char *then;
        std::function<void()> read;
        std::function<bool(FileWriteError *)> save;
        std::function<void(const QString &)> letGo;
        bool said = true;  // a box tells; the index table is read quietly
    } cases[] = {
        {"Set0.dat", "read again", readSet, saveSet,
         [&](const QString &path) {
             ASSERT_TRUE(QFile::resize(path, 0));
             readSet();
         }},
        {"Set0.dat", "read as another set's file", readSet, saveSet,
         [](const QString &path) {
             ASSERT_TRUE(QFile::resize(path, 0));
             std::array<StockRecord, StockRows> table{};
             ASSERT_TRUE(ReadSetFile(0, table));
         }},
        {"Set0.dat", "removed", readSet, saveSet, [](const QString &path) { ASSERT_TRUE(QFile::remove(path)); }},
        {"Portfolio.dat", "read again", readPortfolio, savePortfolio,
         [&](const QString &path) {
             ASSERT_TRUE(QFile::resize(path, 0));
             readPortfolio();
         }},
        {"Portfolio.dat", "removed", readPortfolio, savePortfolio,
         [](const QString &path) { ASSERT_TRUE(QFile::remove(path)); }},
        {"US.dat", "read again", readIndexes, saveIndexes,
         [&](const QString &path) {
             ASSERT_TRUE(QFile::resize(path, 0));
             readIndexes();
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", then " + c.then);
        ResetFilesNotRead();
        const QString path = FilePath(QString::fromLatin1(c.file));
        {
            QFile big(path);
            ASSERT_TRUE(big.open(QIODevice::WriteOnly));
            ASSERT_TRUE(big.resize(kMaxFileBytes + 1));  // sparse: no disk taken
        }
        const qsizetype boxesBefore = m_boxes.Calls().size();
        c.read();
        if (c.said) {
            ASSERT_EQ(m_boxes.Calls().size(), boxesBefore + 1);
            EXPECT_TRUE(
                m_boxes.Calls().last().prompt.endsWith(QStringLiteral("is not saved over until it can be read.")))
                << m_boxes.Calls().last().prompt.toStdString();
        } else {
            EXPECT_EQ(m_boxes.Calls().size(), boxesBefore) << "read quietly";
        }

        FileWriteError error = FileWriteError::None;
        EXPECT_FALSE(c.save(&error));
        EXPECT_EQ(error, FileWriteError::NotReadNotSavedOver);
        EXPECT_EQ(QFileInfo(path).size(), kMaxFileBytes + 1);

        c.letGo(path);
        EXPECT_TRUE(c.save(&error)) << FileWriteErrorText(error).toStdString();
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
}

TEST_F(StocksTest, FilesEndingBetweenRowsAreNotDamaged)
{
    Stocks[0].Symbol = QStringLiteral("AAA");
    const QByteArray image = EncodeStocks(Stocks);
    std::array<StockRecord, StockRows> table{};
    EXPECT_TRUE(DecodeStocks({}, table));
    EXPECT_TRUE(DecodeStocks(image, table));
    EXPECT_TRUE(DecodeStocks(image.left(image.size() - 200 * FreeStockRow), table)) << "one whole row";
    EXPECT_FALSE(DecodeStocks(image.left(image.size() - 200 * FreeStockRow - 1), table)) << "cut inside a row";
    WriteBytes(QStringLiteral("Set0.dat"), image);
    ReadStocks();
    EXPECT_TRUE(m_boxes.Calls().isEmpty());
    EXPECT_EQ(QDir(m_home.path()).entryList({QStringLiteral("*.damaged-*")}), QStringList());
}
