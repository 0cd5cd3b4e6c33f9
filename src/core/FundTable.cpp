// Fund list table.
#include "core/FundTable.h"

#include <iterator>

namespace {

// Entries are in the tree's order and are kept for the whole run, so the pointers handed out below
// never dangle. The key is the only field FindFundList compares, and the page and title are used
// exactly as written.
const FundList Funds[] = {
    {"F_Conv", "convbndt.html", "Largest Convertible Bond Funds"},
    {"F_Growth", "agggrot.html", "Largest Growth Funds"},
    {"F_Equity", "mut10t.html", "Largest Equity Funds"},
    {"F_Yield", "hiyldt.html", "Largest High-Yield Bond Funds"},
    {"F_LMM", "mon11t.html", "Largest Money Market Funds"},
    {"F_Inter", "intert.html", "Largest International Funds"},
    {"F_Precious", "premetlt.html", "Largest Precious Metals Funds"},
    {"F_Smith", "sbmmt.html", "Smith Barney Mutual and Money Market Funds"},
    {"F_AIM", "aimmmt.html", "AIM Mutual and Money Market Funds"},
    {"F_Benham", "benmmt.html", "Benham Mutual and Money Market Funds"},
    {"F_Dean", "dwmmt.html", "Dean Witter Mutual and Money Market Funds"},
    {"F_Franklin", "frtmmt.html", "Franklin/Templeton Mutual and Money Market Funds"},
    {"F_Fidelity", "fidmmt.html", "Fidelity Mutual and Money Market Funds"},
    {"F_Merrill", "mlmmt.html", "Merrill Lynch Mutual and Money Market Funds"},
    {"F_Janus", "janmmt.html", "Janus Mutual and Money Funds"},
    {"F_Putnam", "putmmt.html", "Putnam Mutual and Money Market Funds"},
    {"F_Scudder", "scdmmt.html", "Scudder Mutual and Money Market Funds"},
    {"F_Stagecoach", "Ssgcmmt.htmls", "Stagecoach Mutual and Money Market Funds"},
    {"F_Strong", "strmmt.html", "Strong Mutual and Money Market Funds"},
    {"F_T", "trpmmt.html", "T. Rowe Price Mutual and Money Market Funds"},
    {"F_Twentieth", "twcmmt.html", "Twentieth Century Mutual and Money Market Funds"},
    {"F_Vanguard", "vanmmt.html", "Vanguard Mutual and Money Market Funds"},
};

} // namespace

// Together with FundListsEnd this forms a begin/end pointer pair over the static array, so a
// caller can loop over it or count it with std::distance.
const FundList* FundListsBegin()
{
    return std::begin(Funds);
}

// Points one past the last entry and must never be dereferenced.
const FundList* FundListsEnd()
{
    return std::end(Funds);
}

// A linear scan with an exact, case-sensitive comparison, so "f_conv" finds nothing. The first
// match is returned, and the pointer refers into the static table.
const FundList* FindFundList(const QString& key)
{
    for (const FundList& f : Funds)
        if (key == QLatin1String(f.key))
            return &f;
    return nullptr;
}
