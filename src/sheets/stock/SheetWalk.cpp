// Element walk shared by every HTML sheet builder.
#include "sheets/stock/SheetWalk.h"

#include "core/TextHelpers.h"
#include "platform/runtime/TextScan.h"
#include "platform/runtime/VbError.h"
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

// Tags are a few characters: compared inline, not through a library call.
inline bool TagAt(QStringView text, qsizetype k, QStringView tag)
{
    if (text.size() - k < tag.size())
        return false;
    const char16_t* h = text.utf16() + k;
    const char16_t* t = tag.utf16();
    for (qsizetype i = 0; i < tag.size(); ++i)
        if (h[i] != t[i])
            return false;
    return true;
}

} // namespace

int WalkRowCells(QStringView text, const std::function<bool(int row)>& wanted,
                 const std::function<void(QStringView cell)>& cell, const std::function<void()>& rowEnd,
                 OpenEnd openEnd)
{
    // Every tag the two walks look for starts with "<", and none of them can match where
    // another one does; so visiting each "<" once, in order, finds what they find.
    enum class At { Between, InRow, InCell } state = At::Between;
    int rows = 0;
    bool want = false;
    qsizetype cellStart = 0;
    for (qsizetype k = TextScan::FindChar(text, u'<', 0);; k = TextScan::FindChar(text, u'<', k + 1)) {
        if (k < 0) {
            // A row opened and never closed: the row walk's open end decides.
            if (state == At::Between || openEnd == OpenEnd::EndsWalk)
                break;
            RaiseError(VbErr::InvalidCall);
        }
        switch (state) {
        case At::Between:
            if (TagAt(text, k, u"<tr")) {
                state = At::InRow;
                want = wanted(rows);
            }
            break;
        case At::InRow:
            if (TagAt(text, k, u"</tr>")) {
                state = At::Between;
                if (want)
                    rowEnd();
                ++rows;
            } else if (want && TagAt(text, k, u"<td")) {
                state = At::InCell;
                cellStart = k;
            }
            break;
        case At::InCell:
            if (TagAt(text, k, u"</tr>"))
                RaiseError(VbErr::InvalidCall); // the cell does not close inside its row
            if (TagAt(text, k, u"</td>")) {
                state = At::InRow;
                cell(text.mid(cellStart, k - cellStart));
            }
            break;
        }
    }
    return rows;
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
