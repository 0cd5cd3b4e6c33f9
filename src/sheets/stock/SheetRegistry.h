// The one table of per-stock sheet builders: sheet kind and builder name to function,
// so the tree, the stock strip and the Zoom command can call a builder by name.
#pragma once

#include <QString>
#include <QVector>

struct StockSheetEntry
{
    QString Kind;      // as stored in CurrentView ("ABS", "Call" ...)
    QString Builder;   // the builder's name ("FG_ABS", "FG_Calls" ...)
    bool Zooms;        // honours ZoomMode
    void (*Build)();
};

// Every per-stock builder, in the order of the sheet index.
const QVector<StockSheetEntry>& StockSheetTable();

// The entry whose kind or builder name equals the text exactly; null when none.
const StockSheetEntry* FindStockSheet(const QString& kindOrBuilder);

// Runs the builder named by kind or builder name; false when there is none.
bool BuildStockSheet(const QString& kindOrBuilder);
