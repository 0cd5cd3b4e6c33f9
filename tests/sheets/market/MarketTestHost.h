// Test bench for the market sheets: the stock-sheet bench with fixed cache pages, Zoom
// window lookup and a snapshot of the main grid's texts.
#pragma once

#include "sheets/stock/SheetTestHost.h"

#include "gridview/frmZoom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/CacheNames.h"

#include <QApplication>
#include <QFile>
#include <QStringList>


class MarketTest : public SheetTest
{
protected:
    void TearDown() override
    {
        for (frmZoom* z : Zooms())
            delete z;
        SheetTest::TearDown();
    }

    // Where the update task stores the page of that name (the table's spelling).
    QString CachePathOf(const QString& name)
    {
        return dir.path() + QStringLiteral("/Cache/DataSheet/") + CanonicalCacheName(name);
    }
    // Writes a fixed cache page as windows-1252 bytes.
    void Put(const QString& name, const QString& text) { ASSERT_TRUE(WriteAnsiFileAtomic(CachePathOf(name), text)); }
    // Copies tests/fixtures/market/<fixture> into the cache under `name`.
    void Copy(const QString& fixture, const QString& name)
    {
        ASSERT_TRUE(WriteFileAtomic(CachePathOf(name), FixtureBytes(fixture)));
    }
    static QByteArray FixtureBytes(const QString& fixture)
    {
        QFile f(QStringLiteral(BRIX_FIXTURES "/market/") + fixture);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
        return f.readAll();
    }
    static QString FixtureText(const QString& fixture) { return QString::fromLatin1(FixtureBytes(fixture)); }

    static QList<frmZoom*> Zooms()
    {
        QList<frmZoom*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* z = qobject_cast<frmZoom*>(w))
                found << z;
        return found;
    }

    // Every text of a grid, row by row, cells joined by "|".
    static QStringList Texts(const FlexGrid& g)
    {
        QStringList rows;
        for (int r = 0; r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.Cols(); ++c)
                cells << g.TextMatrix(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    QStringList Texts() { return Texts(host.grid); }
    static QByteArray FileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int Unit() const { return 240; }
    int Height(int r) { return host.grid.RowHeight(r); }
    // Per cent of the grid's width that column c takes, to a whole number.
    int WidthPct(const FlexGrid& g, int c) { return qRound(100.0 * g.ColWidth(c) / g.Width()); }
    bool IsLink(int r, int c) { return Look(r, c).underline && Look(r, c).foreColor == 0xFF0000; }
};
