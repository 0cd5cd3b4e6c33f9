// The task table of the update run, as data.
#include "UpdateTaskTable.h"

namespace {

std::vector<UpdateTaskRow> BuildTable()
{
    std::vector<UpdateTaskRow> rows;
    auto add = [&rows](int box, int number = 0, int exchange = 0, const char* code = nullptr,
                       const char* title = nullptr) {
        UpdateTaskRow row;
        row.Box = box;
        row.Number = number;
        row.Exchange = exchange;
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
    for (int i = 0; i < 22; ++i)
        add(61 + i, 0, 0, funds[i]);

    for (int box = 83; box <= 87; ++box)
        add(box, box - 83);
    return rows;
}

} // namespace

const std::vector<UpdateTaskRow>& UpdateTaskTable()
{
    static const std::vector<UpdateTaskRow> table = BuildTable();
    return table;
}

const UpdateTaskRow* FindUpdateTask(int box)
{
    for (const UpdateTaskRow& row : UpdateTaskTable()) {
        if (row.Box == box)
            return &row;
    }
    return nullptr;
}
