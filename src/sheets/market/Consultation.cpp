// The consultation lists by index: current prices, surprises, winners and losers, the
// analyst actions and the 24 market-movers lists.
#include "sheets/market/MarketSheets.h"

#include <iterator>

namespace {

// The position in this table is the consultation index. Entries 0 and 1 are current prices and
// surprises, 2 and 3 winners and losers, and 11 to 13 the analyst actions. The 24 FG_BR entries
// are the market-movers lists by file. Moving an entry changes what an index shows.
const ConsultationEntry Entries[] = {
    {"FG_Current", nullptr},       {"FG_SUP", nullptr},           {"FG_WINLOS", "mwwinners.Sh"},
    {"FG_WINLOS", "mwlosers.Sh"},  {"FG_BR", "brPG_Q.Sh"},        {"FG_BR", "brPL_Q.Sh"},
    {"FG_BR", "brVG_Q.Sh"},        {"FG_BR", "brVL_Q.Sh"},        {"FG_BR", "br52-WPH_Q.Sh"},
    {"FG_BR", "br52-WPL_Q.Sh"},    {"FG_BR", "brMAS_Q.Sh"},       {"FG_Upgrade", nullptr},
    {"FG_Downgrade", nullptr},     {"FG_Coverage", nullptr},      {"FG_BR", "brPG_N.Sh"},
    {"FG_BR", "brPL_N.Sh"},        {"FG_BR", "brVG_N.Sh"},        {"FG_BR", "brVL_N.Sh"},
    {"FG_BR", "br52-WPH_N.Sh"},    {"FG_BR", "br52-WPL_N.Sh"},    {"FG_BR", "brMAS_N.Sh"},
    {"FG_BR", "brPG_A.Sh"},        {"FG_BR", "brPL_A.Sh"},        {"FG_BR", "brVG_A.Sh"},
    {"FG_BR", "brVL_A.Sh"},        {"FG_BR", "br52-WPH_A.Sh"},    {"FG_BR", "br52-WPL_A.Sh"},
    {"FG_BR", "brMAS_A.Sh"},       {"FG_BR", "BrLMM_Q.Sh"},       {"FG_BR", "BrLMM_N.Sh"},
    {"FG_BR", "BrLMM_A.Sh"},
};

} // namespace

const ConsultationEntry* ConsultationAt(int index)
{
    // Any index outside 0 to 30 gives nullptr instead of reading past the table.
    if (index < 0 || index >= int(std::size(Entries)))
        return nullptr;
    return &Entries[index];
}

void ShowConsultation(qint16 index)
{
    const ConsultationEntry* e = ConsultationAt(index);
    if (!e)
        return;
    const QString builder = QLatin1String(e->builder);
    const QString argument = QLatin1String(e->argument);
    // Dispatch goes by the builder's text, and a name matching no branch shows nothing. Entries
    // with a null argument go only to builders that take none.
    if (builder == QLatin1String("FG_Current"))
        FG_Current();
    else if (builder == QLatin1String("FG_SUP"))
        FG_SUP();
    else if (builder == QLatin1String("FG_WINLOS"))
        FG_WINLOS(argument);
    else if (builder == QLatin1String("FG_BR"))
        FG_BR(argument);
    else if (builder == QLatin1String("FG_Upgrade"))
        FG_Upgrade();
    else if (builder == QLatin1String("FG_Downgrade"))
        FG_Downgrade();
    else if (builder == QLatin1String("FG_Coverage"))
        FG_Coverage();
}
