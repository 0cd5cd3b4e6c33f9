// The one table of fund lists: key (also the sheet kind and the cache name), page on the
// market-data site and title (tree caption, update status text and sheet title).
#pragma once

#include <QString>

struct FundList
{
    const char* key;
    const char* page;
    const char* title;
};

// The 22 fund lists, in the tree's order.
const FundList* FundListsBegin();
const FundList* FundListsEnd();
// The fund of that key, compared exactly; null when none.
const FundList* FindFundList(const QString& key);
