// The technical-graph explorer's graph table, time spans, indicator texts and address.
#include "core/WebQueries.h"

#include "core/WebLinkText.h"

// The second text of each row is the key GraphIndicator compares against. "Moving" has no branch
// there, so that row yields an empty indicator. Boxes are (label, default text) pairs that fill
// boxes[0..2]. Checks are (label, default state) pairs that fill checks[0..2]. Three rows have
// neither boxes nor checks.
const std::array<GraphRow, 11> &GraphTable()
{
    static const std::array<GraphRow, 11> rows = {{
        {"Bollinger Bands", "Bollinger", {{"Legth", "30"}}, {}},
        {"Commodity Channel Index (CCI)", "CCI", {{"Legth", "18"}}, {}},
        {"Insider Trading", "Insider", {}, {{"Buys", true}, {"Sells", true}, {"Option", false}}},
        {"MACD", "MACD", {{"1st. MA", "28"}, {"2nd. MA", "13"}, {"3rd. MA", "4"}}, {}},
        {"Momentum", "Momentum", {{"Stk MA", "21"}, {"Distance", "22"}, {"Mom MA", "7"}}, {}},
        {"Moving Average", "Moving", {{"Lengh", "21"}}, {{"Standard", true}, {"Exponential", false}}},
        {"NegativeVolume Index", "Negative", {}, {}},
        {"On Balance Volume", "Balance", {}, {}},
        {"Positive Volume Index", "Positive", {}, {}},
        {"Stochastics", "Stochastics", {{"Lengh", "16"}, {"1st. MA", "11"}, {"2st. MA", "0"}}, {}},
        {"Wilder RSI", "Wilder", {{"Lengh", "14"}, {"MA", "2"}}, {}},
    }};
    return rows;
}

// The number in each row is what GraphAddress sends as Timespan. "Max" sends 99999.
const std::array<SpanRow, 11> &GraphSpans()
{
    static const std::array<SpanRow, 11> rows = {{
        {"Day", "Day", 1},
        {"2 Days", "2 Dayes", 2},
        {"5 Dayes", "5 Dayes", 5},
        {"10 Days", "10 Dayes", 10},
        {"Month", "Month", 21},
        {"6 Month", "6 Month", 130},
        {"Year", "Year", 260},
        {"2 Years", "2 Years", 520},
        {"5 Years", "5 Years", 1300},
        {"10 Years", "10 Years", 2600},
        {"Max", "Max", 99999},
    }};
    return rows;
}

// Most keys produce "code,p1,p2,p3,p4&TESelect=code&Symbol=SYM". Example: key "CCI", boxes[0] "18"
// and symbol "ibm" give "200,18,0,0,0&TESelect=200&Symbol=IBM". Box texts are encoded, so a comma
// typed in a box arrives as "%2C" and cannot add a parameter field.
QString GraphIndicator(const QString &key, const QString &symbol, const std::array<QString, 3> &boxes,
                  const std::array<bool, 3> &checks)
{
    using WebLink::Encode;
    const QString sym = Encode(symbol.toUpper());
    const QString b0 = Encode(boxes[0]), b1 = Encode(boxes[1]), b2 = Encode(boxes[2]);
    // Turns check box i into "1" or "0".
    auto flag = [&](int i) { return QString::number(checks[size_t(i)] ? 1 : 0); };
    auto simple = [&](const char *code, const QString &params) {
        return QLatin1String(code) + QLatin1Char(',') + params + QStringLiteral("&TESelect=") + QLatin1String(code)
               + QStringLiteral("&Symbol=") + sym;
    };
    if (key == QLatin1String("Bollinger"))
        return simple("216", b0 + QStringLiteral(",0,0,0"));
    if (key == QLatin1String("CCI"))
        return simple("200", b0 + QStringLiteral(",0,0,0"));
    if (key == QLatin1String("Insider"))
        return simple("103", QStringLiteral("1,1,0,0")) + QStringLiteral("&Oval1=") + flag(0) + QStringLiteral("&Oval2=")
               + flag(1) + QStringLiteral("&Oval3=") + flag(2);
    // MACD and Momentum are built by hand because extra keys (nocache, PH) sit between TESelect
    // and Symbol.
    if (key == QLatin1String("MACD"))
        return QStringLiteral("204,") + b0 + QLatin1Char(',') + b1 + QLatin1Char(',') + b2
               + QStringLiteral(",0&TESelect=204&nocache=85874&PH=2&Symbol=") + sym;
    if (key == QLatin1String("Momentum"))
        return QStringLiteral("206,") + b0 + QLatin1Char(',') + b1 + QLatin1Char(',') + b2
               + QStringLiteral(",0&TESelect=206&nocache=85922&PH=2&Symbol=") + sym;
    if (key == QLatin1String("Negative"))
        return simple("161", QStringLiteral("0,0,0,0"));
    if (key == QLatin1String("Balance"))
        return simple("160", QStringLiteral("0,0,0,d"));
    if (key == QLatin1String("Positive"))
        return simple("162", QStringLiteral("0,0,0,0"));
    if (key == QLatin1String("Stochastics"))
        return simple("210", b0 + QLatin1Char(',') + b1 + QLatin1Char(',') + b2 + QStringLiteral(",0"));
    // Its page hides the check boxes, so their leftover states are never sent.
    if (key == QLatin1String("Wilder"))
        return simple("213", QStringLiteral("0,0,0,0")) + QStringLiteral("&Oval1=0&Oval2=0");
    // The service's form for a moving average is unknown: no indicator text.
    return {};
}

// The indicator is inserted without further encoding, since GraphIndicator has already encoded its
// parts. An empty indicator from an unmatched key still gives an address ending in
// "ind=s,&Timespan=" followed by the span.
QString GraphAddress(const QString &indicator, int timespan)
{
    return WebLink::At(Host::TechnicalAnalysis,
                       QStringLiteral("/wsc/Technical.html?ind=s,") + indicator + QStringLiteral("&Timespan=") + QString::number(timespan));
}
