// The 88 update-task boxes of the settings window: index, caption, page and state,
// the select/clear buttons and the exchange columns that act on them in groups.
#pragma once

#include <QList>
#include <QString>

constexpr int OptionsBoxCount = 88;

struct UpdateBoxInfo
{
    QString Caption;   // as stored: "&&" shows a single "&"
    int Page = 0;      // 0..3, the page of the settings window
    bool Enabled = true;
};

const UpdateBoxInfo& UpdateBox(int index);

// The boxes a select or clear button covers, in the order it sets them.
struct SelectButtonInfo
{
    QString Caption;
    int Page = 0;
    int Value = 0;        // 1 select, 0 clear
    QList<int> Boxes;
};
constexpr int SelectButtonCount = 8;
const SelectButtonInfo& SelectButton(int index);

// Exchange columns of the Daily Consultation page: 0 AMEX, 1 NYSE, 2 NASDAQ.
constexpr int ExchangeCount = 3;
QString ExchangeCaption(int column);
QList<int> ExchangeBoxes(int column);   // ten boxes, step 3
