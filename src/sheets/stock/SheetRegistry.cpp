// Table of the per-stock sheet builders.
#include "sheets/stock/SheetRegistry.h"

#include "sheets/stock/StockSheets.h"

// A function-local static, so the table is built once on the first call and lives for the whole
// run. The third field is false only for EG, EH, ER and EC, the builders that always draw into the
// main grid.
const QVector<StockSheetEntry>& StockSheetTable()
{
    static const QVector<StockSheetEntry> table = {
        {QStringLiteral("ABS"), QStringLiteral("FG_ABS"), true, FG_ABS},
        {QStringLiteral("AIS"), QStringLiteral("FG_AIS"), true, FG_AIS},
        {QStringLiteral("EG"), QStringLiteral("FG_EG"), false, FG_EG},
        {QStringLiteral("EH"), QStringLiteral("FG_EH"), false, FG_EH},
        {QStringLiteral("ER"), QStringLiteral("FG_ER"), false, FG_ER},
        {QStringLiteral("EC"), QStringLiteral("FG_EC"), false, FG_EC},
        {QStringLiteral("IT"), QStringLiteral("FG_IT"), true, FG_IT},
        {QStringLiteral("QR"), QStringLiteral("FG_QR"), true, FG_QR},
        {QStringLiteral("Call"), QStringLiteral("FG_Calls"), true, FG_Calls},
        {QStringLiteral("Put"), QStringLiteral("FG_Puts"), true, FG_Puts},
        {QStringLiteral("Options"), QStringLiteral("FG_Options"), true, FG_Options},
        {QStringLiteral("Split"), QStringLiteral("FG_Split"), true, FG_Split},
        {QStringLiteral("NMR"), QStringLiteral("FG_NMR"), true, FG_NMR},
        {QStringLiteral("UPH"), QStringLiteral("FG_UPH"), true, FG_UPH},
        {QStringLiteral("DNH"), QStringLiteral("FG_DNH"), true, FG_DNH},
        {QStringLiteral("BRP"), QStringLiteral("FG_BRP"), true, FG_BRP},
        {QStringLiteral("Profile"), QStringLiteral("FG_Profile"), true, FG_Profile},
    };
    return table;
}

// The match is exact and case-sensitive, on either field, and the first entry in table order wins.
// The pointer returned points into the static table, so it stays valid for the rest of the run.
const StockSheetEntry* FindStockSheet(const QString& kindOrBuilder)
{
    for (const StockSheetEntry& e : StockSheetTable())
        if (e.Kind == kindOrBuilder || e.Builder == kindOrBuilder)
            return &e;
    return nullptr;
}

// True only means a builder was found and called: the builders return nothing, so a build that
// ended on a message still gives true.
bool BuildStockSheet(const QString& kindOrBuilder)
{
    const StockSheetEntry* e = FindStockSheet(kindOrBuilder);
    if (!e)
        return false;
    // Calls the builder through the entry's plain function pointer, with no arguments; the builder
    // works on the current stock by itself.
    e->Build();
    return true;
}
