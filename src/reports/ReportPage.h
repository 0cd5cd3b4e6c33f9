// The frame every report page shares: page head, table head, page foot, the report clock,
// the in-order text replacements and the row walk over "<tr>"/"<td>" cells.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

// Opening of a page; title and subtitle are record or page text and are escaped.
QString PageHead(const QString &bgColor, const QString &title, const QString &subTitle);
// "<P><CENTER><TABLE " with each non-empty attribute, then ">" and CR LF.
QString TableHead(const QString &border, const QString &cellSpacing, const QString &cellPadding,
                  const QString &width, const QString &height);
// The closing of a page, dated with the given moment.
QString PageFoot(const QDateTime &now);

// The moment the pages are dated with; tests fix it.
QDateTime ReportNow();
void SetReportClock(std::function<QDateTime()> clock);   // empty: the system clock

// Applies each (find, replace-by) pair to every occurrence, in order, letter case exact; a
// pair that respells a tag ("TD" to "td") changes tag names only.
using ReplacePairs = std::initializer_list<std::pair<const char *, const char *>>;
QString ReplaceEach(QString text, ReplacePairs pairs);

// Text from the first `start` at or after the first `anchor` (searched from `from`) up to,
// not including, the next `end`; empty when a marker is missing. An empty anchor starts at
// `from` itself.
QString CutBetween(const QString &text, const QString &anchor, const QString &start,
                   const QString &end, qsizetype from = 0);

// A cell's visible text as the row walk gives it: tags removed, "&amp;" read as "&",
// blanks (not line ends) trimmed.
QString CellText(const QString &cell);

// The row walk: each "<tr" .. "</tr>" row, each "<td" .. "</td>" cell in it. rowStart runs
// before a row's cells; cell writes what the row rule makes of cell `index` (0 first, every
// cell counted). Rows are framed "<TR>" first, "</tr>" CR LF after each, "<tr>" CR LF
// before each later one. A row or cell without its closing tag ends the walk or the row.
struct RowRule
{
    std::function<void()> rowStart;
    std::function<void(QString &out, int index, const QString &text)> cell;
};
QString WalkRows(const QString &cut, const RowRule &rule);

// Each `open` .. `close` element of the text in turn (each search going on from the last
// `close`), handing fn the element from its `open` up to, not including, its `close`.
void WalkElements(const QString &text, const QString &open, const QString &close,
                  const std::function<void(const QString &element)> &fn);
