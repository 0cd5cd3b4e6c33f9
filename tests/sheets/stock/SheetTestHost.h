// Test bench for the sheet builders: a fake main window with a real grid, a temporary
// program folder with its cache folder, and one stock "TST" named "Test Corp".
#pragma once

#include "core/SharedState.h"
#include "FakeSheetHost.h"
#include "platform/controls/FlexGrid.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "stocks/StockRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Texts in failure reports as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class SheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetAppPath(dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/Cache/DataSheet"));
        ResetSharedState();
        ResetStockTables();
        Stocks[0].Symbol = QStringLiteral("TST");
        Stocks[0].Name = QStringLiteral("Test Corp");
        StockCount = 1;
        CurrentSymbol = QStringLiteral("TST");
        host.RowHeightUnit = 240;
        SetHost(&host);
    }
    void TearDown() override
    {
        SetHost(nullptr);
        ResetSharedState();
        ResetStockTables();
    }

    // Writes the cache page of TST with the suffix, as windows-1252 bytes.
    void Page(const char* suffix, const QString& text)
    {
        ASSERT_TRUE(WriteAnsiFileAtomic(dir.path() + QStringLiteral("/Cache/DataSheet/TST") + QLatin1String(suffix), text));
    }
    // Copies a fixture page of tests/fixtures/sheets into the cache as TST's page.
    void Fixture(const char* name, const char* suffix)
    {
        QFile f(QStringLiteral(BRIX_FIXTURES "/sheets/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        ASSERT_TRUE(WriteFileAtomic(dir.path() + QStringLiteral("/Cache/DataSheet/TST") + QLatin1String(suffix), f.readAll()));
    }

    FlexGrid& G() { return host.grid; }
    QString Cell(int r, int c) { return host.grid.TextMatrix(r, c); }
    const FlexCell& Look(int r, int c) { return host.grid.CellAt(r, c); }
    // The one-cell message the main grid shows, or a null text when it shows a sheet.
    QString Message()
    {
        if (host.grid.Rows() != 1 || host.grid.GridLines() != 0)
            return QString();
        return host.grid.TextMatrix(0, 0);
    }
    // The message that took the sheet's place ("" for the one blank cell), or nullopt while
    // the main grid shows a sheet.
    std::optional<QString> Shown()
    {
        if (host.grid.Rows() != 1 || host.grid.GridLines() != 0)
            return std::nullopt;
        return host.grid.TextMatrix(0, 0);
    }

    QTemporaryDir dir;
    FakeSheetHost host;
};

inline const QString NoInfo = QStringLiteral("Brixantello do not have additional information for Test Corp");
