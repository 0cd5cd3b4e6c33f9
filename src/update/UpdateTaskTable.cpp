// The task table of the update run, as data.
#include "UpdateTaskTable.h"

#include "UpdateTasks.h"

namespace {

using TaskFn = void (*)(const UpdateTaskRow&);

// The task of a box that takes no arguments.
TaskFn PlainTask(int box)
{
    // Captureless lambdas convert to plain function pointers, which lets each case return a
    // TaskFn; a box with no case gets null.
    switch (box) {
    case 0: return [](const UpdateTaskRow&) { UpdateRec(); };
    case 1: return [](const UpdateTaskRow&) { UpdatePrices(); };
    case 2: return [](const UpdateTaskRow&) { UpdateNews(); };
    case 5: return [](const UpdateTaskRow&) { UpdateEE(); };
    case 6: return [](const UpdateTaskRow&) { UpdateQR(); };
    case 7: return [](const UpdateTaskRow&) { UpdateIT(); };
    case 8: return [](const UpdateTaskRow&) { UpdateOptions(); };
    case 9: return [](const UpdateTaskRow&) { UpdateSplit(); };
    case 10: return [](const UpdateTaskRow&) { UpdateUPH(); };
    case 11: return [](const UpdateTaskRow&) { UpdateDNH(); };
    case 12: return [](const UpdateTaskRow&) { UpdateNMR(); };
    case 13: return [](const UpdateTaskRow&) { UpdateBRP(); };
    case 14: return [](const UpdateTaskRow&) { UpdateProfile(); };
    case 15: return [](const UpdateTaskRow&) { UpdateSurp(); };
    case 16: return [](const UpdateTaskRow&) { UpdateWinners(); };
    case 17: return [](const UpdateTaskRow&) { UpdateLosers(); };
    case 18: return [](const UpdateTaskRow&) { UpdateUpDown(); };
    case 19: return [](const UpdateTaskRow&) { UpdateAdvise(); };
    case 50: return [](const UpdateTaskRow&) { UpdateUS(); };
    case 51: return [](const UpdateTaskRow&) { UpdateWMarket(); };
    case 52: return [](const UpdateTaskRow&) { Update_IPO_Last(); };
    case 53: return [](const UpdateTaskRow&) { Update_IPO_News(); };
    case 54: return [](const UpdateTaskRow&) { Update_IPO_Gain(); };
    case 55: return [](const UpdateTaskRow&) { Update_IPO_Loss(); };
    case 56: return [](const UpdateTaskRow&) { Update_IPO_Reg(); };
    case 57: return [](const UpdateTaskRow&) { Update_IPO_Price(); };
    case 58: return [](const UpdateTaskRow&) { Update_IPO_With(); };
    case 60: return [](const UpdateTaskRow&) { Update_OptSum(); };
    default: return nullptr;
    }
}

// The task of a box whose arguments come from its row.
TaskFn RowTask(int box)
{
    // These tasks read Code and Title from the row as Latin-1, so their rows must carry them, as
    // BuildTable does for boxes 3 and 4.
    if (box == 3 || box == 4)
        return [](const UpdateTaskRow& r) {
            UpdateStatement(QString::fromLatin1(r.Code), QString::fromLatin1(r.Title));
        };
    // Boxes 20 to 43 are the 24 market-movers rows: eight reports on three exchanges.
    if (box >= 20 && box <= 43)
        return [](const UpdateTaskRow& r) {
            UpdateBR(r.Number, QString::fromLatin1(r.Code), r.Exchange, QString::fromLatin1(r.Title));
        };
    // Boxes 61 to 82 match the 22 fund keys in BuildTable, one box each.
    if (box >= 61 && box <= 82)
        return [](const UpdateTaskRow& r) { UpdateFunds(QString::fromLatin1(r.Code)); };
    // Boxes 83 to 87 pass their calendar index, 0 to 4.
    if (box >= 83 && box <= 87)
        return [](const UpdateTaskRow& r) { UpdateFMS(r.Number); };
    // Any other box falls through to the tasks that take no arguments.
    return PlainTask(box);
}

// Rows go in ascending box order, which is the order the run visits them: 81 rows in all, with no
// row for boxes 44 to 49 or 59.
std::vector<UpdateTaskRow> BuildTable()
{
    std::vector<UpdateTaskRow> rows;
    auto add = [&rows](int box, int number = 0, int exchange = 0, const char* code = nullptr,
                       const char* title = nullptr) {
        UpdateTaskRow row;
        row.Box = box;
        // Run is chosen from the box number alone, so a row's arguments must suit its box's task.
        row.Run = RowTask(box);
        row.Number = number;
        row.Exchange = exchange;
        // Code and Title point at string literals, which live for the whole program, so the rows
        // hold no copies.
        row.Code = code;
        row.Title = title;
        rows.push_back(row);
    };

    add(0);
    add(1);
    add(2);
    add(3, 0, 0, "ABS", "   Updating Annual Balance Sheet...");
    add(4, 0, 0, "AIS", "   Updating Annual Income Statement...");
    for (int box = 5; box <= 19; ++box)
        add(box);

    // Market movers: eight reports, each on NASDAQ, NYSE and AMEX.
    static const char* const movers[8][3][2] = {
        {{"PG_Q", "Price-Gain (NASDAQ)"}, {"PG_N", "Price-Gain (NYSE)"}, {"PG_A", "Price-Gain (AMEX)"}},
        {{"PL_Q", "Price-Loss (NASDAQ)"}, {"PL_N", "Price-Loss (NYSE)"}, {"PL_A", "Price-Loss (AMEX)"}},
        {{"VG_Q", "Volume-Gain (NASDAQ)"}, {"VG_N", "Volume-Gain (NYSE)"}, {"VG_A", "Volume-Gain (AMEX)"}},
        {{"VL_Q", "Volume-Loss (NASDAQ)"}, {"VL_N", "Volume-Loss (NYSE)"}, {"VL_A", "Volume-Loss (AMEX)"}},
        {{"52-WPH_Q", "52-Week Price Highs (NASDAQ)"}, {"52-WPH_N", "52-Week Price Highs (NYSE)"},
         {"52-WPH_A", "52-Week Price Highs (AMEX)"}},
        {{"52-WPL_Q", "52-Week Price Lows (NASDAQ)"}, {"52-WPL_N", "52-Week Price Lows (NYSE)"},
         {"52-WPL_A", "52-Week Price Lows (AMEX)"}},
        {{"MAS_Q", "Most-Active Stocks (NASDAQ)"}, {"MAS_N", "Most-Active Stocks (NYSE)"},
         {"MAS_A", "Most-Active Stocks (AMEX)"}},
        {{"LMM_Q", "Largest Money Movers (NASDAQ)"}, {"LMM_N", "Largest Money Movers (NYSE)"},
         {"LMM_A", "Largest Money Movers (AMEX)"}},
    };
    // Exchange numbers in column order: column 0, NASDAQ, is 2; NYSE is 1; AMEX is 3. Report index
    // 4, column 1 gives box 33 with Number 5, Exchange 1 and "52-WPH_N".
    static const int exchanges[3] = {2, 1, 3};
    for (int report = 0; report < 8; ++report) {
        for (int column = 0; column < 3; ++column)
            add(20 + report * 3 + column, report + 1, exchanges[column], movers[report][column][0],
                movers[report][column][1]);
    }

    for (int box = 50; box <= 58; ++box)
        add(box);
    add(60);

    static const char* const funds[] = {
        "F_Conv", "F_Growth", "F_Equity", "F_Yield", "F_LMM", "F_Inter", "F_Precious", "F_Smith",
        "F_AIM", "F_Benham", "F_Dean", "F_Franklin", "F_Fidelity", "F_Merrill", "F_Janus",
        "F_Putnam", "F_Scudder", "F_Stagecoach", "F_Strong", "F_T", "F_Twentieth", "F_Vanguard",
    };
    // The count 22 must stay equal to the funds array's length and to the box range 61 to 82 in
    // RowTask.
    for (int i = 0; i < 22; ++i)
        add(61 + i, 0, 0, funds[i]);

    // Number is the calendar index, so box 85 calls UpdateFMS(2).
    for (int box = 83; box <= 87; ++box)
        add(box, box - 83);
    return rows;
}

} // namespace

const std::vector<UpdateTaskRow>& UpdateTaskTable()
{
    // Built once, on the first call; C++ makes that first initialisation thread-safe, and the rows
    // and any pointers into them stay valid for the program's life.
    static const std::vector<UpdateTaskRow> table = BuildTable();
    return table;
}

const UpdateTaskRow* FindUpdateTask(int box)
{
    // A linear search over the 81 rows; a box without a row, such as 44 or 100, gives null.
    for (const UpdateTaskRow& row : UpdateTaskTable()) {
        if (row.Box == box)
            return &row;
    }
    return nullptr;
}
