// Shared fixture of the record-store tests: a fresh program folder and empty tables.
#pragma once

#include "platform/MsgBox.h"
#include "stocks/StockRecords.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>

class StocksTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString FilePath(const QString &name) const { return m_home.filePath(name); }
    QByteArray FileBytes(const QString &name) const;
    void WriteBytes(const QString &name, const QByteArray &bytes) const;

    QTemporaryDir m_home;
    QByteArray m_savedHome;
    // No box ever waits for a user here; tests read what was asked.
    // A member, so that a derived fixture's own script (made later) takes the answers.
    MsgBoxScript m_boxes;
};

// Builds the expected bytes of a data file field by field, by hand.
class Bytes
{
public:
    Bytes &text(const QByteArray &ansi)
    {
        shortInt(qint16(ansi.size()));
        m_b += ansi;
        return *this;
    }
    Bytes &single(float v) { return le(std::bit_cast<quint32>(v)); }
    Bytes &dbl(double v) { return le(std::bit_cast<quint64>(v)); }
    Bytes &shortInt(qint16 v) { return le(quint16(v)); }
    Bytes &zeros(int n)
    {
        m_b += QByteArray(n, '\0');
        return *this;
    }
    QByteArray bytes() const { return m_b; }

private:
    template <class T> Bytes &le(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian<T>(v, buf);
        m_b.append(buf, sizeof(T));
        return *this;
    }
    QByteArray m_b;
};

// A stock row with every quote text filled from the symbol, for lookup tests.
StockRecord QuotedStock(const QString &symbol);

class QDialog;
// Runs act on the next modal dialog as soon as it is shown (from inside its exec()).
void OnNextModal(std::function<void(QDialog *)> act);
