// The download tasks the update run calls, one per ticked box, and the page
// extractors they use.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct StockRecord;

// ---- Quotes and recommendations ----
void UpdatePrices();
// Parses the temporary quote page into Stocks[row]; returns the company name.
QString Parse_Quote(int row);
// The parse itself, on page text already read: fills record, returns the name.
QString ParseQuoteText(const QString& page, StockRecord& record);

void UpdateRec();
// The average recommendation's text on a recommendation page, if any.
std::optional<QString> RecommendationText(const QString& page);
// That text as a number, read with a point as the decimal separator.
std::optional<double> RecommendationNumber(const QString& text);

// ---- News ----
void UpdateNews();
void Parse_News(const QString& symbol, const QString& pagePath, const QString& headlinePath);
// The headline lines of a page (each "\"", row text, ";\""), without line ends.
QStringList NewsHeadlineLines(QString page);

// ---- Per-stock pages ----
void UpdateStatement(const QString& kind, const QString& statusText);
void UpdateEE();
void UpdateQR();
void UpdateIT();
void UpdateOptions();
void UpdateSplit();
void UpdateUPH();
void UpdateDNH();
void UpdateNMR();
void UpdateBRP();
void UpdateProfile();

// ---- Market-wide pages ----
void UpdateSurp();
void UpdateWinners();
void UpdateLosers();
void UpdateUpDown();
void UpdateBR(int report, const QString& listCode, int exchange, const QString& listTitle);
void UpdateUS();
void UpdateWMarket();
void Update_IPO_Last();
void Update_IPO_News();
void Update_IPO_Gain();
void Update_IPO_Loss();
void Update_IPO_Reg();
void Update_IPO_Price();
void Update_IPO_With();
void Update_OptSum();
void UpdateFunds(const QString& fundKey);
void UpdateFMS(int calendar);

// ---- Adviser tip ----
void UpdateAdvise();

// ---- Hooks the main window fills at start-up; unset, they do nothing ----
// Rebuilds the current-prices sheet (FG_Current) into the main grid.
extern std::function<void()> RebuildCurrentSheetHook;
// Parses the U.S. market page just stored (US.Sh) into US.dat.
extern std::function<void()> ParseUSHook;
// Left edge of the recommendation marker for recommendation r on a bar w
// pixels wide (the strip's marker rule). Unset: markers are not drawn.
extern std::function<int(int w, double r)> MarkerXHook;
