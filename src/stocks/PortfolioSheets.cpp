// Builders of the three portfolio sheets.
#include "stocks/PortfolioSheets.h"

#include "stocks/SheetTarget.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/Trade.h"

#include "core/MainHost.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "core/ui/GridFormat.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridRow.h"
#include "platform/MsgBox.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/VbError.h"

#include <QStringList>

namespace {

// Column 0 of each symbol's total row holds exactly this text, and MarkTotalRows finds those rows
// by comparing column 0 with it character for character, leading spaces included.
const QString TotalMarker = QStringLiteral("    Total:");
// This text starts the log's closing row in column 0 and is also the marker MarkTotalRows looks
// for there, so both uses must keep the same text.
const QString LogTotalMarker = QStringLiteral("  =Total");

double Cents(double v) { return RoundHalfAway(v, 2); }

QString Plain(double v) { return GeneralText(v); }

// Cost, value and gain of one listed purchase.
struct PurchaseFigures
{
    double shares = 0;
    double cost = 0;
    double commission = 0;
    double current = 0;
    double totalCost = 0;
    double totalValue = 0;
    double gain = 0;
    double percent = 0;
};

// The result is the gain as a percentage of cost, e.g. value 110 against cost 100 gives
// 110*100/100 - 100 = 10.
double PercentGain(double value, double cost)
{
    // A purchase that cost nothing has no meaningful percentage: show 0.
    return cost == 0 ? 0.0 : Cents(value * 100 / cost - 100);
}

// The shares come from the caller (what is still held), not from t.Shares. The current price is
// parsed back from its formatted text, so it is the price as displayed. Example: 10 shares at
// 12.50 with 5 commission cost 130; at 14 they are worth 140, the gain rounds to 10 whole dollars
// and the percentage to 140*100/130 - 100 = 7.69.
PurchaseFigures Figures(const TransactionRecord &t, int sharesHeld)
{
    PurchaseFigures f;
    f.shares = sharesHeld;
    f.cost = Cents(t.Price);
    f.commission = t.Commission;
    f.current = ToNumber(Variant(FormatP(t.CurrentPrice, false)));
    f.totalCost = Cents(f.shares * f.cost + f.commission);
    f.totalValue = Cents(f.shares * f.current);
    f.gain = RoundHalfAway(f.totalValue - f.totalCost, 0);
    f.percent = PercentGain(f.totalValue, f.totalCost);
    return f;
}

// Shares of a purchase still held after its own sales (FullySold: none).
int SharesHeld(const TransactionRecord &purchase)
{
    // A result of 0 means no sale exists, so the purchase's own count is used. FullySold and
    // partial counts are passed on unchanged.
    const int answer = FindSellTransaction(purchase.ID, purchase.Shares);
    return answer == 0 ? purchase.Shares : answer;
}

// The percentage is recomputed from the running totals after each Add rather than summed, so it is
// the group's overall figure. Purchases costing 100 and 300, worth 110 and 300, give 410*100/400 -
// 100 = 2.5, not 10 + 0.
struct GroupSums
{
    double shares = 0, cost = 0, value = 0, gain = 0, percent = 0;

