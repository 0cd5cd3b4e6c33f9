// Texts of the news-ticker feeds: the selected stock's headlines (with their links
// kept apart), its quote line, and the prices of the whole set.
#pragma once

#include <QList>
#include <QString>

struct Headline
{
    QString Text; // the row text without its link, safe as one ticker item
    QString Link; // the link of the row as stored (may be empty or relative)
};
using HeadlineList = QList<Headline>;

// Parses the lines of a headline file. A line shorter than 2 characters spoils the
// whole file (empty list), as the file is then not one the news task wrote.
HeadlineList ParseHeadlines(const QString &fileText);

// Reads "<AppPath>/Cache/News/<symbol>.txt"; `missing` tells a missing file (or a
// symbol that names no file) apart from a file without headlines.
HeadlineList ReadHeadlines(const QString &symbol, bool *missing = nullptr);

// Items for the ticker: each headline followed by ";".
QString TickerText(const HeadlineList &headlines);
// Links in item order: link k (0-based) belongs to headline k, item k + 2 of the ticker.
QStringList TickerLinks(const HeadlineList &headlines);

// The headline feed: title item then the headlines.
QString SelHeadlinesText(const QString &title, const HeadlineList &headlines);
// The quote line of Stocks row `row` (0..200), or "" for a row outside the table.
QString SelPricesText(int row);
// Four stocks to an item, ending with ";".
QString AllPricesText();

// The address to open for a ticker link: absolute http/https, a relative link resolved
// against `pageUrl`; empty when it is anything else (a file, a command, nothing).
QString SafeLinkTarget(const QString &link, const QString &pageUrl);

// The notice shown when a stock has no headline file yet.
inline const char *const NoHeadlinesNotice = "Please Update For Latest News";
