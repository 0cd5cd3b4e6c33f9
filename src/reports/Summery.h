// The per-stock summary page: the parts the user ticked, cut from the stock's cached pages
// and its quote record, joined into one HTML page in Cache/Reports/Summary and opened.
#pragma once

#include "reports/SummeryFrame.h"

#include <QString>
#include <array>

// One byte per part, in page-flag order (profile, recommendation, latest prices, balance
// sheet, income statement, growth, history, estimates, consensus, insiders, splits,
// upgrades, downgrades, momentum, broker reports, calls, puts, quarterly reports);
// 1 includes the part, any other value leaves it out.
using SummaryFlags = std::array<quint8, 18>;

class Summery
{
public:
    // Shows each section's progress text (the options dialog's label).
    Summary::Progress ShowProgress;

    // Builds, writes and opens CurrentSymbol's page. An unsafe symbol writes and opens
    // nothing; a page that cannot be written keeps the previous one and opens nothing; a
    // page the desktop cannot open is named, with where it was written, in a box.
    void GanarateHTML(const SummaryFlags& flags);
    // The page text as GanarateHTML writes it (without the final CR LF).
    QString PageText(const SummaryFlags& flags);

    QString S_Calls();
    QString S_Puts();
    QString S_EC();
    QString S_IT();
    QString S_EE();
    QString S_EH();
    QString S_EG();
    static QString Table(const QString& width, const QString& border, const QString& cellspacing,
                         const QString& cellpadding);
    static QString Table1(const QString& headline, const QString& body);
    QString TablePrice();
    static QString RowPrice(const QString& caption1, const QString& value1, const QString& caption2,
                            const QString& value2);
    QString S_QR();

private:
    friend struct SummeryProbe;

    QString S_ABS();
    QString S_AIS();
    QString S_Profile();
    QString S_Split();
    QString S_UPH();
    QString S_NMR();
    QString S_DNH();
    QString S_BRP();
    QString S_Rec();

    QString Options(bool puts);
};

// Where CurrentSymbol's page goes; empty for an unsafe symbol.
QString SummaryPagePath();
