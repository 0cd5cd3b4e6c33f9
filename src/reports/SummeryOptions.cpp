// The option-chain sections: calls and puts from the comma-separated lines of the chain
// reply, one line a strike, each option linked to its quote on the option exchange.
#include "reports/Summery.h"

#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbString.h"
#include "reports/HtmlText.h"
#include "sheets/stock/SheetText.h"

#include <QUrl>

namespace {

using Sheet::Find;
using Sheet::Require;
using Sheet::Take;

const QString CrLf = QStringLiteral("\r\n");

struct ChainMember
{
    Summary::SectionSource source;
    const char* promptLine2;
    const char* promptLine3;
    const char* firstHeading;
    const char* heading;       // before each value column's name
    const char* headingEnd;
    const char* linkCell;
    const char* linkEnd;
    const char* valueCell;
    const char* valueEnd;
    int linkField;             // the description linked; the six values follow it
};

// Calls link field 0, the text before the first comma, and show fields 1 to 6.
const ChainMember Calls = {
    {"Processing Calls report, please wait..", CacheSuffix::OP, false, true},
    "(Up to 5 minuets).", "Click Cancel to skip on Calls section, or OK to continue",
    "<TH ALIGN=\"CENTER\" WIDTH=\"25%\" HEIGHT=\"26\"><Font Face=\"Arial\" Size=-1>Calls</Font><hr></th>",
    "<TH ALIGN=\"CENTER\" WIDTH=\"12%\" HEIGHT=\"26\"><Font Face=\"Arial\" Size=-1>", "</Font><hr></th>",
    "<Td Align=\"Left\" Width=\"25%\"><Font color=#484848 size=-1 Face=\"Arial\">", "</a></FONT></td>",
    "<Td Align=\"Right\" Width=\"12%\"><Font color=#484848 size=-1 Face=\"Arial\">", "</Font></td>", 0};

// Puts link field 7 and show fields 8 to 13.
const ChainMember Puts = {
    {"Processing Puts report, please wait..", CacheSuffix::OP, false, true},
    "(Up to 5 minuets)", "Click Cancel to skip on Puts section, or OK to continue",
    "<TH ALIGN=\"CENTER\" WIDTH=\"25%\" HEIGHT=\"26\"><Font Face=\"Arial\" Size=-1>Puts</Font><HR></th>",
    "<TH ALIGN=\"CENTER\" WIDTH=\"12%\"><Font Face=\"Arial\" Size=-1>", "</Font><HR></th>",
    "<Td Align=\"Left\" Width=\"12%\"><Font color=#484848 size=-1>", "</a></Font></td>",
    "<Td Align=\"Right\" Width=\"12%\"><Font color=#484848 size=-1>", "</Font></td>", 7};

// The option's ticker: what stands between "(" and ")" in its description.
QString Ticker(const QString& description)
{
    // Without "(", the ticker is the text before the first ")", or empty when there is none; with
    // it, the text between "(" and the next ")" is trimmed, so "Calls 50 (ABC AJ)" gives "ABC AJ".
    const qsizetype open = Find(description, QStringLiteral("("));
    if (open == 0) {
        const qsizetype close = Find(description, QStringLiteral(")"));
        return close == 0 ? QString() : Left(description, close - 1);
    }
    const qsizetype close = Require(description, QStringLiteral(")"), open + 1);
    return Trim(Replace(Take(description, open + 1, close), QStringLiteral(")"), QString()));
}

QString LinkCell(const ChainMember& m, const QString& description)
{
    // The ticker is percent-encoded for the query, and the whole address is escaped again for the
    // attribute.
    const QString ticker = QString::fromLatin1(QUrl::toPercentEncoding(Ticker(description)));
    const QString address = HostUrlText(Host::OptionsExchange, QStringLiteral("/cgi-bin/cboeget.exe?TICKER=") + ticker);
    return QLatin1String(m.linkCell) + QStringLiteral("<a href=\"") + HtmlEscape(address) + QStringLiteral("\">")
        + HtmlEscape(description) + QLatin1String(m.linkEnd) + CrLf;
}

QString ValueCell(const ChainMember& m, const QString& value)
{
    return QLatin1String(m.valueCell) + HtmlEscape(value) + QLatin1String(m.valueEnd) + CrLf;
}

QString Build(const ChainMember& m, const QString& page)
{
    // The strikes follow the heading line that names the puts and ends in "Open Int".
    const qsizetype puts = Find(page, QStringLiteral("Puts"));
    // Without "Puts", "Int" is searched from the start; without "Int", the whole reply is used.
    const qsizetype intAt = Find(page, QStringLiteral("Int"), puts == 0 ? 1 : puts + 1);
    const QString data = intAt == 0 ? page : Mid(page, intAt + 1);
    // Over 30000 characters the user is asked; Cancel gives an empty body, which RunSection
    // returns as it is.
    if (data.size() > 30000) {
        const QString prompt = QStringLiteral("There is to many records, and it might take time.") + CrLf
            + QLatin1String(m.promptLine2) + CrLf + QLatin1String(m.promptLine3);
        if (MsgBox(prompt, vbOKCancel | vbInformation, QStringLiteral("To many records")) == vbCancel)
            return QString();
    }
    // The heading row stands before the first line; without a line the table stays empty.
    QString heading = QStringLiteral("<TR>") + QLatin1String(m.firstHeading) + CrLf;
    for (const char* name : {"Last Sale", "Net", "Bid", "Ask", "Vol", "Open Int"})
        heading += QLatin1String(m.heading) + QLatin1String(name) + QLatin1String(m.headingEnd) + CrLf;
    // The heading ends by opening the first data row, so the first line adds no row tag of its
    // own.
    heading += QStringLiteral("</TR>") + CrLf + QStringLiteral("<TR>");
    QString body;

    const QString lineEnd = CrLf;
    // A line is the text between one CR LF and the next; from moves to the closing one, which then
    // opens the next line, so text before the first CR LF and after the last is never read.
    qsizetype from = 1;
    bool first = true;
    while (from <= data.size()) {
        const qsizetype start = Find(data, lineEnd, from);
        if (start == 0)
            break;
        const qsizetype end = Find(data, lineEnd, start + 1);
        if (end == 0)
            break;
        const QString line = Take(data, start, end);
        from = end;
        body += first ? heading : QStringLiteral("<tr>") + CrLf;
        first = false;
        // Field n stands between the n-th comma and the next; field 0 before the first.
        qsizetype comma = Find(line, QStringLiteral(","));
        int field = 0;
        while (comma != 0) {
            const qsizetype next = Find(line, QStringLiteral(","), comma + 1);
            if (next == 0)
                break;
            ++field;
            const QString value = Take(line, comma + 1, next);
            // The loop never reaches field 0, so the calls' link is written when field 1 is, just
            // before its value cell.
            if (m.linkField == 0 && field == 1)
                body += LinkCell(m, Left(line, Find(line, QStringLiteral(",")) - 1));
            // For calls field is at least 1 here, so only the value branch runs.
            if (field == m.linkField)
                body += LinkCell(m, value);
            else if (field > m.linkField && field <= m.linkField + 6)
                body += ValueCell(m, value);
            comma = next;
        }
        // Each line closes its row, even one with no comma.
        body += QStringLiteral("</tr>") + CrLf;
    }
    return body;
}

} // namespace

QString Summery::Options(bool puts)
{
    // Both sections read the same OP cache page.
    const ChainMember& m = puts ? Puts : Calls;
    return Summary::RunSection(ShowProgress, m.source, [&](const QString& page) { return Build(m, page); });
}

QString Summery::S_Calls() { return Options(false); }
QString Summery::S_Puts() { return Options(true); }
