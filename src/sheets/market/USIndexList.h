// The 37 U.S. market indexes in their seven sections: the sheet's rows and the labels the
// page parser looks for, in one table.
#pragma once

#include <QString>
#include <QVector>

struct USIndexEntry
{
    const char* text;    // section title, or index name (the parser's label)
    const char* symbol;  // null on a section title
    int tableRow;        // row of USMarket, -1 on a section title
};

// The 44 sheet rows in order: 7 section titles and 37 indexes.
const QVector<USIndexEntry>& USIndexList();
