// Builds the ticker feeds from headline files and the stock table.
#include "mainwindow/TickerFeeds.h"

#include "platform/files/AnsiText.h"
#include "platform/files/CacheNames.h"
#include "stocks/StockRecords.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The byte limit handed to ReadAnsiFile for one headline file: 4 MiB.
constexpr qint64 HeadlineFileCap = 4 * 1024 * 1024;

// Ticker items are split at ";" and the ticker would treat "#" as a link mark, so
// neither may appear inside an item's text.
QString ItemSafe(QString text)
{
    // A ";" becomes a "," so the text still reads as a pause rather than losing the mark
    // altogether.
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.remove(QLatin1Char('#'));
    return text;
}

} // namespace

HeadlineList ParseHeadlines(const QString &fileText)
{
    HeadlineList list;
    // The link is written as " #address#" in front of the fifth cell; an address has
    // no blanks, which keeps a "#" inside a headline from being taken for a link.
    static const QRegularExpression linkMark(QStringLiteral(" #([^\\s#]*)#(?=\\s|;|$)"));
    QString text = fileText;
    // CRLF endings become LF, so splitting on "\n" leaves no "\r" at the end of a row; files with
    // bare LF endings pass unchanged.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // A text ending in "\n" splits into a last empty string, which is skipped; an empty line
        // anywhere else has fewer than 2 characters and empties the whole list.
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the end of the last line
        if (line.size() < 2)
            return {};
        // The first and last characters of the line are dropped and then one trailing ";", e.g. a
        // line made of a quote mark, Shares rise #p1#; and a quote mark leaves Shares rise #p1#,
        // which gives Link "p1" and Text "Shares rise".
        QString row = line.mid(1, line.size() - 2);
        if (row.endsWith(QLatin1Char(';')))
            row.chop(1);
        Headline h;
        // Only the first link mark is taken out; any "#" left in the row is removed by ItemSafe.
        const QRegularExpressionMatch m = linkMark.match(row);
        if (m.hasMatch()) {
            h.Link = m.captured(1);
            row.remove(m.capturedStart(), m.capturedLength());
        }
        h.Text = ItemSafe(row);
        list.append(h);
    }
    return list;
}

HeadlineList ReadHeadlines(const QString &symbol, bool *missing)
{
    // Set to true first, so each early return reports a missing file; it turns false as soon as
    // the file exists, so a failed read or a spoiled file gives an empty list with missing false.
    if (missing)
        *missing = true;
    const std::optional<QString> path = NewsHeadlinePath(symbol);
    if (!path || !QFileInfo::exists(*path))
        return {};
    if (missing)
        *missing = false;
    FileReadError error = FileReadError::None;
    const QString text = ReadAnsiFile(*path, HeadlineFileCap, &error);
    if (error != FileReadError::None)
        return {};
    return ParseHeadlines(text);
}

QString TickerText(const HeadlineList &headlines)
{
    QString out;
    for (const Headline &h : headlines)
        out += h.Text + QLatin1Char(';');
    return out;
}

QStringList TickerLinks(const HeadlineList &headlines)
{
    QStringList links;
    for (const Headline &h : headlines)
        links.append(h.Link);
    return links;
}

QString SelHeadlinesText(const QString &title, const HeadlineList &headlines)
{
    // The title passes through ItemSafe like the headlines, so it stays one item ahead of them.
    return QStringLiteral("... Latest ") + ItemSafe(title) + QStringLiteral(" News ...;") +
           TickerText(headlines);
}

QString SelPricesText(int row)
{
    if (row < 0 || row >= StockRows)
        return {};
    const StockRecord &s = Stocks[row];
    // The whole quote line is made safe first and only then closed with ";", so it forms exactly
    // one item.
    return ItemSafe(s.Name + QStringLiteral("  -  Last Price: ") + s.LastSale +
                    QStringLiteral("   Change: ") + s.DChange + QStringLiteral("  ") + s.PChange +
                    QStringLiteral("   Last Upadte: ") + s.LastUpdate) +
           QLatin1Char(';');
}

QString AllPricesText()
{
    QString out;
    int counter = 0;
    // The count is capped at the table size, so a StockCount above StockRows never reads past
    // Stocks.
    const int count = std::min(StockCount, StockRows);
    for (int row = 0; row < count; ++row) {
        const StockRecord &s = Stocks[row];
        out += ItemSafe(QStringLiteral("      ") + s.Symbol + QLatin1Char(' ') + s.LastSale +
                        QStringLiteral("  ") + s.DChange + QStringLiteral("  ") + s.PChange);
        // Every fourth stock closes an item, e.g. six stocks give one item of four, then one of
        // two closed by the final ";".
        if (++counter == 4) {
            out += QLatin1Char(';');
            counter = 0;
        }
    }
    return out + QLatin1Char(';');
}

QString SafeLinkTarget(const QString &link, const QString &pageUrl)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return {};
    // StrictMode rejects text that is not a well-formed URL rather than repairing it.
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    if (url.isRelative()) {
        const QUrl base(pageUrl, QUrl::StrictMode);
        // A relative link can only be resolved against an absolute page address; otherwise nothing
        // is opened.
        if (!base.isValid() || base.isRelative())
            return {};
        url = base.resolved(url);
    }
    const QString scheme = url.scheme().toLower();
    // Only http and https with a host pass, so "file:" and "javascript:" links, or a bare scheme,
    // give an empty result.
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    // FullyEncoded percent-encodes the result, so spaces and other non-URL characters in the link
    // cannot change how the address is read.
    return url.toString(QUrl::FullyEncoded);
}
