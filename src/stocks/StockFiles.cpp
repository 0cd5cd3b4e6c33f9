// Reading and saving the set, portfolio and index tables as fixed-layout binary files.
#include "stocks/StockFiles.h"

#include "stocks/DamagedFile.h"
#include "stocks/RecordFields.h"
#include "stocks/SetNames.h"

#include "core/FileNotRead.h"
#include "core/FileNotSaved.h"
#include "core/SharedState.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"

#include <QFile>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <optional>

namespace {

// Appends fields in their on-disk form.
class FieldWriter
{
public:
    explicit FieldWriter(QByteArray &out) : m_out(out) {}

    void operator()(const QString &text)
    {
        if (text.isEmpty()) {  // most fields of a table are empty
            m_out.append(2, '\0');
            return;
        }
        QByteArray bytes = EncodeAnsi(text);
        if (bytes.size() > 0xFFFF)  // the count is 16 bits: longer texts are cut
            bytes.truncate(0xFFFF);
        putLE<quint16>(quint16(bytes.size()));
        m_out.append(bytes);
    }
    void operator()(float v) { putLE<quint32>(std::bit_cast<quint32>(v)); }
    void operator()(double v) { putLE<quint64>(std::bit_cast<quint64>(v)); }
    void operator()(qint16 v) { putLE<quint16>(quint16(v)); }

private:
    template <class T> void putLE(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian<T>(v, buf);
        m_out.append(buf, sizeof(T));
    }
    QByteArray &m_out;
};

// Reads fields from the bytes until they run out; every field after that keeps its
// cleared value.
class FieldReader
{
public:
    explicit FieldReader(const QByteArray &in) : m_data(in.constData()), m_size(in.size()) {}

    bool atEnd() const { return m_ended; }
    bool exhausted() const { return m_pos >= m_size; }

    void operator()(QString &text)
    {
        quint16 count = 0;
        if (!getLE(count))
            return;
        if (count == 0)
            return;  // the field is cleared already
        qsizetype take = count;
        if (take > m_size - m_pos) {
            take = m_size - m_pos;
            m_ended = true;  // the text runs past the end: keep what is there
        }
        text = DecodeAnsi(QByteArray::fromRawData(m_data + m_pos, take));
        m_pos += take;
    }
    void operator()(float &v)
    {
        quint32 raw = 0;
        if (getLE(raw))
            v = std::bit_cast<float>(raw);
    }
    void operator()(double &v)
    {
        quint64 raw = 0;
        if (getLE(raw))
            v = std::bit_cast<double>(raw);
    }
    void operator()(qint16 &v)
    {
        quint16 raw = 0;
        if (getLE(raw))
            v = qint16(raw);
    }

private:
    template <class T> bool getLE(T &v)
    {
        if (m_ended)
            return false;
        if (m_size - m_pos < qsizetype(sizeof(T))) {
            m_pos = m_size;
            m_ended = true;
            return false;
        }
        v = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += qsizetype(sizeof(T));
        return true;
    }
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    bool m_ended = false;
};

template <class Table> QByteArray Encode(const Table &table)
{
    QByteArray out;
    out.reserve(qsizetype(table.size()) * 64);
    FieldWriter w(out);
    for (const auto &row : table)
        VisitFields(row, w);
    return out;
}

// True when the bytes ended between rows (or after the last one); false when they
// ended inside a row, which is how a damaged file shows.
template <class Table> bool DecodeBytes(const QByteArray &bytes, Table &table)
{
    FieldReader r(bytes);
    for (auto &row : table) {
        if (r.exhausted())
            return true;
        VisitFields(row, r);
        if (r.atEnd())
            return false;
    }
    return true;
}

// The whole file, an empty one made when it is missing; nullopt when it cannot be read
// (a folder, a pipe or a device in its place included, which is never waited on), with the
// cause in `error`.
std::optional<QByteArray> ReadDataFile(const QString &path, FileReadError &error)
{
    std::optional<QByteArray> bytes = ReadFileBytes(path, kMaxFileBytes, &error);
    if (bytes || error != FileReadError::NotFound)
        return bytes;
    // Made where nothing stands, as the writer makes every file; one made meanwhile is read.
    FileWriteError made = FileWriteError::None;
    if (WriteNewFile(path, QByteArray(), &made))
        return QByteArray();
    if (made == FileWriteError::AlreadyThere)
        return ReadFileBytes(path, kMaxFileBytes, &error);
    return std::nullopt;
}

// A file the user's tables are read from at the start and at their command (the sets, the
// portfolio): a read that fails is said in a box that names the cause, with what the reader
// does then (`then`).
std::optional<QByteArray> ReadOrSay(const QString &path, const QString &then, const QString &where)
{
    FileReadError error = FileReadError::None;
    std::optional<QByteArray> bytes = ReadDataFile(path, error);
    if (bytes)
        NoteFileRead(path);
    else
        ReportFileNotRead(path, error, then, QStringLiteral("Stocks"), where);
    return bytes;
}

template <class Table> int CountUsed(const Table &table, int lastRow)
{
    int n = 0;
    for (int i = 0; i <= lastRow; ++i)
        if (IsUsedSymbol(table[size_t(i)].Symbol))
            ++n;
    return n;
}

// The whole table replaces its file, or the file stays as it was and the log says why. A
// damaged file that could not be kept is not saved over, nor one whose last read failed. A refusal goes to `told` for the
// caller's box, or else to the gathering of the work under way. `shown` when what is shown
// of the file is the table in memory; a sheet that reads the file again before it shows it
// shows the file's own content.
bool SaveFile(const QString &path, const QByteArray &bytes, const QString &where, bool shown, FileWriteError *told)
{
    FileWriteError error = FileWriteError::Failed;
    if (!SaveOverAllowed(path)) {
        error = FileWriteError::DamagedNotKept;
    } else if (LastReadFailed(path)) {
        // A folder, a pipe or a device there is said by what it is.
        error = NotAFileKind(path).isEmpty() ? FileWriteError::NotReadNotSavedOver : FileWriteError::NotAFile;
    } else if (WriteFileAtomic(path, bytes, &error)) {
        NoteFileSaved(path);
        return true;
    }
    LogFileNotSaved(error, path, QStringLiteral("Stocks"), where);
    if (told)
        *told = error;
    else  // a table in memory that is shown shows more than its file when they differ
        GatherFileNotSaved(path, error, shown && ReadFileBytes(path) != bytes);
    return false;
}

} // namespace

