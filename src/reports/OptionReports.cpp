// Call and put pages from a cached option chain: one comma-separated line per strike, the
// call's seven fields on the left and the put's seven on the right.
#include "platform/Hosts.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbString.h"
#include "reports/HtmlText.h"
#include "reports/ReportBuilders.h"
#include "reports/ReportPage.h"

#include <QUrlQuery>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// One side of the chain: puts only changes the long-chain message, nameOpen ends in "<a href=" so
// Build appends the quoted address, and nameField is the field where this side's seven fields
// begin in a line.
struct OptionSide
{
    bool puts;
    const char *background;
    const char *subtitle;
    const char *header[7];
    const char *nameOpen;
    const char *nameClose;
    int nameField;            // 0-based
};

const OptionSide kCalls = {
    false, "#FFFEEA", "Calls",
    {"<TH ALIGN=\"CENTER\" WIDTH=\"20%\" HEIGHT=\"26\">Calls</th>", "<TH ALIGN=\"CENTER\" WIDTH=\"13%\" HEIGHT=\"26\">Last Sale</th>",
     "<TH ALIGN=\"CENTER\" WIDTH=\"13%\" HEIGHT=\"26\">Net</th>", "<TH ALIGN=\"CENTER\" WIDTH=\"13%\" HEIGHT=\"26\">Bid</th>",
     "<TH ALIGN=\"CENTER\" WIDTH=\"13%\" HEIGHT=\"26\">Ask</th>", "<TH ALIGN=\"CENTER\" WIDTH=\"13%\" HEIGHT=\"26\">Vol</th>",
     "<TH ALIGN=\"CENTER\" WIDTH=\"13%\" HEIGHT=\"26\">Open Int</th>"},
    "<Td Align=\"Left\" Width=\"25%\"><Font color=#484848 size=-1><a href=", "</a></FONT></td>", 0};
// Puts start at field 7, after the call's seven fields 0 to 6.
const OptionSide kPuts = {
    true, "#EFFAF9", "Puts",
    {"<TH ALIGN=\"CENTER\" WIDTH=\"25%\" HEIGHT=\"26\">Puts</th>", "<TH ALIGN=\"CENTER\" WIDTH=\"12%\">Last Sale</th>",
     "<TH ALIGN=\"CENTER\" WIDTH=\"12%\">Net</th>", "<TH ALIGN=\"CENTER\" WIDTH=\"12%\">Bid</th>",
     "<TH ALIGN=\"CENTER\" WIDTH=\"12%\">Ask</th>", "<TH ALIGN=\"CENTER\" WIDTH=\"12%\">Vol</th>",
     "<TH ALIGN=\"CENTER\" WIDTH=\"12%\">Open Int</th>"},
    "<Td Align=\"Left\" Width=\"12%\"><Font color=#484848 size=-1><a href=", "</a></Font></td>", 7};

// The option's ticker: the name's text between its first "(" and the next ")".
QString Ticker(const QString &name)
{
    // Example: "XYZ Jan 50 (XYZ AJ)" gives "XYZ AJ"; a name with no "(" gives an empty ticker, and
    // one with no ")" takes the rest.
    const qsizetype open = name.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    const qsizetype close = name.indexOf(QLatin1Char(')'), open + 1);
    return Trim(close < 0 ? name.mid(open + 1) : name.mid(open + 1, close - open - 1));
}

QString QuoteHref(const QString &ticker)
{
    // The ticker goes in as the TICKER query value, fully percent-encoded, and the whole address
    // is then escaped for the href attribute.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("TICKER"), ticker);
    return HtmlEscape(HostUrlText(Host::OptionsExchange, QStringLiteral("/cgi-bin/cboeget.exe?")
                                                              + query.toString(QUrl::FullyEncoded)));
}

