// Captions and places of the update-task boxes.
#include "core/settings/UpdateBoxTable.h"

#include <array>

namespace {

// Each entry gives a box its caption as a Latin-1 literal, its page of the settings window and
// whether it starts enabled. In kBoxes only the last two exchange rows (44..49) and box 59 are
// disabled.
struct Row
{
    const char* caption;
    int page;
    bool enabled;
};

// Index order; the exchange grid (20..49) carries captions only on its AMEX boxes.
constexpr std::array<Row, OptionsBoxCount> kBoxes = {{
    {"Update Recommendation Graph", 1, true},
    {"Update Current Stock Prices", 1, true},
    {"Update News", 1, true},
    {"Update Annual Balance Sheet", 1, true},
    {"Update Annual Incomes Statement", 1, true},
    {"Earnings Estimates and Recommendations", 1, true},
    {"Update Quarterly Reports ", 1, true},
    {"Insider Trades ", 1, true},
    {"Update Call/Put Options", 1, true},
    {"Update Splits History", 1, true},
    {"Update Upgrades History", 1, true},
    {"Update Downgrades History", 1, true},
    {"Rozuza Momentum Rating", 1, true},
    {"Broker Reports", 1, true},
    {"Profile", 1, true},
    {"Top 25  Earnings Surprises", 0, true},
    {"Percentage Winners", 0, true},
    {"Percentage Losers ", 0, true},
    {"Upgrades / Downgrades", 0, true},
    {"Weekly adviser service", 0, true},
    {"", 0, true}, {"", 0, true}, {"Largest % Gain In Price", 0, true},
    {"", 0, true}, {"", 0, true}, {"Largest % Loss In Price", 0, true},
    {"", 0, true}, {"", 0, true}, {"Largest % Gain In Volume", 0, true},
    {"", 0, true}, {"", 0, true}, {"Largest % Loss In Volume", 0, true},
    {"", 0, true}, {"", 0, true}, {"52-Week Price Highs", 0, true},
    {"", 0, true}, {"", 0, true}, {"52-Week Price Lows", 0, true},
    {"", 0, true}, {"", 0, true}, {"Most Active Stocks", 0, true},
    {"", 0, true}, {"", 0, true}, {"Largest Money Movers", 0, true},
    {"", 0, false}, {"", 0, false}, {"Most Recent Corporate Earnings", 0, false},
    {"", 0, false}, {"", 0, false}, {"Largest Short Interest", 0, false},
    {"U.S. Market Data", 2, true},
    {"International Market Data", 2, true},
    {"Latest IPO", 2, true},
    {"IPO News", 2, true},
    {"IPO Gainers", 2, true},
    {"IPO Losers", 2, true},
    {"IPO Registrations", 2, true},
    {"IPO Pricings", 2, true},
    {"IPO Withdrawals", 2, true},
    {"Broad Market Overviews *", 2, false},
    {"Options Market Summary", 2, true},
    {"Largest Convertible Bond", 3, true},
    {"Largest Growth Funds", 3, true},
    {"Largest Equity Funds", 3, true},
    {"Largest High-Yield Bond Funds", 3, true},
    {"Largest Money Market Funds", 3, true},
    {"Largest International Funds", 3, true},
    {"Largest Precious Metals Funds", 3, true},
    {"Smith Barney Mutual && Money Market Funds", 3, true},
    {"AIM Mutual && Money Market Funds", 3, true},
    {"Benham Mutual && Money Market Funds", 3, true},
    {"Dean Witter Mutual && Money Market Funds", 3, true},
    {"Franklin/Templeton Mutual && Money Market Funds", 3, true},
    {"Fidelity Mutual && Money Market Funds", 3, true},
    {"Merrill Lynch Mutual && Money Market Funds", 3, true},
    {"Janus Mutual && Money Funds", 3, true},
    {"Putnam Mutual && Money Market Funds", 3, true},
    {"Scudder Mutual && Money Market Funds", 3, true},
    {"Stagecoach Mutual && Money Market", 3, true},
    {"Strong Mutual && Money Market Funds", 3, true},
    {"T. Rowe Price Mutual && Money Market", 3, true},
    {"Twentieth Century Mutual && Money Market", 3, true},
    {"Vanguard Mutual && Money Market Funds", 3, true},
    {"Today's Splits", 2, true},
    {"This Week Splits", 2, true},
    {"Next Week's Splits", 2, true},
    {"Recently Announced", 2, true},
    {"Top Tech Splits", 2, true},
}};

// Both ends are included, so Range(50, 60) gives the eleven indices 50..60. When from is greater
// than to, the list is empty.
QList<int> Range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

} // namespace

// The table is converted to QString once, on the first call, and kept in a function-local static.
// Returned references therefore stay valid for the rest of the run.
const UpdateBoxInfo& UpdateBox(int index)
{
    static const std::array<UpdateBoxInfo, OptionsBoxCount> boxes = [] {
        std::array<UpdateBoxInfo, OptionsBoxCount> out;
        for (int i = 0; i < OptionsBoxCount; ++i)
            out[size_t(i)] = {QString::fromLatin1(kBoxes[size_t(i)].caption), kBoxes[size_t(i)].page, kBoxes[size_t(i)].enabled};
        return out;
    }();
    // An index outside 0..87 gets this shared default instead of reading past the array: an empty
    // caption, page 0, enabled.
    static const UpdateBoxInfo none;
    return index >= 0 && index < OptionsBoxCount ? boxes[size_t(index)] : none;
}

const SelectButtonInfo& SelectButton(int index)
{
    // Each button's boxes follow index order on its page. Page 2's boxes lie in two runs, 50..60
    // and the splits at 83..87, so its lists join two Ranges. Pages 2 and 3 list Clear before
    // Select, unlike pages 1 and 0.
    static const std::array<SelectButtonInfo, SelectButtonCount> buttons = {{
        {QStringLiteral("Select &All"), 1, 1, Range(0, 14)},
        {QStringLiteral("C&lear All"), 1, 0, Range(0, 14)},
        {QStringLiteral("&Select All"), 0, 1, Range(15, 49)},
        {QStringLiteral("C&lear All"), 0, 0, Range(15, 49)},
        {QStringLiteral("C&lear All"), 2, 0, Range(50, 60) + Range(83, 87)},
        {QStringLiteral("Select &All"), 2, 1, Range(50, 60) + Range(83, 87)},
        {QStringLiteral("C&lear All"), 3, 0, Range(61, 82)},
        {QStringLiteral("Select &All"), 3, 1, Range(61, 82)},
    }};
    // For an index outside 0..7 this default has an empty Boxes list, so a caller that walks the
    // list sets nothing.
    static const SelectButtonInfo none;
    return index >= 0 && index < SelectButtonCount ? buttons[size_t(index)] : none;
}

QString ExchangeCaption(int column)
{
    // Any column other than 0, 1 or 2 gets an empty caption.
    switch (column) {
    case 0: return QStringLiteral("AMEX");
    case 1: return QStringLiteral("NYSE");
    case 2: return QStringLiteral("NASDAQ");
    default: return {};
    }
}

// The exchange grid holds three boxes per row, from index 20. A column's boxes therefore start at
// 22 - column and step by 3. Column 0 gives 22, 25, …, 49, the captioned boxes. Column 2 gives 20,
// 23, …, 47. Any other column gives an empty list.
QList<int> ExchangeBoxes(int column)
{
    QList<int> out;
    if (column < 0 || column >= ExchangeCount)
        return out;
    for (int row = 0; row < 10; ++row)
        out << 22 - column + 3 * row;
    return out;
}
