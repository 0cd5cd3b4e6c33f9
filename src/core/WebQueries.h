// Addresses of the four research dialogs (stock screen, chart explorer, technical graphs,
// headline query) and the tables behind their lists; pure functions of the choices.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// ---- Stock screen ----
struct IndustryRow
{
    const char *name;
    int code;
};
// The 207 rows of the industry list, "All Industries" first, with the code each sends.
const std::vector<IndustryRow> &IndustryRows();

struct ScreenChoice
{
    // Index of the chosen option of each group; 0 ("None") sends nothing.
    int sandp = 0, book = 0, pe = 0, est = 0, analyst = 0, peg = 0, hist = 0, yield = 0;
    int industryRow = 0; // -1: no row selected
};
QString ScreenAddress(const ScreenChoice &choice);

// ---- Chart explorer ----
struct ChartItem
{
    const char *caption;
    const char *value; // sent as it is; nullptr: the list's no-match value
};
struct ChartList
{
    const char *key;
    std::vector<ChartItem> items;
    const char *noMatch;
};
// The lists, in the order of the saved options: background, display, frequency (intraday
// set), compare index, lower indicator, moving average, size, upper indicator.
enum class ChartListId { Back, Disp, Frq, Index, Low, Move, Size, Up };
const ChartList &ChartLists(ChartListId id);
const std::vector<ChartItem> &DailyFrequencies();
// The value a list sends for its displayed text.
QString ChartValue(ChartListId id, const QString &text);

enum class FrequencySet { Intraday, Daily, Unchanged };
struct PeriodRow
{
    const char *label;
    const char *tip;
    FrequencySet set;
    int timeCode;
};
const std::array<PeriodRow, 15> &ChartPeriods();

struct ChartChoice
{
    QString symbol;          // the current stock; sent in upper case
    int periodPosition = 0;  // 0..14
    QString disp, back, size, move, up, low, index, freq; // displayed texts of the lists
    QString compareSymbol;   // sent as typed
    QString maval;           // the value box
};
QString ChartAddress(const ChartChoice &choice);
// The value box as a 16-bit integer; 0 when it does not convert.
int MovingAverageValue(const QString &text);

// The saved chart options: eight list indexes, the value box, the slider position.
struct ChartOptions
{
    std::array<int, 8> lists{}; // in ChartListId order
    QString maval;
    int slider = 0;
};
QString FormatChartOpt(const ChartOptions &options);
// Fields 1..10 as whole numbers in order; a field that is no whole number is nullopt. A text
// without its closing comma loses its last field; fields after the tenth are ignored.
std::vector<std::optional<int>> ParseChartOpt(const QString &text);

// ---- Technical graphs ----
struct GraphBox
{
    const char *caption;
    const char *text;
};
struct GraphCheck
{
    const char *caption;
    bool ticked;
};
struct GraphRow
{
    const char *caption;
    const char *key;
    std::vector<GraphBox> boxes;   // parameter boxes 0..
    std::vector<GraphCheck> checks; // check boxes 0..
};
const std::array<GraphRow, 11> &GraphTable();

struct SpanRow
{
    const char *label;
    const char *tip;
    int span;
};
const std::array<SpanRow, 11> &GraphSpans();

// The graph's indicator text from its boxes and check boxes; empty for a graph without one.
QString GraphIndicator(const QString &key, const QString &symbol, const std::array<QString, 3> &boxes,
                  const std::array<bool, 3> &checks);
QString GraphAddress(const QString &indicator, int timespan);

// ---- Headline query ----
struct NewsDates
{
    QString fromDay, fromMonth, toDay, toMonth;
    bool operator==(const NewsDates &) const = default;
};
// The length value of a length caption ("24 Hours" -> 24); 0 when it has none.
int NewsLengthValue(const QString &caption);
// The boxes as the window opens on `today` (length 7 days).
NewsDates NewsDatesOnLoad(const QDate &today);
// Recomputes the From date for a chosen length.
void ChooseNewsLength(int length, const QDate &today, NewsDates &dates);
// A day box that loses the focus: not a number empties it, one character gets a "0".
QString CheckedDay(const QString &text);
// A month box that loses the focus: one character gets a "0".
QString PaddedMonth(const QString &text);
// Empty boxes get their defaults, as the query fills them.
void FillNewsDefaults(const QDate &today, NewsDates &dates);
// Stock 1 always, Stocks 2 to 5 when they hold 3 characters or more, joined by "+".
QString NewsSymbols(const std::array<QString, 5> &symbols);
QString NewsAddress(const std::array<QString, 5> &symbols, int length, const NewsDates &dates);
