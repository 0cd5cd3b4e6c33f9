// The on-disk field order of each record, walked by one visitor so the writer and
// the reader can never disagree about the layout.
#pragma once

#include "stocks/StockRecords.h"

#include <concepts>
#include <type_traits>

template <class Record, class Visitor>
    requires std::same_as<std::remove_const_t<Record>, StockRecord>
void VisitFields(Record &r, Visitor &&v)
{
    v(r.Spare1); v(r.Symbol); v(r.Name); v(r.Recommendation);
    v(r.LastSale); v(r.PChange); v(r.DChange); v(r.TodayHigh); v(r.TodayLow);
    v(r.Volume); v(r.Ask); v(r.Bid); v(r.LTS); v(r.PE); v(r.DPS); v(r.Opens);
    v(r.PreClose); v(r.High52); v(r.Low52); v(r.EPS); v(r.Exchange); v(r.Industry);
    v(r.LastUpdate); v(r.LowAlert); v(r.HighAlert); v(r.Spare2);
}

template <class Record, class Visitor>
    requires std::same_as<std::remove_const_t<Record>, TransactionRecord>
void VisitFields(Record &r, Visitor &&v)
{
    v(r.Symbol); v(r.Date); v(r.Price); v(r.Shares); v(r.Commission);
    v(r.CurrentPrice); v(r.Action); v(r.Gain); v(r.ID);
}

template <class Record, class Visitor>
    requires std::same_as<std::remove_const_t<Record>, MarketRowRecord>
void VisitFields(Record &r, Visitor &&v)
{
    v(r.LastTrade); v(r.Time); v(r.Change); v(r.PctChange); v(r.MoreInfo);
}
