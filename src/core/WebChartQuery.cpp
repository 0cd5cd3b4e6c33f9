// The chart explorer's lists, period table, saved options and address.
#include "core/WebQueries.h"

#include "core/WebLinkText.h"

#include <limits>

namespace {

// ChartLists reads this array by the numeric value of ChartListId, so the order of the eight
// entries has to follow that enum. Each entry holds the list's name, its caption/value pairs and
// the value sent when a caption has no code or is not found.
const std::array<ChartList, 8> &Lists()
{
    // A function-local static is built once, on the first call. Later calls return the same array,
    // so references handed out stay valid for the life of the program.
    static const std::array<ChartList, 8> lists = {{
        // Background: "Black" has no code of its own and sends the no-match value.
        {"style",
         {{"Default", "1"}, {"Black Grids", "3"}, {"B & W", "9"}, {"Black", nullptr}, {"Three Tone", "7"},
          {"Presentation", "8"}, {"Blue", "10"}},
         "0"},
        {"type",
         {{"Hide Price", "0"}, {"HLC", "1"}, {"OHLC", "2"}, {"Candlestick", "4"}, {"Mountain", "8"},
          {"Bar Charts", "16"}, {"Dot", "32"}, {"Close", "64"}, {"Logarithmic", "128"}},
         "0"},
        {"freq", {{"1-Minute", "9"}, {"5-Minute", "6"}, {"15-Minute", "7"}, {"Hourly", "8"}}, ""},
        {"compidx",
         {{"<None>", "aaaaa:0"}, {"S&P 500", "sp500:3377"}, {"DJIA", "djia:1643"}, {"NASDAQ", "nasdaq:3291"},
          {"----------", "zzzzz:0"}, {"Russell 2000", "rut:4166"}, {"Technology", "xci:565"},
          {"Internet", "iix:144590"}, {"Broker/Dealers", "xbd:12400"}, {"Oil & Gas", "xoi:567"},
          {"Gold & Silver", "xau:3599"}, {"Utilities", "djua:1645"}, {"Transportation", "djta:1644"},
          {"Airlines", "xal:13882"}},
         ""},
        {"lf",
         {{"<None>", "0"}, {"Volume", "1"}, {"Volume+", "268435456"}, {"RSI", "2"}, {"MACD", "4"}, {"OBV", "8"},
          {"Fast Stochastic", "16"}, {"Slow Stochastic", "32"}, {"ROC", "128"}, {"Williams %R", "256"},
          {"Money Flow", "512"}, {"Vol Accumulation", "4096"}, {"Volatility Fast", "8192"},
          {"Volatility Slow", "16384"}, {"Momentum", "65536"}, {"Ult Oscillator", "131072"},
          {"% Short Interest", "1073741824"}, {"Rolling EPS", "67108864"}, {"P/E Ratio", "16777216"},
          {"P/E Ranges", "8388608"}, {"Rolling Dividend", "134217728"}, {"Yield", "33554432"},
          {"Up/Down Ratio", "262144"}, {"Arms Index (TRIN)", "524288"}, {"A/D Line (Breadth)", "1048576"},
          {"A/D Line (Daily)", "2097152"}, {"% Compare", "4194304"}},
         "0"},
        {"ma",
         {{"<None>", "0"}, {"SMA", "1"}, {"SMA (2-Line)", "3"}, {"SMA (3-Line)", "4"}, {"EMA", "2"},
          {"EMA (2-Line)", "5"}, {"EMA (3-Line)", "6"}},
         "0"},
        {"size", {{"Small", "1"}, {"Medium", "2"}, {"Large", "3"}}, "0"},
        {"uf",
         {{"<None>", "0"}, {"MA Envelopes", "4"}, {"Bollinger Bands", "8"}, {"Parabolic SAR", "16"},
          {"Volume by Price", "32"}, {"Price Channel", "128"}, {"Show Splits", "1024"}, {"Show Earnings", "2048"},
          {"Show Dividends", "4096"}, {"Show All Events", "7168"}, {"A/D Line", "512"}},
         "0"},
    }};
    return lists;
}

} // namespace

// The id is cast straight to an index with no check of its own, so the caller must pass one of the
// eight list ids.
const ChartList &ChartLists(ChartListId id)
{
    return Lists()[size_t(id)];
}

// None of these captions appears in the "freq" list. ChartValue with that list therefore finds no
// match for "Daily" or any other caption here, and returns that list's no-match value, the empty
// text.
const std::vector<ChartItem> &DailyFrequencies()
{
    // The service's codes for these are unknown: they send an empty value.
    static const std::vector<ChartItem> items = {
        {"Daily", nullptr}, {"Weekly", nullptr}, {"Monthly", nullptr}, {"Quarterly", nullptr}, {"Yearly", nullptr}};
    return items;
}

// Scans the list in order and compares each caption exactly, with case, so the first equal caption
// decides. Example: in the list where "Blue" is "10" and "Black" has no code, "Blue" gives "10",
// "Black" gives the no-match "0", and an unknown "Green" also gives "0".
QString ChartValue(ChartListId id, const QString &text)
{
    const ChartList &list = ChartLists(id);
    for (const ChartItem &item : list.items)
        if (text == QLatin1String(item.caption))
            return QLatin1String(item.value ? item.value : list.noMatch);
    return QLatin1String(list.noMatch);
}