    void Add(const PurchaseFigures &f)
    {
        shares += f.shares;
        cost += f.totalCost;
        value += f.totalValue;
        gain += f.gain;
        percent = PercentGain(value, cost);
    }
};

// Builds eleven cells, one per column. The last cell lands in the zero-width column and keeps the
// link back to the transaction: BuildDetail passes the ID, BuildSelected the portfolio row.
QString PurchaseRow(const TransactionRecord &t, const PurchaseFigures &f, const QString &sharesText,
                     const QString &commissionText, const QString &lastCell)
{
    return FlexGridRow({t.Symbol, t.Date, sharesText, Plain(f.cost), commissionText, Plain(f.totalCost),
                        Plain(f.totalValue), Plain(f.percent), Plain(f.gain), Plain(f.current), lastCell});
}

// Column 0 carries TotalMarker so MarkTotalRows can find the row. Columns left empty keep the
// eleven cells aligned with the purchase rows.
QString TotalRow(const GroupSums &s, double current)
{
    const QString dollars = QStringLiteral("#,## $");
    return QStringList{TotalMarker, {}, Plain(s.shares), {}, {}, Format(s.cost, dollars),
                       Format(s.value, dollars), Plain(s.percent), Format(s.gain, dollars), Plain(current), {}}
        .join(QLatin1Char('\t'));
}

// Ten headers for eleven columns; the eleventh column, zero-width in DetailWidths, has no header.
const QStringList DetailHeaders{QStringLiteral("Symbol"), QStringLiteral("Date"), QStringLiteral("Qun."),
                                QStringLiteral("Cost"), QStringLiteral("Com."), QStringLiteral("Total Cost"),
                                QStringLiteral("Total Value"), QStringLiteral("% Gain"), QStringLiteral("$ Gain"),
                                QStringLiteral("Current Price")};
const QVector<int> DetailAlignments{0, 4, 4, 7, 7, 7, 7, 7, 7, 7, 7};
// These are relative shares, not fixed widths. The trailing 0 hides the column holding the ID or
// row.
const QVector<double> DetailWidths{9, 10, 6, 8, 6, 13, 13, 10, 10, 12, 0};

// Distinct used symbols of rows 0..99 in order of first appearance.
QStringList PortfolioSymbols()
{
    QStringList symbols;
    // Only rows 0..LastTransactionRow are scanned; a symbol already collected is not added twice.
    for (int row = 0; row <= LastTransactionRow; ++row) {
        const QString &s = Portfolio[size_t(row)].Symbol;
        if (IsUsedSymbol(s) && !symbols.contains(s))
            symbols.append(s);
    }
    return symbols;
}

void ReportSheetFailure(const QString &description)
{
    MsgBox(description, vbOKOnly);
}

void BuildDetail(FlexGrid *grid)
{
    // The file is read again first, so the sheet shows what is on disk rather than unsaved changes
    // in memory.
    ReadPortfolio();
    PrepareSheetGrid(grid, DetailHeaders, 11, DetailAlignments);
    // Without a host, the header keeps the automatic height set by PrepareSheetGrid.
    if (MainHost *host = Host())
        grid->setRowHeight(0, host->RowHeightUnit);

    // Each group's dollar gain is added and the sum rounded to whole dollars after every group.
    qint32 profit = 0;
    for (const QString &symbol : PortfolioSymbols()) {
        const QList<int> purchases = PurchaseRows(symbol);
        if (purchases.isEmpty())
            continue;  // a symbol with sales only forms no group
        GroupSums sums;
        for (int row : purchases) {
            const TransactionRecord &t = Portfolio[size_t(row)];
            const int held = SharesHeld(t);
            // A sold-out purchase adds nothing to the sums. A group whose every purchase is sold
            // out still gets a total row of zeros.
            if (held == FullySold)
                continue;
            const PurchaseFigures f = Figures(t, held);
            grid->AddItem(PurchaseRow(t, f, QString::number(held), Format(t.Commission, QStringLiteral("#,##0.00;")),
                                      QString::number(t.ID)));
            sums.Add(f);
        }
        // The total row shows its own symbol's price, listed purchases or not.
        const double current = Figures(Portfolio[size_t(purchases.last())], 0).current;
        grid->AddItem(TotalRow(sums, current));
        profit = qint32(RoundHalfAway(profit + sums.gain, 0));
    }

    // This runs before the profit row is added, so that row, whose column 0 reads "Pr/Loss:",
    // keeps the ordinary look.
    MarkTotalRows(grid, TotalMarker, 1, 10);
    const QString profitText = QString::number(profit);
    // The eight tabs place the profit in column 8, the "$ Gain" column, which the following lines
    // format.
    grid->AddItem(QStringLiteral("Pr/Loss:") + QString(8, QLatin1Char('\t')) + profitText);
    CentreHeaderCells(grid, 1, 9);
    grid->setRow(grid->Rows() - 1);
    grid->setCol(8);
    grid->setCellAlignment(4);
    grid->setCellFontBold(true);
    // A loss is recognised by the leading minus of the text; zero and profits keep the default
    // colours.
    if (profitText.startsWith(QLatin1Char('-'))) {
        grid->setCellBackColor(0x0000FF);
        grid->setCellForeColor(0xFFFFFF);
    }
    // The widths follow the grid's width as the window is resized; no date or figure is cut.
    grid->SetColumnShares(DetailWidths);
    ScrollSheetToTop(grid);
}

void BuildSelected(FlexGrid *grid, const QString &symbol)
{
    ReadPortfolio();
    PrepareSheetGrid(grid, DetailHeaders, 11, DetailAlignments);
    // Clearing the list makes AddListedSymbol store this symbol in entry 0.
    ListedSymbols.fill(QString());

    bool listed = false;
    // The loop only checks whether the symbol appears at all and stops at its first row. An unused
    // or absent symbol leaves just the header and spacer rows, with no total row.
    for (int row = 0; row <= LastTransactionRow && !listed; ++row) {
        if (!IsUsedSymbol(symbol) || Portfolio[size_t(row)].Symbol != symbol)
            continue;
        AddListedSymbol(symbol);
        listed = true;
        GroupSums sums;
        double current = 0;
        for (int buy : PurchaseRows(symbol)) {
            const TransactionRecord &t = Portfolio[size_t(buy)];
            // Unlike the detail sheet, every purchase is listed here, a sold-out one with 0
            // shares.
            const int held = SharesStillHeld(t);
            const PurchaseFigures f = Figures(t, held);
            grid->AddItem(PurchaseRow(t, f, Plain(held), Plain(Cents(t.Commission)), QString::number(buy)));
            sums.Add(f);
            // The total row takes the last purchase's displayed price; with no purchase it stays
            // 0.
            current = f.current;
        }
        grid->AddItem(TotalRow(sums, current));
    }

    MarkTotalRows(grid, TotalMarker, 1, 10);
    CentreHeaderCells(grid, 1, 9);
    grid->SetColumnShares(DetailWidths);
    ScrollSheetToTop(grid);
}

void BuildLog(FlexGrid *grid)
{
    ReadPortfolio();
    // Nine columns but seven headers: the last two columns, zero-width in SetColumnWidths, hold
    // the transaction ID and its portfolio row.
    PrepareSheetGrid(grid,
                     {QStringLiteral("Symbol"), QStringLiteral("Action"), QStringLiteral("Date"),
                      QStringLiteral("Qun."), QStringLiteral("Cost"), QStringLiteral("Com."), QStringLiteral("Gain")},
                     9, {0, 4});

    double total = 0;
    for (int row = 0; row <= LastTransactionRow; ++row) {
        const TransactionRecord &t = Portfolio[size_t(row)];
        if (!IsUsedSymbol(t.Symbol))
            continue;
        // Gains keep their sign, so the total nets losses against profits.
        const double gain = Cents(t.Gain);
        grid->AddItem(FlexGridRow({t.Symbol, t.Action, t.Date, Plain(t.Shares), Plain(Cents(t.Price)),
                                   Format(t.Commission, QStringLiteral("#,##0.00;")), Plain(gain),
                                   QString::number(t.ID), QString::number(row)}));
        total += gain;
    }
    // The six tabs put the net gain in column 6, "Gain", under the row gains it sums.
    grid->AddItem(LogTotalMarker + QString(6, QLatin1Char('\t')) + Plain(Cents(total)) + QStringLiteral(" $"));

    CentreHeaderCells(grid, 1, 6);
    grid->setColAlignment(5, 7);
    grid->setColAlignment(6, 7);
    MarkTotalRows(grid, LogTotalMarker, 1, 6);
    SetColumnWidths(grid, {12, 10, 15, 12, 12, 12, 15, 0, 0});
    ScrollSheetToTop(grid);
}

} // namespace

