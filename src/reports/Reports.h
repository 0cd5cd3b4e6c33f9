// The report operations: each per-stock report turns one cached page of the stock into an
// HTML page below Cache/Reports, writes it whole and opens it; H_Current does the same for
// the set's prices and Export writes the quote table. The class keeps no state.
#pragma once

#include <QString>

class Reports
{
public:
    void H_ABS(const QString &symbol);
    void H_Calls(const QString &symbol);
    void H_Puts(const QString &symbol);
    void H_SP();
    void H_IT(const QString &symbol);
    void H_AIS(const QString &symbol);
    void H_EC(const QString &symbol);
    void H_ER(const QString &symbol);
    void H_EH(const QString &symbol);
    void H_EG(const QString &symbol);
    void H_Current();
    void H_Los();
    void H_QR(const QString &symbol);
    void H_Downgrade();
    void Export(int style);
};

// The page file of a per-stock report ("ABS", "AIS", "Call", "Put", "IT", "EC", "ER", "EH",
// "EG", "QR") for the symbol; empty for another kind or an unsafe symbol.
QString ReportPagePath(const QString &kind, const QString &symbol);
// The current prices page.
QString CurrentPricesPagePath();
// Whether the reports write a page of exactly that name in Cache/Reports/<folder> (`folder`
// "" for Cache/Reports itself): a per-stock report's, a summary's, the current prices page.
bool IsReportPageName(const QString &folder, const QString &name);

// Puts up.gif and dn.gif, which the current prices page shows, into the program folder
// when they are missing there.
void EnsureArrowPictures();
