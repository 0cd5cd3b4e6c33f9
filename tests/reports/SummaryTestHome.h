// A program folder for summary tests: cache and summary folders, one stock in the set
// selected, a fixed date and an English short date form.
#pragma once

#include "core/SharedState.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "reports/Summery.h"
#include "SettingsSandbox.h"
#include "stocks/StockRecords.h"

#include <QDir>
#include <QLocale>
#include <ostream>

// Page texts print as text when a comparison fails.
static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Reaches the sections the page keeps to itself.
struct SummeryProbe
{
    // Each known name returns the matching section accessor's text. Any other name returns a fixed
    // text, so a misspelled name in a test shows up as a text mismatch.
    static QString Section(Summery& s, const QString& name)
    {
        if (name == u"ABS") return s.S_ABS();
        if (name == u"AIS") return s.S_AIS();
        if (name == u"Profile") return s.S_Profile();
        if (name == u"Split") return s.S_Split();
        if (name == u"UPH") return s.S_UPH();
        if (name == u"DNH") return s.S_DNH();
        if (name == u"NMR") return s.S_NMR();
        if (name == u"BRP") return s.S_BRP();
        if (name == u"Rec") return s.S_Rec();
        if (name == u"EG") return s.S_EG();
        if (name == u"EH") return s.S_EH();
        if (name == u"EE") return s.S_EE();
        if (name == u"EC") return s.S_EC();
        if (name == u"IT") return s.S_IT();
        if (name == u"QR") return s.S_QR();
        if (name == u"Calls") return s.S_Calls();
        if (name == u"Puts") return s.S_Puts();
        return QStringLiteral("unknown section");
    }
};

// Equal texts, or the first difference with a little context on either side.
static inline ::testing::AssertionResult SameText(const QString& actual, const QString& expected)
{
    // When the texts differ, i ends at the length of the common prefix: the first differing index,
    // or the shorter text's length. For example, "abcX" against "abcY" gives i = 3.
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // qsizetype matches QString::size(), so the comparisons need no casts.
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    // show keeps up to 60 characters before i and 140 in all, so i = 100 shows characters 40 to
    // 179 and i = 10 starts at 0. CRLF pairs become "|" so the excerpt prints on one line.
    const auto show = [&](const QString& t) {
        return t.mid(qMax<qsizetype>(0, i - 60), 140).replace(QLatin1String("\r\n"), QLatin1String("|")).toStdString();
    };
    return ::testing::AssertionFailure() << "differ at " << i << "\n actual:   " << show(actual)
                                         << "\n expected: " << show(expected);
}

// Fixture for summary tests built on the settings sandbox. SetUp calls the base first and then
// fills the program folder. TearDown undoes the test state in reverse and calls the base last.
class SummaryHome : public SettingsSandbox
{
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        // Creates the two folders that WriteCache writes into and PagePath points into.
        QDir().mkpath(AppFile(QStringLiteral("Cache/DataSheet")));
        QDir().mkpath(AppFile(QStringLiteral("Cache/Reports/Summary")));
        // The tables are reset before slot 3 is filled, so slots 0 to 2 stay empty records and
        // nothing from an earlier test remains.
        ResetStockTables();
        StockRecord& s = Stocks[3];
        s.Symbol = QStringLiteral("XYZ");
        // The name holds '&', '<' and '>', which are markup characters in HTML.
        s.Name = QStringLiteral("Xylo & Zest <Corp>");
        s.Recommendation = 2.0f;
        s.LastUpdate = QStringLiteral("12/14/26 4:00PM");
        s.Opens = QStringLiteral("10.10");
        s.LastSale = QStringLiteral("10.50");
        s.PreClose = QStringLiteral("10.00");
        s.DChange = QStringLiteral("0.50");
        s.PChange = QStringLiteral("5.00%");
        s.TodayHigh = QStringLiteral("10.75");
        s.TodayLow = QStringLiteral("9.90");
        s.Volume = QStringLiteral("123,456");
        s.EPS = QStringLiteral("1.20");
        s.Ask = QStringLiteral("10.55");
        s.Bid = QStringLiteral("10.45");
        s.High52 = QStringLiteral("15.00");
        s.Low52 = QStringLiteral("7.25");
        s.LTS = QStringLiteral("100");
        s.DPS = QStringLiteral("0.10");
        s.Industry = QStringLiteral("Tools");
        s.Exchange = QStringLiteral("NYSE");
        s.PE = QStringLiteral("8.75");
        // A count of 4 is the smallest that takes in slot 3. CurrentSymbol then selects that stock
        // by its symbol.
        StockCount = 4;
        FoundIndex = 0;
        CurrentSymbol = QStringLiteral("XYZ");
        // A fixed English locale and a fixed today keep dates in the pages the same on every
        // machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Summary::SetTodayForTests([] { return QDate(2026, 12, 14); });
    }

    void TearDown() override
    {
        // An empty function clears the date hook. The default locale goes back to the system one
        // before the stock tables are reset.
        Summary::SetTodayForTests({});
        QLocale::setDefault(QLocale::system());
        CurrentSymbol.clear();
        ResetStockTables();
        SettingsSandbox::TearDown();
    }

    static void WriteCache(const char* suffix, const QString& text)
    {
        // This is a fatal assertion inside a void helper, so a failed write leaves only this
        // helper; the calling test goes on running.
        ASSERT_TRUE(WriteAnsiFileAtomic(AppFile(QStringLiteral("Cache/DataSheet/XYZ") + QLatin1String(suffix)), text));
    }
    static QString PagePath() { return AppFile(QStringLiteral("Cache/Reports/Summary/XYZ.htm")); }
    // BRIX_FIXTURES must be a string literal, because it is joined to "/summary/" at compile time.
    static QString Fixture(const QString& name) { return QStringLiteral(BRIX_FIXTURES "/summary/") + name; }
};