// The time codes are not consecutive: there is no 8, and "YTD" and "All" use 19 and 20.
// ChartAddress sends only the time code of the chosen row. The captions are used as they stand.
const std::array<PeriodRow, 15> &ChartPeriods()
{
    using F = FrequencySet;
    static const std::array<PeriodRow, 15> rows = {{
        {"5 Mintues", "5 Mintues", F::Intraday, 1},
        {"15 Mintues", "15 Mintues", F::Intraday, 2},
        {"5 Days", "5 Dayes", F::Intraday, 3},
        {"Month", "Month", F::Daily, 4},
        {"2 Month", "2 Month", F::Daily, 5},
        {"3 Month", "3 Month", F::Daily, 6},
        {"6 Month", "6 Month", F::Unchanged, 7},
        {"YTD", "YTD", F::Daily, 19},
        {"Year", "Year", F::Daily, 9},
        {"2 Year", "2 Years", F::Daily, 10},
        {"3 Years", "3 Years", F::Daily, 11},
        {"4 Years", "4 Years", F::Daily, 12},
        {"5 Years", "5 Years", F::Daily, 13},
        {"Decade", "Decade", F::Daily, 14},
        {"All", "All", F::Unchanged, 20},
    }};
    return rows;
}

// Trims, then parses as a double, and keeps only values that round into the 16-bit range.
// Examples: " 12.6 " gives 13, "40000" gives 0, and "abc" or "" gives 0.
int MovingAverageValue(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !(v >= -32768.5 && v < 32767.5)) // NaN and infinities included
        return 0;
    return qRound(v);
}

// Builds the query with its keys in a fixed order. Each option caption goes through ChartValue, so
// an unknown caption still yields its list's no-match code. The main symbol is upper-cased before
// encoding, but the compare symbol is only encoded.
QString ChartAddress(const ChartChoice &c)
{
    const std::array<PeriodRow, 15> &periods = ChartPeriods();
    // A position outside the 15 rows, for example -1 or 15, falls back to row 0. That row sends
    // "&time=1".
    const int position = c.periodPosition >= 0 && c.periodPosition < int(periods.size()) ? c.periodPosition : 0;
    using WebLink::Encode;
    // Encode leaves only letters, digits and "-._~", so an "&" or "#" typed in the symbol cannot
    // add a key or end the query.
    QString q = QStringLiteral("/intchart/frames/chart.asp?symb=") + Encode(c.symbol.toUpper());
    q += QStringLiteral("&time=") + QString::number(periods[size_t(position)].timeCode);
    q += QStringLiteral("&freq=") + ChartValue(ChartListId::Frq, c.freq);
    q += QStringLiteral("&compidx=") + ChartValue(ChartListId::Index, c.index);
    q += QStringLiteral("&comp=") + Encode(c.compareSymbol);
    q += QStringLiteral("&uf=") + ChartValue(ChartListId::Up, c.up);
    q += QStringLiteral("&lf=") + ChartValue(ChartListId::Low, c.low);
    q += QStringLiteral("&ma=") + ChartValue(ChartListId::Move, c.move);
    // MovingAverageValue always gives a whole number, so this value needs no encoding.
    q += QStringLiteral("&maval=") + QString::number(MovingAverageValue(c.maval));
    q += QStringLiteral("&type=") + ChartValue(ChartListId::Disp, c.disp);
    q += QStringLiteral("&style=") + ChartValue(ChartListId::Back, c.back);
    q += QStringLiteral("&size=") + ChartValue(ChartListId::Size, c.size);
    q += QStringLiteral("&state=0&rand=881");
    // At puts the interactive-chart host's address in front of the already encoded path and query.
    return WebLink::At(Host::InteractiveCharts, q);
}

// Writes a leading comma, then each list index followed by a comma, then maval exactly as typed,
// then the slider value. Example: lists {1, 2}, maval "20" and slider 3 give ",1,2,20,3,". The
// list indices and maval come out in the same field order that ParseChartOpt reads back.
QString FormatChartOpt(const ChartOptions &o)
{
    QString text = QStringLiteral(",");
    for (int index : o.lists)
        text += QString::number(index) + QLatin1Char(',');
    return text + o.maval + QLatin1Char(',') + QString::number(o.slider) + QLatin1Char(',');
}

// Reads each field that lies between two consecutive commas; text before the first comma is
// ignored. Each field is trimmed and parsed as a whole number. A field that is not numeric, is
// empty, or lies outside the int range becomes nullopt. Example: ",1,,x,3," gives {1, nullopt,
// nullopt, 3}, and text with no comma gives an empty vector.
std::vector<std::optional<int>> ParseChartOpt(const QString &text)
{
    std::vector<std::optional<int>> fields;
    qsizetype comma = text.indexOf(QLatin1Char(','));
    // Stops after ten fields, so any further fields in a longer text are dropped.
    while (comma >= 0 && fields.size() < 10) {
        const qsizetype next = text.indexOf(QLatin1Char(','), comma + 1);
        // Text after the last comma has no closing comma, so it is never returned as a field.
        if (next < 0)
            break;
        bool ok = false;
        const qlonglong v = text.mid(comma + 1, next - comma - 1).trimmed().toLongLong(&ok);
        if (ok && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            fields.push_back(int(v));
        else
            fields.push_back(std::nullopt);
        comma = next;
    }
    return fields;
}