QString StockSetPath(int setNumber)
{
    return JoinPath(AppPath(), QStringLiteral("Set%1.dat").arg(setNumber));
}

QString PortfolioPath()
{
    return JoinPath(AppPath(), QStringLiteral("Portfolio.dat"));
}

QString USMarketPath()
{
    return JoinPath(AppPath(), QStringLiteral("US.dat"));
}

QByteArray EncodeStocks(const std::array<StockRecord, StockRows> &table) { return Encode(table); }
QByteArray EncodePortfolio(const std::array<TransactionRecord, PortfolioRows> &table) { return Encode(table); }
QByteArray EncodeUSMarket(const std::array<MarketRowRecord, USMarketRows> &table) { return Encode(table); }

bool DecodeStocks(const QByteArray &bytes, std::array<StockRecord, StockRows> &table)
{
    return DecodeBytes(bytes, table);
}
bool DecodePortfolio(const QByteArray &bytes, std::array<TransactionRecord, PortfolioRows> &table)
{
    return DecodeBytes(bytes, table);
}
bool DecodeUSMarket(const QByteArray &bytes, std::array<MarketRowRecord, USMarketRows> &table)
{
    return DecodeBytes(bytes, table);
}

void ReadStocks()
{
    const QString path = StockSetPath(CurrentSet);
    const std::optional<QByteArray> bytes =
        ReadOrSay(path, QStringLiteral("Nothing was read from it, and it is not saved over until it can be read."),
                  QStringLiteral("Stocks_ReadStocks"));
    if (!bytes)
        return;  // the table and its count stay as they were
    // The table is the file's now: what a refused save of a set brought is shown no more.
    for (int set = 0; set < SetCount; ++set)
        NoteFileNoLongerShown(StockSetPath(set));
    Stocks.fill(StockRecord{});
    const bool clean = DecodeBytes(*bytes, Stocks);
    StockCount = CountUsed(Stocks, StockRows - 1);
    if (!clean)
        KeepDamagedFile(path, StockCount, QStringLiteral("stock"), QStringLiteral("stocks"),
                        QStringLiteral("Stocks_ReadStocks"));
}

