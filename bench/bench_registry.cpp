// The settings store on a settings file of 224,000 keys (15.6 MB) and on one of 256,000
// values in a single key: loading it, and storing one value (which writes the whole file),
// each beside a plain baseline that does the least such a job needs. Loading is set beside
// a reader that cuts the same text into lines and puts every key and value line into one
// hash table; storing beside writing the same bytes, already made, to the same file. The heap
// the loaded store keeps is held in proportion to the file: its text is kept as UTF-16, and
// each key and value costs a few small blocks, so a file of short lines costs most.
#include "SideBySide.h"

#include "platform/files/AnsiText.h"
#include "platform/files/Registry.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Telvor\\Brixantello5");

QByteArray Head()
{
    return "REGEDIT4\r\n\r\n[" + kKey.toLatin1()
           + "]\r\n\"RunOnce\"=\"1\"\r\n\"Thanks\"=\"1\"\r\n\"SplashDelay\"=\"0\"\r\n\"Prompt\"=\"0\"\r\n"
             "\"LastGroup\"=\"0\"\r\n\r\n["
           + kKey.toLatin1() + "\\Groups]\r\n\r\n";
}

// 224,000 keys of one value each, as the file a user's program wrote.
QByteArray ManyKeys()
{
    QByteArray b = Head();
    for (int i = 0; i < 224000; ++i)
        b += "[" + kKey.toLatin1() + "\\S" + QByteArray::number(i) + "]\r\n\"N\"=\"" + QByteArray::number(i)
             + "\"\r\n\r\n";
    return b;
}

QByteArray ManyValues()
{
    QByteArray b = Head() + "[" + kKey.toLatin1() + "\\Many]\r\n";
    for (int i = 0; i < 256000; ++i)
        b += "\"Value" + QByteArray::number(i).rightJustified(6, '0') + "\"=\"v" + QByteArray::number(i) + "\"\r\n";
    return b;
}

// The least a loader does: the text cut into lines, each key line and each value line (by
// its key and its name, folded) in one table. No types, no parents, no checks.
qsizetype PlainLoad(const QString &path)
{
    const QString text = DecodeAnsi(*ReadFileBytes(path, RegistryStore::MaxFileBytes));
    QHash<QString, QString> table;
    QString key;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).mid(pos, end - pos).trimmed();
        pos = end + 1;
        if (line.startsWith(QLatin1Char('['))) {
            key = line.mid(1, line.size() - 2).toString().toLower();
            table.insert(key, QString());
        } else if (line.startsWith(QLatin1Char('"'))) {
            const qsizetype eq = line.indexOf(QLatin1String("\"="));
            if (eq > 0)
                table.insert(key + QLatin1Char('\\') + line.mid(1, eq - 1).toString().toLower(),
                             line.mid(eq + 2).toString());
        }
    }
    return table.size();
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

struct SettingsFile
{
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    bool written = false;
    explicit SettingsFile(QByteArray content) : path(dir.filePath(QStringLiteral("registry.reg"))), bytes(std::move(content))
    {
        written = WriteFileAtomic(path, bytes);
    }
};

void Load(benchmark::State &state, const std::string &name, const QByteArray &content, const QString &probeKey)
{
    const SettingsFile file(content);
    RegistryStore &store = RegistryStore::Instance();
    store.Open(QString());
    Bench::TidyHeap();
    const size_t heapBefore = HeapInUse();
    store.Open(file.path);
    const double heapMb = double(HeapInUse() - heapBefore) / (1024 * 1024);
    const double fileMb = double(file.bytes.size()) / (1024 * 1024);
    const bool same = file.written && store.LoadProblem().isEmpty() && store.ParseNotes().isEmpty() && store.Value(probeKey, QStringLiteral("N"))
                      && ReadFileBytes(file.path, RegistryStore::MaxFileBytes) == file.bytes;
    if (!Bench::SameResult(state, same, name + ": the store did not load the file whole, or wrote over it"))
        return;
    Bench::Limit(name + ": heap kept / file size", heapMb / fileMb, 16.0);
    Bench::Alternate(state, name, "plain line table", 0.25,
                     [&] {
                         store.Open(file.path);
                         return store.KeyExists(probeKey);
                     },
                     [&] { return PlainLoad(file.path); });
    state.SetBytesProcessed(int64_t(state.iterations()) * file.bytes.size());
    state.counters["file_MB"] = fileMb;
    state.counters["heap_MB"] = heapMb;
    store.Open(QString());
}

void BM_Load_224000Keys(benchmark::State &state)
{
    QByteArray content = ManyKeys();
    // The probe: a key of the file with a value named "N".
    Load(state, "load 224,000 keys", content, kKey + QStringLiteral("\\S223999"));
}

void BM_Load_256000ValuesInOneKey(benchmark::State &state)
{
    QByteArray content = ManyValues();
    content += "[" + kKey.toLatin1() + "\\Probe]\r\n\"N\"=\"1\"\r\n";
    Load(state, "load 256,000 values in one key", content, kKey + QStringLiteral("\\Probe"));
}

// Storing one value writes the whole file again: beside writing the same bytes, made before.
void BM_Save_224000Keys(benchmark::State &state)
{
    const SettingsFile file(ManyKeys());
    RegistryStore &store = RegistryStore::Instance();
    store.Open(file.path);
    int n = 0;
    const bool stored = store.SetValue(kKey, QStringLiteral("LastGroup"), RegistryValue{REG_SZ, "1"});
    const QByteArray written = *ReadFileBytes(file.path, RegistryStore::MaxFileBytes);
    const QString other = QFileInfo(file.path).absolutePath() + QStringLiteral("/plain.reg");
    if (!Bench::SameResult(state, file.written && stored && written.size() > file.bytes.size() * 9 / 10,
                           "save 224,000 keys: the value was not stored"))
        return;
    Bench::Alternate(state, "save 224,000 keys", "write the bytes", 0.33,
                     [&] {
                         return store.SetValue(kKey, QStringLiteral("LastGroup"),
                                               RegistryValue{REG_SZ, QByteArray::number(++n % 10)});
                     },
                     [&] { return WriteFileAtomic(other, written); }, Bench::Timing::Wall);
    state.SetBytesProcessed(int64_t(state.iterations()) * written.size());
    store.Open(QString());
}

BENCHMARK(BM_Load_224000Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_256000ValuesInOneKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_224000Keys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The store's first use opens the file $BRIX_REGISTRY names: an empty temporary one.
    QTemporaryDir none;
    qputenv("BRIX_REGISTRY", none.filePath(QStringLiteral("none.reg")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::PrintRatios();
    return 0;
}