void FG_Portfolio_All(FlexGrid *target)
{
    CurrentView = QStringLiteral("Port");
    // The destructor of SheetTarget switches drawing back on and, when Finish was not reached
    // because of an exception, closes a Zoom window it opened.
    SheetTarget sheet(target, true);
    if (!sheet.grid())
        return;
    try {
        BuildDetail(sheet.grid());
        sheet.Finish();
    } catch (const VbError &e) {
        ReportSheetFailure(e.Description);
    } catch (const std::exception &e) {
        ReportSheetFailure(QString::fromLocal8Bit(e.what()));
    }
}

void FG_PortSelected(const QString &symbol, FlexGrid *target)
{
    CurrentView = QStringLiteral("PortSelected");
    // This sheet is not zoomable, so it goes to the given grid or the main grid.
    SheetTarget sheet(target, false);
    if (!sheet.grid())
        return;
    try {
        BuildSelected(sheet.grid(), symbol);
        sheet.Finish();
    } catch (const std::exception &) {
        // Step-tolerant sheet: what was drawn stays, nothing is reported.
    }
}

void FG_PortfolioLog(FlexGrid *target)
{
    CurrentView = QStringLiteral("PortLog");
    SheetTarget sheet(target, true);
    if (!sheet.grid())
        return;
    try {
        BuildLog(sheet.grid());
        sheet.Finish();
    } catch (const std::exception &) {
        // The log ends silently; the rows appended so far stay.
    }
}

void RefreshPortfolioSheets()
{
    // Only the main grid follows the portfolio; a zoomed sheet is a snapshot.
    FlexGrid *grid = MainGrid();
    if (!grid)
        return;
    // The one-symbol sheet ("PortSelected") is not rebuilt here.
    if (CurrentView == QLatin1String("Port"))
        FG_Portfolio_All(grid);
    else if (CurrentView == QLatin1String("PortLog"))
        FG_PortfolioLog(grid);
}

void AddListedSymbol(const QString &symbol)
{
    // When every entry is already filled, the symbol is not stored.
    for (QString &entry : ListedSymbols)
        if (entry.isEmpty()) {
            entry = symbol;
            return;
        }
}
