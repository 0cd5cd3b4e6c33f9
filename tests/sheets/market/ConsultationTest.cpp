// The consultation dispatcher: index to builder and cache file.
#include "MarketTestHost.h"

#include "sheets/market/MarketSheets.h"

namespace {

// One expected dispatcher entry. argument is null for builders that read no named file, and
// message is null where no fixed message is checked.
struct Row
{
    int index;
    const char* builder;
    const char* argument;
    const char* kind;
    const char* message;
};

} // namespace

using ConsultationTest = MarketTest;

TEST_F(ConsultationTest, EveryIndexCallsItsBuilderWithItsFile)
{
    // The file names pair up by position with moverIndex. They run as seven NASDAQ (_Q), seven
    // NYSE (_N) and seven AMEX (_A) lists, followed by the three money-mover files.
    const char* movers[] = {"brPG_Q.Sh",     "brPL_Q.Sh",     "brVG_Q.Sh",     "brVL_Q.Sh",     "br52-WPH_Q.Sh",
                            "br52-WPL_Q.Sh", "brMAS_Q.Sh",    "brPG_N.Sh",     "brPL_N.Sh",     "brVG_N.Sh",
                            "brVL_N.Sh",     "br52-WPH_N.Sh", "br52-WPL_N.Sh", "brMAS_N.Sh",    "brPG_A.Sh",
                            "brPL_A.Sh",     "brVG_A.Sh",     "brVL_A.Sh",     "br52-WPH_A.Sh", "br52-WPL_A.Sh",
                            "brMAS_A.Sh",    "BrLMM_Q.Sh",    "BrLMM_N.Sh",    "BrLMM_A.Sh"};
    // Indices 4 to 10, 14 to 27 and 28 to 30 give 7 + 14 + 3 = 24 entries, one for each name in
    // movers.
    const int moverIndex[] = {4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    QList<Row> rows = {
        {0, "FG_Current", nullptr, "Current", nullptr},
        {1, "FG_SUP", nullptr, "SUP", "The 25 Top Earning data is bad, connect to Internet, and update again."},
        {2, "FG_WINLOS", "mwwinners.Sh", "WINLOS", "No Data were found"},
        {3, "FG_WINLOS", "mwlosers.Sh", "WINLOS", "No Data were found"},
        {11, "FG_Upgrade", nullptr, "Upgrade", "Brixantello do not have additional information for Upgardes"},
        {12, "FG_Downgrade", nullptr, "Downgrade", "Brixantello do not have additional information for Downgrades"},
        {13, "FG_Coverage", nullptr, "Coverage", "Brixantello do not have additional information for Coverage Initiated"},
    };
    for (int i = 0; i < 24; ++i)
        rows.append({moverIndex[i], "FG_BR", movers[i], "BR", nullptr});
    // The 7 named rows plus 24 movers make 31 rows, covering each index from 0 to 30 once.
    ASSERT_EQ(rows.size(), 31);

    for (const Row& row : rows) {
        const ConsultationEntry* e = ConsultationAt(row.index);
        ASSERT_NE(e, nullptr) << row.index;
        EXPECT_STREQ(e->builder, row.builder) << row.index;
        // Wrapping both sides in QLatin1String lets two null arguments compare equal.
        EXPECT_EQ(QLatin1String(e->argument), QLatin1String(row.argument)) << row.index;

        // CurrentView is cleared so that a view left over from the previous row cannot pass the
        // next check.
        CurrentView.clear();
        ShowConsultation(qint16(row.index));
        EXPECT_EQ(CurrentView, QLatin1String(row.kind)) << row.index;
        if (row.message) {
            EXPECT_EQ(Message(), QLatin1String(row.message)) << row.index;
        } else if (QLatin1String(row.builder) == QLatin1String("FG_BR")) {
            EXPECT_EQ(Message(), QStringLiteral("No data for: ") + MoversTitle(QLatin1String(row.argument))) << row.index;
        }
    }
    // The NASDAQ, NYSE and AMEX most-active lists, each under its own title.
    EXPECT_EQ(MoversTitle(QLatin1String(ConsultationAt(10)->argument)), QStringLiteral("Most Active Stocks (NASDAQ)"));
    EXPECT_EQ(MoversTitle(QLatin1String(ConsultationAt(20)->argument)), QStringLiteral("Most Active Stocks (NYSE)"));
    EXPECT_EQ(MoversTitle(QLatin1String(ConsultationAt(27)->argument)), QStringLiteral("Most Active Stocks (AMEX)"));
    // The lower-case name gets the same title as "BrLMM_Q.Sh", so the title lookup ignores case.
    // The expected title has two spaces before the parenthesis.
    EXPECT_EQ(MoversTitle(QStringLiteral("brlmm_q.sh")), QStringLiteral("Largest Money Movers  (NASDAQ)"));
}

TEST_F(ConsultationTest, IndexOutsideTheTableDoesNothing)
{
    // An Upgrade sheet is built first, so that a call which did anything would change either the
    // view kind or the texts.
    Copy(QStringLiteral("UpDown.html"), QStringLiteral("UpDown.Sh"));
    FG_Upgrade();
    const QStringList before = Texts();
    // -1, 31 and 1000 all fall outside 0 to 30, and qint16 holds each of them unchanged.
    for (int index : {-1, 31, 1000}) {
        EXPECT_EQ(ConsultationAt(index), nullptr);
        ShowConsultation(qint16(index));
        EXPECT_EQ(CurrentView, QStringLiteral("Upgrade"));
        EXPECT_EQ(Texts(), before);
    }
}