bool AgreeToLongChain(bool puts)
{
    const QString text = QStringLiteral("There is to many records, and it might take time.\r\n")
                         + (puts ? QStringLiteral("(Up to 5 minuets)") : QStringLiteral("(Up to 5 minuets)."))
                         + QStringLiteral("\r\nClick Cancel to cancel this operation, or OK to continue");
    // Returns true only for OK; the two sides' texts differ only by a period that the calls text
    // gets.
    return MsgBox(text, vbInformation | vbOKCancel, QStringLiteral("To many records")) == vbOK;
}

// The fields of one line: every comma ends one, and so does the line end, unless nothing
// stands after the last comma.
QStringList Fields(const QString &line)
{
    // Example: "a,b," gives a and b, "a,," gives a and one empty field, and an empty line stays a
    // single empty field.
    QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

std::optional<QString> Build(const OptionSide &side, const QString &source, const QString &title,
                             const QDateTime &now)
{
    const qsizetype putsAt = source.indexOf(QLatin1String("Puts"));
    // The chain is read from one character past the "Int" that follows "Puts", or from the start
    // when either is missing; only this tail's length is weighed against kLongChain.
    const qsizetype intAt = putsAt < 0 ? -1 : source.indexOf(QLatin1String("Int"), putsAt);
    const QString tail = intAt < 0 ? source : source.mid(intAt + 1);
    // If the user declines, nothing is returned and no page is built.
    if (tail.size() > kLongChain && !AgreeToLongChain(side.puts))
        return std::nullopt;

    QString out = PageHead(QLatin1String(side.background), title, QLatin1String(side.subtitle))
                  + TableHead(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100%"), {})
                  + QStringLiteral("<TR>");
    for (const char *cell : side.header)
        out += QLatin1String(cell) + kCrLf;
    out += QStringLiteral("</TR>") + kCrLf + QStringLiteral("<TR>");

    qsizetype pos = 0;
    bool first = true;
    while (true) {
        // Each line runs from a CRLF, which it keeps, to the next one, so text before the tail's
        // first CRLF is never read as a line.
        const qsizetype start = tail.indexOf(kCrLf, pos);
        if (start < 0)
            break;
        const qsizetype end = tail.indexOf(kCrLf, start + 2);
        // The last line counts too when it holds anything.
        const QString line = end < 0 ? tail.mid(start) : tail.mid(start, end - start);
        if (end < 0 && line.trimmed().isEmpty())
            break;
        // The next search starts at this line's closing CRLF, which opens the next line.
        pos = end < 0 ? tail.size() : end;

        // The first line fills the <TR> opened after the header; each later line opens its own
        // row.
        if (!first)
            out += QStringLiteral("<tr>") + kCrLf;
        first = false;
        const QStringList fields = Fields(line);
        const int name = side.nameField;
        // A line needs the name and at least one value, and a shorter line leaves an empty row;
        // for a 14-field line, calls write field 0 as the link and fields 1 to 6 as values, while
        // puts write field 7 and fields 8 to 13.
        if (fields.size() >= name + 2) {
            out += QLatin1String(side.nameOpen) + QLatin1Char('"') + QuoteHref(Ticker(fields[name]))
                   + QStringLiteral("\">") + HtmlEscape(fields[name]) + QLatin1String(side.nameClose) + kCrLf;
            // At most six values are written, fewer when the line ends early.
            for (int k = name + 1; k <= name + 6 && k < fields.size(); ++k)
                out += QStringLiteral("<Td Align=\"Right\" Width=\"12%\"><Font color=#484848 size=-1>")
                       + HtmlEscape(fields[k]) + QStringLiteral("</Font></td>") + kCrLf;
        }
        out += QStringLiteral("</tr>") + kCrLf;
        if (end < 0)
            break;
    }
    return out + PageFoot(now);
}
} // namespace

std::optional<QString> PageCalls(const QString &source, const QString &title, const QDateTime &now)
{
    return Build(kCalls, source, title, now);
}

std::optional<QString> PagePuts(const QString &source, const QString &title, const QDateTime &now)
{
    return Build(kPuts, source, title, now);
}
