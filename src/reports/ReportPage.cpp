/*
 * Provides the pieces the report builders assemble pages from: PageHead, TableHead, the rows of
 * WalkRows and PageFoot, in that order, make one HTML page with CR LF line ends. Source text is
 * cut with CutBetween, walked with WalkRows or WalkElements and respelled with ReplaceEach. The
 * report clock is one function-local static, so a clock set once dates every page until it is
 * reset.
 */
#include "reports/ReportPage.h"
#include "sheets/stock/SheetText.h"

#include "core/TextHelpers.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbString.h"
#include "reports/HtmlText.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// An empty function here means ReportNow reads the system clock.
std::function<QDateTime()> &Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QString PageHead(const QString &bgColor, const QString &title, const QString &subTitle)
{
    // The TITLE element always holds the program name; the title argument goes only into the H2
    // heading.
    QString out = QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>Brixantello</TITLE></HEAD>\r\n<BODY");
    if (!bgColor.isEmpty())
        out += QStringLiteral(" BGCOLOR=\"") + HtmlEscape(bgColor) + QStringLiteral("\" ");
    out += QStringLiteral(">\r\n<P><CENTER><FONT SIZE=\"+1\" FACE=\"Times New Roman\"><H2>");
    out += HtmlEscape(title) + QStringLiteral("</H2>\r\n<U><B>") + HtmlEscape(subTitle);
    out += QStringLiteral("</B></U></FONT></CENTER>");
    return out;
}

QString TableHead(const QString &border, const QString &cellSpacing, const QString &cellPadding,
                  const QString &width, const QString &height)
{
    // names and values are parallel; an empty value drops its attribute, so TableHead("1", "", "",
    // "100%", "") gives BORDER="1" and WIDTH="100%" only.
    static const char *const names[] = {"BORDER", "CELLSPACING", "CELLPADDING", "WIDTH", "HEIGHT"};
    const QString values[] = {border, cellSpacing, cellPadding, width, height};
    QString out = QStringLiteral("<P><CENTER><TABLE ");
    for (int i = 0; i < 5; ++i) {
        if (values[i].isEmpty())
            continue;
        out += QLatin1Char(' ') + QLatin1String(names[i]) + QStringLiteral("=\"") + HtmlEscape(values[i])
               + QStringLiteral("\" ");
    }
    return out + QStringLiteral(">\r\n");
}

QString PageFoot(const QDateTime &now)
{
    // Closes the TABLE and CENTER that TableHead opened, then dates the page with the Short Date
    // and Long Time formats.
    return QStringLiteral("</TABLE></CENTER></P><P><CENTER><HR></CENTER></P><P><I>Made By Brixantello 5.0</I>"
                          "<BR><i>Last updated:\r\n")
           + Format(now, QStringLiteral("Short Date")) + QLatin1Char(' ')
           + Format(now, QStringLiteral("Long Time")) + QStringLiteral(" </i></BODY></HTML>");
}

QDateTime ReportNow()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

void SetReportClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

QString ReplaceEach(QString text, ReplacePairs pairs)
{
    QVector<Sheet::Replacement> chain;
    // Pairs go to ApplyChain in the order given, so each pair works on the text the earlier pairs
    // left.
    chain.reserve(qsizetype(pairs.size()));
    for (const auto &[find, with] : pairs)
        chain.append({QLatin1String(find), QLatin1String(with)});
    Sheet::ApplyChain(text, chain);
    return text;
}

QString CutBetween(const QString &text, const QString &anchor, const QString &start, const QString &end,
                   qsizetype from)
{
    // Each marker is searched from where the previous one was found: anchor "Calls", start
    // "<table" and end "</table>" give the first table after "Calls", without its closing tag.
    const qsizetype a = anchor.isEmpty() ? from : text.indexOf(anchor, from);
    if (a < 0)
        return {};
    const qsizetype s = start.isEmpty() ? a : text.indexOf(start, a);
    if (s < 0)
        return {};
    const qsizetype e = text.indexOf(end, s);
    if (e < 0)
        return {};
    return text.mid(s, e - s);
}

QString CellText(const QString &cell)
{
    return Trim(StripTags(cell, false, true, false));
}

QString WalkRows(const QString &cut, const RowRule &rule)
{
    // Rows and cells are read as views of the cut: only each cell's text is copied.
    const QStringView text(cut);
    QString out = QStringLiteral("<TR>");
    qsizetype pos = 0;
    // first makes the opening "<TR>" frame the first row; each later row is preceded by "<tr>" and
    // CR LF instead.
    bool first = true;
    while (true) {
        const qsizetype rowStart = TextScan::Find(text, u"<tr", pos);
        if (rowStart < 0)
            break;
        const qsizetype rowEnd = TextScan::Find(text, u"</tr>", rowStart);
        if (rowEnd < 0)
            break;
        const QStringView row = text.mid(rowStart, rowEnd - rowStart);
        // The next search starts at this row's "</tr>", which cannot match "<tr", so each row is
        // visited once.
        pos = rowEnd;
        if (!first)
            out += QStringLiteral("<tr>") + kCrLf;
        first = false;
        // rowStart lets a rule reset its per-row state before cell 0.
        if (rule.rowStart)
            rule.rowStart();
        qsizetype cellPos = 0;
        // index counts every cell, empty ones included, so rules choose columns by position.
        int index = 0;
        while (true) {
            const qsizetype cellStart = TextScan::Find(row, u"<td", cellPos);
            if (cellStart < 0)
                break;
            const qsizetype cellEnd = TextScan::Find(row, u"</td>", cellStart);
            if (cellEnd < 0)
                break;
            // As CellText: the visible text with "&amp;" as "&", blanks trimmed.
            rule.cell(out, index++, VisibleText(row.mid(cellStart, cellEnd - cellStart), true));
            // As for rows, the next search starts at "</td>", which cannot match "<td".
            cellPos = cellEnd;
        }
        out += QStringLiteral("</tr>") + kCrLf;
    }
    return out;
}

void WalkElements(const QString &text, const QString &open, const QString &close,
                  const std::function<void(const QString &element)> &fn)
{
    qsizetype pos = 0;
    while (true) {
        // indexOf is case-sensitive here; fn gets the text from open up to close, and the next
        // search begins at that close.
        const qsizetype s = text.indexOf(open, pos);
        if (s < 0)
            return;
        const qsizetype e = text.indexOf(close, s);
        if (e < 0)
            return;
        fn(text.mid(s, e - s));
        pos = e;
    }
}
