// A task test whose runs parse the U.S. market page into the table, as the program does,
// from an empty table.
#pragma once

#include "TaskTestSupport.h"

#include "sheets/market/USMarketParser.h"
#include "stocks/StockRecords.h"
#include "update/UpdateTasks.h"

class USMarketTaskTest : public TaskTest
{
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        USMarket.fill(MarketRowRecord{});
        ParseUSHook = [] { Parse_US(); };
    }
    void TearDown() override
    {
        ParseUSHook = nullptr;
        TaskTest::TearDown();
    }
};
