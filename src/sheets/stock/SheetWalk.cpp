// Element walk shared by every HTML sheet builder.
#include "sheets/stock/SheetWalk.h"

#include "core/TextHelpers.h"
#include "platform/TextScan.h"
#include "platform/VbError.h"
#include "sheets/stock/SheetText.h"

namespace Sheet {

int WalkElements(const QString& text, const QString& open, const QString& close,
                 const std::function<void(const QString& element)>& each, OpenEnd openEnd)
{
    return WalkViews(text, open, close, [&](QStringView element) { each(element.toString()); }, openEnd);
}

int WalkViews(QStringView text, QStringView open, QStringView close,
              const std::function<void(QStringView element)>& each, OpenEnd openEnd)
{
    int count = 0;
    qsizetype from = 0;
    // Every element moves the search on, so one pass per character is a firm bound.
    for (qsizetype pass = 0; pass <= text.size(); ++pass) {
        const qsizetype start = TextScan::Find(text, open, from);
        if (start < 0)
            break;
        const qsizetype end = TextScan::Find(text, close, start);
        if (end < 0) {
            if (openEnd == OpenEnd::EndsWalk)
                break;
            RaiseError(VbErr::InvalidCall);
        }
        each(text.mid(start, end - start));
        ++count;
        from = end;
    }
    return count;
}

namespace {

// The next element of `text` from `open` up to `close`, searching from `from`, which then
// moves to the closing tag. False when no opening tag is left; an opening tag without a
// later closing tag raises 5.
bool NextElement(QStringView text, QStringView open, QStringView close, qsizetype& from, QStringView& element)
{
    const qsizetype start = TextScan::Find(text, open, from);
    if (start < 0)
        return false;
    const qsizetype end = TextScan::Find(text, close, start);
    if (end < 0)
        RaiseError(VbErr::InvalidCall);
    element = text.mid(start, end - start);
    from = end;
    return true;
}

} // namespace

void WalkTable(const QString& table,
               const std::function<void(int row, int cell, const QString& value)>& cell,
               const std::function<void(int row)>& rowEnd)
{
    // The same walk as WalkElements over rows and then cells, on views of the table: no row
    // or cell is copied before its value is taken.
    const QStringView text(table);
    int row = 0;
    qsizetype from = 0;
    QStringView rowText;
    for (qsizetype pass = 0; pass <= text.size(); ++pass) {
        if (!NextElement(text, u"<tr", u"</tr>", from, rowText))
            break;
        int index = 0;
        qsizetype cellFrom = 0;
        QStringView cellText;
        for (qsizetype step = 0; step <= rowText.size(); ++step) {
            if (!NextElement(rowText, u"<td", u"</td>", cellFrom, cellText))
                break;
            cell(row, index++, VisibleText(cellText, true));
        }
        if (rowEnd)
            rowEnd(row);
        ++row;
    }
}

} // namespace Sheet
