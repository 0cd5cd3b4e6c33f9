// Text steps the sheet builders share: exact 1-based searches and cuts that fail as an
// invalid call (error 5), replacement chains, and the visible value of one table cell.
#pragma once

#include <QString>
#include <QStringView>
#include <QVector>
#include <initializer_list>
#include <utility>

namespace Sheet {

// Position of the first `what` at or after `from`; 0 when absent. `from` below 1 raises 5.
qsizetype Find(const QString& text, const QString& what, qsizetype from = 1);
// Like Find, but a miss raises 5: the marker a cut relies on must be there.
qsizetype Require(const QString& text, const QString& what, qsizetype from = 1);
// Characters from `from` up to, not including, `to`; `to` before `from` raises 5.
QString Take(const QString& text, qsizetype from, qsizetype to);
// The same cut as a view into `text`, with the same errors: nothing is copied.
QStringView TakeView(const QString& text, qsizetype from, qsizetype to);

// Applies the replacements in the order given, each exact and of every occurrence; a pair
// that only respells a tag ("TD" to "td") changes tag names, never the text a user reads.
using Replacement = std::pair<QString, QString>;
QString ReplaceChain(QString text, std::initializer_list<Replacement> chain);
// The same, in place, for a chain a sheet keeps in its description.
void ApplyChain(QString& text, const QVector<Replacement>& chain);

// The visible text of a cell: StripTags with "&amp;" to "&", blanks trimmed at both ends.
QString CellValue(QStringView cellText);
// The same value appended to `out`, a tab in it made a blank: rows are joined with tabs.
void AppendCellValue(QStringView cellText, QString& out);

} // namespace Sheet
