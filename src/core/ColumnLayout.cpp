// Reading and writing the saved column order.
#include "core/ColumnLayout.h"

#include "core/FileNotRead.h"
#include "core/FileNotSaved.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"

#include <QFile>
#include <QtEndian>

ColumnLayoutTable ColumnLayout;

namespace {

template <typename T>
void Put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <typename T>
bool Take(const QByteArray &in, qsizetype &at, T *value)
{
    if (at < 0 || in.size() - at < qsizetype(sizeof(T)))
        return false;
    *value = qFromLittleEndian<T>(in.constData() + at);
    at += qsizetype(sizeof(T));
    return true;
}

} // namespace

QByteArray EncodeColumnLayout(const ColumnLayoutTable &table)
{
    QByteArray out;
    for (const ColumnLayoutRecord &r : table) {
        QByteArray header = EncodeAnsi(r.Header);
        if (header.size() > 0x7FFF)
            header.truncate(0x7FFF);
        Put<quint16>(out, quint16(header.size()));
        out.append(header);
        Put<qint16>(out, r.Spare);
        Put<qint32>(out, r.Position);
        Put<qint32>(out, r.Column);
    }
    return out;
}

ColumnLayoutTable DecodeColumnLayout(const QByteArray &bytes)
{
    ColumnLayoutTable table{};
    qsizetype at = 0;
    for (ColumnLayoutRecord &r : table) {
        quint16 length = 0;
        ColumnLayoutRecord read;
        if (!Take(bytes, at, &length) || bytes.size() - at < qsizetype(length))
            break;
        read.Header = DecodeAnsi(bytes.mid(at, length));
        at += length;
        if (!Take(bytes, at, &read.Spare) || !Take(bytes, at, &read.Position) || !Take(bytes, at, &read.Column))
            break;
        r = read;
    }
    return table;
}

QString LayOutPath() { return AppPath() + QStringLiteral("/LayOut.dat"); }

void LoadLayOut()
{
    ColumnLayout = ColumnLayoutTable{};
    const QString path = LayOutPath();
    if (!QFile::exists(path)) {
        // An empty file holds nothing to lose: a folder that takes none is no failure here.
        [[maybe_unused]] const bool made = WriteNewFile(path, QByteArray());
        return;
    }
    // Only the 21 records count; a long tail behind them is not read. What cannot be read
    // (a folder or a pipe in the file's place too) leaves the layout as it comes, and is said.
    QFile file(path);
    FileReadError error = FileReadError::None;
    if (!OpenFileForReading(file, &error)) {
        ReportFileNotRead(path, error,
                          QStringLiteral("Nothing was read from it: the columns keep their usual order, and the file "
                                         "is not saved over until it can be read."),
                          QStringLiteral("Brixantello"), QStringLiteral("LoadLayOut"));
        return;
    }
    NoteFileRead(path);
    ColumnLayout = DecodeColumnLayout(file.read(qint64(ColumnLayoutRows) * (12 + 0xFFFF)));
}

void SaveLayOut()
{
    FileWriteError error = FileWriteError::NotReadNotSavedOver;
    if (LastReadFailed(LayOutPath()) || !WriteFileAtomic(LayOutPath(), EncodeColumnLayout(ColumnLayout), &error))
        LogFileNotSaved(error, LayOutPath(), QStringLiteral("Brixantello"), QStringLiteral("SaveLayOut"));
}
