// The builders of the market-wide sheets and the consultation dispatcher. Each sets
// CurrentView to its kind and draws into the main grid, or into a new Zoom window's grid
// when ZoomMode is -1; a missing or unreadable page shows the sheet's message instead.
#pragma once

#include <QString>
#include <functional>

void FG_Current();                      // quote table of the set, "Current"
void FG_Upgrade();                      // analyst upgrades, "Upgrade"
void FG_Downgrade();                    // analyst downgrades, "Downgrade"
void FG_Coverage();                     // coverage initiated, "Coverage"
void FG_SUP();                          // top earnings surprises, "SUP"
void FG_WINLOS(const QString& fileName); // percentage winners or losers, "WINLOS"
void FG_BR(const QString& fileName);    // one market-movers list, "BR"
void Pares_BR(const QString& fileName, const QString& title);
void FG_OptSum(qint16 index);           // options market summary 0..2, "OptSum"
void FG_Funds(const QString& key);      // fund list, kind = key
void FG_FMS(qint16 index);              // split calendar 0..4, "FMS" + index
void FG_IPO_Price();                    // IPO pricings, "IPO_Price"
void FG_IPO_Gain();                     // IPO gainers, "IPO_Gain"
void FG_IPO_Loss();                     // IPO losers, "IPO_Loss"
void FG_IPO_Reg();                      // IPO registrations, "IPO_Reg"
void FG_IPO_With();                     // IPO withdrawals, "IPO_With"
void FG_IPO_Last();                     // latest IPO events, "IPO_Last"
void FG_IPO_News();                     // IPO news headlines, "IPO_News"
void FG_US();                           // U.S. market indexes from US.dat, "US"
void FG_WMarket();                      // world markets, "WM"

// The 31 consultation lists by index; any other index does nothing.
void ShowConsultation(qint16 index);
// The consultation table's builder name and argument of an index ("" / -1 outside).
struct ConsultationEntry
{
    const char* builder;
    const char* argument;   // cache file, or null for none
};
const ConsultationEntry* ConsultationAt(int index);

// Title of a market-movers list by its cache file name, any letter case; "" when unknown.
QString MoversTitle(const QString& fileName);

// Applies the saved column order to the main grid after the quote sheet is built; set by
// the column-layout code, empty until then.
extern std::function<void()> FixLayOutHook;
