// Reads the cached U.S. market page into the U.S. market table and US.dat.
#pragma once

#include "stocks/StockRecords.h"

#include <QString>
#include <array>

using USMarketTable = std::array<MarketRowRecord, USMarketRows>;

// The table with the time, last trade, change and percent change of every index whose
// label and six cells the page holds, labels taken in page order; other fields and rows
// as they were.
USMarketTable ParseUSPage(const QString& page, USMarketTable table);
// The lines of a text file joined: CR LF and CR ends removed, a lone LF kept.
QString JoinTextLines(const QString& text);
// Parses Cache/DataSheet/US.Sh into USMarket and saves US.dat; a missing page changes nothing.
void Parse_US();