bool ReadSetFile(int setNumber, std::array<StockRecord, StockRows> &table, FileReadError *error)
{
    const QString path = StockSetPath(setNumber);
    FileReadError why = FileReadError::None;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, kMaxFileBytes, &why);
    if (!bytes && why != FileReadError::NotFound) {
        if (error)
            *error = why;
        return false;
    }
    NoteFileRead(path);
    table.fill(StockRecord{});
    if (bytes && !DecodeBytes(*bytes, table))
        KeepDamagedFile(path, CountUsed(table, StockRows - 1), QStringLiteral("stock"), QStringLiteral("stocks"),
                        QStringLiteral("Stocks_ReadSetFile"));
    return true;
}

bool SaveStocks(FileWriteError *error)
{
    return SaveSetFile(CurrentSet, Stocks, error);
}

bool SaveSetFile(int setNumber, const std::array<StockRecord, StockRows> &table, FileWriteError *error)
{
    // The main window shows the current set from the table in memory.
    const bool shown = setNumber == CurrentSet && &table == &Stocks;
    return SaveFile(StockSetPath(setNumber), EncodeStocks(table), QStringLiteral("Stocks_SaveStocks"), shown, error);
}

void ReadPortfolio()
{
    const QString path = PortfolioPath();
    const std::optional<QByteArray> bytes = ReadOrSay(
        path,
        QStringLiteral("Nothing was read from it: the portfolio shows no transactions, and the file is not saved over "
                       "until it can be read."),
        QStringLiteral("Stocks_ReadPortfolio"));
    Portfolio.fill(TransactionRecord{});
    const bool clean = !bytes || DecodeBytes(*bytes, Portfolio);
    PortfolioCount = CountUsed(Portfolio, PortfolioRows - 2);
    if (!clean)
        KeepDamagedFile(path, CountUsed(Portfolio, PortfolioRows - 1), QStringLiteral("transaction"),
                        QStringLiteral("transactions"), QStringLiteral("Stocks_ReadPortfolio"));
}

bool SavePortfolio(FileWriteError *error)
{
    // The portfolio's sheets read the file again before they show it.
    return SaveFile(PortfolioPath(), EncodePortfolio(Portfolio), QStringLiteral("Stocks_SavePortfolio"), false,
                    error);
}

void ReadUSMarket()
{
    // Read quietly, in the midst of an update run too; a file there that could not be read
    // is not saved over until it can be, as a user's tables are not (the refused save is
    // logged).
    const QString path = USMarketPath();
    FileReadError error = FileReadError::None;
    const std::optional<QByteArray> bytes = ReadDataFile(path, error);
    if (bytes)
        NoteFileRead(path);
    else
        NoteFileNotRead(path, error);
    USMarket.fill(MarketRowRecord{});
    const bool clean = !bytes || DecodeBytes(*bytes, USMarket);
    if (!clean) {
        int rows = 0;
        for (const MarketRowRecord &row : USMarket)
            if (!row.LastTrade.isEmpty() || !row.Time.isEmpty() || !row.Change.isEmpty() || !row.PctChange.isEmpty())
                ++rows;
        KeepDamagedFile(path, rows, QStringLiteral("index row"), QStringLiteral("index rows"),
                        QStringLiteral("Stocks_ReadUSMarket"));
    }
}

bool SaveUSMarket(FileWriteError *error)
{
    // The U.S. market sheet reads the file again before it shows it.
    return SaveFile(USMarketPath(), EncodeUSMarket(USMarket), QStringLiteral("Stocks_SaveUSMarket"), false, error);
}

bool StoreStocks(const QString &kept)
{
    FileWriteError error = FileWriteError::Failed;
    const bool saved = SaveStocks(&error);
    if (!saved)
        SayFileNotSaved(StockSetPath(CurrentSet), kept, error);
    ReadStocks();
    return saved;
}

bool StorePortfolio()
{
    FileWriteError error = FileWriteError::Failed;
    const bool saved = SavePortfolio(&error);
    if (!saved)
        SayFileNotSaved(PortfolioPath(), QStringLiteral("The portfolio keeps the transactions it had."), error);
    ReadPortfolio();
    return saved;
}
