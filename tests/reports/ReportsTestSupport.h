// Shared fixture of the report tests: a program folder of the test's own with the cache
// folders, a fixed clock and date format, empty stock tables and a recorded shell.
#pragma once

#include "platform/Shell.h"
#include "stocks/StockRecords.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ReportsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies tests/fixtures/reports/source/<name> into Cache/DataSheet.
    void UseSource(const QString &name) const;
    QByteArray FileBytes(const QString &path) const;
    QString Home() const { return m_home.path(); }
    // Makes `symbol` the current stock, row 0 of the set, with that company name.
    static void SelectStock(const QString &symbol, const QString &name);

    QTemporaryDir m_home;
    std::unique_ptr<ShellRecorder> m_shell;
};

QString FixturePath(const QString &relative);
// Compares bytes with the golden file; BRIX_UPDATE_GOLDEN=1 rewrites the golden instead.
void ExpectGolden(const QByteArray &actual, const QString &golden);
// Two stocks made to test the readers: a comma and an ampersand in the name, a grouped
// volume, a February date, an empty volume.
void FillTwoStocks();
