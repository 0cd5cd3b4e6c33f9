// The quote table of the current set: one row per stock from the records in memory,
// its columns found by their header text, since the user may drag them into another order.
#include "sheets/market/MarketSheets.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "core/ui/GridFormat.h"
#include "core/ui/ProgramImages.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridRow.h"
#include "platform/controls/VbColor.h"
#include "platform/runtime/Format.h"
#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetGrid.h"
#include "stocks/StockRecords.h"

#include <QHash>
#include <QPixmap>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Sheet;

std::function<void()> FixLayOutHook;

namespace {

constexpr quint32 OldStyleTint = 0xC0FFFF;

enum class Rule { Stored, Price, Volume };

struct QuoteColumn
{
    const char* header;
    QString StockRecord::*field; // null: the picture column
    Rule rule;
    int alignment;
    double width;
};

const QuoteColumn Columns[] = {
    {"", nullptr, Rule::Stored, 1, 3},
    {"Companey", &StockRecord::Name, Rule::Stored, 1, 20},
    {"Last Sale", &StockRecord::LastSale, Rule::Price, 7, 12},
    {"Change", &StockRecord::DChange, Rule::Price, 7, 10},
    {"% Change", &StockRecord::PChange, Rule::Stored, 7, 12},
    {"Volume", &StockRecord::Volume, Rule::Volume, 7, 14},
    {"Today's High", &StockRecord::TodayHigh, Rule::Price, 7, 15},
    {"Today's Low", &StockRecord::TodayLow, Rule::Price, 7, 15},
    {"Bid", &StockRecord::Bid, Rule::Price, 7, 10},
    {"Ask", &StockRecord::Ask, Rule::Price, 7, 10},
    {"Last Trade Size", &StockRecord::LTS, Rule::Stored, 7, 12},
    {"Open", &StockRecord::Opens, Rule::Price, 7, 10},
    {"Previous Close", &StockRecord::PreClose, Rule::Price, 7, 15},
    {"52 Week High", &StockRecord::High52, Rule::Stored, 7, 15},
    {"52 Week Low", &StockRecord::Low52, Rule::Stored, 7, 15},
    {"EPS", &StockRecord::EPS, Rule::Stored, 7, 12},
    {"P/E Ratio", &StockRecord::PE, Rule::Stored, 7, 15},
    {"Dividend Per Sharev", &StockRecord::DPS, Rule::Stored, 4, 10},
    {"Exchange", &StockRecord::Exchange, Rule::Stored, 1, 14},
    {"Industry", &StockRecord::Industry, Rule::Stored, 1, 20},
    {"Last Update", &StockRecord::LastUpdate, Rule::Stored, 4, 15},
};

const QuoteColumn* ColumnByHeader(const QString& header)
{
    for (const QuoteColumn& c : Columns)
        if (header == QLatin1String(c.header))
            return &c;
    return nullptr;
}

QString CellText(const StockRecord& stock, const QuoteColumn& c)
{
    if (!c.field)
        return QString();
    const QString& stored = stock.*c.field;
    switch (c.rule) {
    case Rule::Price:
        return FractionsFlag == 1 ? FormatP(stored, false) : stored;
    case Rule::Volume:
        return VolumeFlag == 1 ? Format(ToNumber(Variant(stored)), QStringLiteral("#,##;")) : stored;
    case Rule::Stored:
        break;
    }
    return stored;
}

// A number written the way the quote page writes it; nullopt when the text is none
// ("N/A", ""), which then marks nothing rather than stopping the sheet.
std::optional<double> Number(const QString& text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    const double v = CDbl(text);
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// The row's picture: a falling or rising arrow, replaced by a bell when the price has
// crossed one of the user's alerts; empty for none.
QString PictureName(const StockRecord& s)
{
    QString name;
    if (s.PChange.startsWith(QLatin1Char('-'))) {
        name = QStringLiteral("DN");
    } else if (const auto change = Number(QString(s.PChange).remove(QLatin1Char('%'))); change && *change > 0) {
        name = QStringLiteral("UP");
    }
    // FormatP reads a text without digits ("N/A", "") as 0, which is no price to ring a bell for.
    const bool hasDigit = std::any_of(s.LastSale.begin(), s.LastSale.end(), [](QChar c) { return c.isDigit(); });
    if (const auto price = hasDigit ? Number(FormatP(s.LastSale, false)) : std::nullopt) {
        const float p = float(*price);
        if (s.LowAlert > 0 && p < s.LowAlert)
            name = QStringLiteral("LOW");
        if (s.HighAlert > 0 && p > s.HighAlert)
            name = QStringLiteral("HIGH");
    }
    return name;
}

void BuildQuotes(Build& b)
{
    FlexGrid* g = b.Grid();
    g->setRedraw(false);
    g->Clear();
    g->setRows(2);
    g->setCols(21);
    g->setBackColor(vbWindowBackground);
    g->setRowHeight(0, b.Unit());
    g->setRowHeight(1, 0);
    g->setGridLines(0);

    QStringList headers;
    for (const QuoteColumn& c : Columns)
        headers << QLatin1String(c.header);
    SetColumnHeaders(g, headers);

    // Each grid column's quote column, found by its header once for the sheet; the
    // pictures are loaded once too.
    QVector<const QuoteColumn*> byColumn;
    for (int c = 1; c < g->Cols(); ++c)
        byColumn << ColumnByHeader(g->TextMatrix(0, c));
    QHash<QString, QPixmap> pictures;
    int r = 2;
    for (int i = 0; i < StockCount && i < int(Stocks.size()); ++i) {
        const StockRecord& stock = Stocks[size_t(i)];
        QStringList cells{QString()};
        for (const QuoteColumn* col : byColumn)
            cells << (col ? CellText(stock, *col) : QString());
        const QString line = FlexGridRow(cells);
        // A stock with next to nothing to show (an empty record) gets no row.
        if (line.size() <= 28)
            continue;
        g->AddItem(line);
        // The row names its stock, so that commands on it still find it after a sort.
        g->setRowData(r, stock.Symbol);
        const QString picture = PictureName(stock);
        if (!picture.isEmpty()) {
            Select(g, r, 0);
            auto known = pictures.find(picture);
            if (known == pictures.end())
                known = pictures.insert(picture, LoadResPicture(picture));
            g->setCellPicture(*known);
            g->setCellPictureAlignment(4);
        }
        ++r;
    }

    if (OldStyleBackground)
        for (int row = 1; row < g->Rows(); row += 2)
            for (int c = 1; c <= 20 && c < g->Cols(); ++c)
                StyleCell(g, row, c, {.back = OldStyleTint});

    const double width = g->Width();
    for (int c = 0; c < g->Cols(); ++c) {
        const QString header = g->TextMatrix(0, c);
        if (const QuoteColumn* col = ColumnByHeader(header)) {
            g->setColAlignment(c, col->alignment);
            g->setColWidth(c, int(std::lround(width * col->width / 100)));
        }
        if (header == QLatin1String("% Change"))
            for (int row = 2; row < g->Rows(); ++row)
                StyleCell(g, row, c, {.fore = g->TextMatrix(row, c).startsWith(QLatin1Char('-')) ? Red : LinkBlue});
    }
    for (int c = 0; c < g->Cols(); ++c)
        StyleCell(g, 0, c, {.align = 4});
    g->setRedraw(true);

    // The saved order is put back on the main grid; a zoomed copy keeps the table's order.
    if (FixLayOutHook) {
        FixLayOutHook();
        FixLayOutHook();
    }
}

} // namespace

void FG_Current()
{
    Run({.kind = QStringLiteral("Current"), .cacheFile = QString(), .readsPage = false, .message = nullptr},
        BuildQuotes);
}
