// The headline query's dates, symbols and address.
#include "core/WebQueries.h"

#include "core/WebLinkText.h"

namespace {

// Example: 3 gives "03", and 12 gives "12".
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Only a one-character text is padded: "7" gives "07", while "" and " 5" stay as they are.
QString PadOne(const QString &text)
{
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

// The value is written even when parsing fails, and is then 0.
bool IsNumber(const QString &text, double *value = nullptr)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (value)
        *value = v;
    return ok;
}

// A day or month number as a whole number; out-of-range values land outside 1..31 too.
int Whole(double v)
{
    // The int conversion truncates toward zero, so 3.9 gives 3. Values such as 1e9 give -1.
    return v >= -1000 && v <= 1000 ? int(v) : -1;
}

// The last day of the month before `month` (1..12) in the year the dates lie in.
QDate DayBefore(int month, const QDate &today)
{
    const int year = month > today.month() ? today.year() - 1 : today.year();
    return QDate(year, month, 1).addDays(-1);
}

} // namespace

// Reads the number in the caption's first two characters. Example: "7 Days" gives 7, "24 Hours"
// gives 24, and "Custom" gives 0.
int NewsLengthValue(const QString &caption)
{
    bool ok = false;
    const int v = caption.left(2).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The start day is not padded, but the months and the end day are.
NewsDates NewsDatesOnLoad(const QDate &today)
{
    const QDate from = today.addDays(-7);
    return NewsDates{QString::number(from.day()), TwoDigits(from.month()), TwoDigits(today.day()), TwoDigits(today.month())};
}

// Only lengths 7, 24 and 30 change the start date. Any other length just pads the start day and
// month that are already set.
void ChooseNewsLength(int length, const QDate &today, NewsDates &d)
{
    const QString toDay = d.toDay.isEmpty() ? TwoDigits(today.day()) : d.toDay;
    const QString toMonth = d.toMonth.isEmpty() ? TwoDigits(today.month()) : d.toMonth;
    // When the day a week back falls in the same month, fromMonth keeps its value.
    if (length == 7) {
        // A week back from the first days of a month lands in the month before.
        const QDate from = today.addDays(-7);
        d.fromDay = QString::number(from.day());
        if (from.month() != today.month())
            d.fromMonth = TwoDigits(from.month());
    } else if (length == 24) {
        double day = 0, month = 0;
        if (IsNumber(toDay, &day) && IsNumber(toMonth, &month)) {
            // For "1.5", day > 1 but Whole gives 1. That input therefore takes the month-before
            // branch.
            if (day > 1 && Whole(day) > 1) {
                d.fromDay = QString::number(Whole(day) - 1);
                d.fromMonth = toMonth;
            } else {
                const int m = Whole(month) >= 1 && Whole(month) <= 12 ? Whole(month) : today.month();
                const QDate last = DayBefore(m, today);
                d.fromDay = QString::number(last.day());
                d.fromMonth = QString::number(last.month());
            }
        }
    } else if (length == 30) {
        double month = 0;
        if (IsNumber(toMonth, &month))
            d.fromMonth = Whole(month) <= 1 ? QStringLiteral("12") : QString::number(Whole(month) - 1);
    }
    // Padding comes last, so every branch ends with a padded start day and month.
    d.fromDay = PadOne(d.fromDay);
    d.fromMonth = PadOne(d.fromMonth);
}

// A text that is not numeric gives "". A numeric text is padded only when it is one character
// long.
QString CheckedDay(const QString &text)
{
    if (!IsNumber(text))
        return {};
    return PadOne(text);
}

QString PaddedMonth(const QString &text)
{
    return PadOne(text);
}

// When a start day is supplied, a missing start month defaults to today's month. When the start
// day is filled in here, it defaults to the month a week back. The start day itself is not padded.
void FillNewsDefaults(const QDate &today, NewsDates &d)
{
    const QDate weekBack = today.addDays(-7);
    const bool noFromDay = d.fromDay.isEmpty();
    if (noFromDay)
        d.fromDay = QString::number(weekBack.day());
    if (d.fromMonth.isEmpty())
        d.fromMonth = TwoDigits(noFromDay ? weekBack.month() : today.month());
    if (d.toMonth.isEmpty())
        d.toMonth = TwoDigits(today.month());
    if (d.toDay.isEmpty())
        d.toDay = TwoDigits(today.day());
}

// The first symbol is always sent, even when empty. The others are sent only when they have at
// least three characters before encoding. Example: {"IBM", "", "MS", "AAPL", ""} gives "IBM+AAPL".
QString NewsSymbols(const std::array<QString, 5> &symbols)
{
    QString joined = WebLink::Encode(symbols[0]);
    for (size_t i = 1; i < symbols.size(); ++i)
        if (symbols[i].size() >= 3)
            joined += QLatin1Char('+') + WebLink::Encode(symbols[i]);
    return joined;
}

// The dates are encoded as query values, so typed text cannot add keys. The length is sent as a
// plain number.
QString NewsAddress(const std::array<QString, 5> &symbols, int length, const NewsDates &d)
{
    using WebLink::Encode;
    return WebLink::At(Host::HeadlineQuery,
                       QStringLiteral("/content/MONEYNET/News/NewsHeadlines.asp?FLUSH=Y&symbol=") + NewsSymbols(symbols)
                           + QStringLiteral("&prev_symbol=&length=") + QString::number(length)
                           + QStringLiteral("&time=range&month_from=") + Encode(d.fromMonth) + QStringLiteral("&day_from=")
                           + Encode(d.fromDay) + QStringLiteral("&month_to=") + Encode(d.toMonth)
                           + QStringLiteral("&day_to=") + Encode(d.toDay));
}
