// Composes the spoken texts from the headline files and the stock table.
#include "mainwindow/SpeechText.h"

#include "core/SharedState.h"
#include "mainwindow/TickerFeeds.h"
#include "platform/events/DoEvents.h"
#include "stocks/Stock.h"

QString SpeakableHeadlines(const QString &symbol, bool *missing)
{
    QString text = TickerText(ReadHeadlines(symbol, missing));
    // Each semicolon becomes a full stop and CR LF, so every headline is spoken as its own
    // sentence.
    text.replace(QLatin1Char(';'), QStringLiteral(".\r\n"));
    return text;
}

QString PriceSentence(int row)
{
    // A row outside the table gives an empty string, which adds nothing to a caller's text.
    if (row < 0 || row >= StockRows)
        return {};
    const StockRecord &s = Stocks[row];
    return QStringLiteral("\r\n") + s.Name + QStringLiteral(", Last Price: ") + s.LastSale +
           QStringLiteral(", change: ") + s.DChange + QStringLiteral(", ") + s.PChange + QLatin1Char('.');
}

QString SpeechText(int mode, bool *noHeadlines)
{
    bool missing = false;
    QString text;
    // The loops never pass the table's rows: with StockCount 12 and StockRows 10, only 10 rows are
    // read.
    const int count = std::min(StockCount, StockRows);
    switch (mode) {
    case 0:
        text = SpeakableHeadlines(CurrentSymbol, &missing);
        break;
    case 1: {
        // A symbol that is not in the set has no sentence (never another row's prices).
        const int row = FindStock(CurrentSymbol);
        // A symbol not in the set leaves the text empty.
        if (row != StockNotFound)
            text = PriceSentence(row);
        // The DoEvents calls let the window keep painting while the text is gathered: one per row
        // in mode 2, one after the loop in mode 3.
        DoEvents();
        break;
    }
    case 2:
        for (int row = 0; row < count; ++row) {
            bool rowMissing = false;
            text += Stocks[row].Name + QStringLiteral(" news: ") +
                    SpeakableHeadlines(Stocks[row].Symbol, &rowMissing) + QStringLiteral("\r\n");
            // One missing headline file anywhere in the set is enough to report it.
            missing = missing || rowMissing;
            DoEvents();
        }
        break;
    case 3:
        for (int row = 0; row < count; ++row)
            text += PriceSentence(row);
        DoEvents();
        break;
    // Any other mode gives an empty text with no missing file.
    default:
        break;
    }
    if (noHeadlines)
        *noHeadlines = missing;
    return text;
}
