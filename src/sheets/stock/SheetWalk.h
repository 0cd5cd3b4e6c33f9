// The one walk over a cut HTML table: elements from an opening tag to its closing tag
// ("<tr" .. "</tr>", "<td" .. "</td>", "<th" .. "</th>"), each search starting where the
// previous element ended, so text between elements is skipped.
#pragma once

#include <QString>
#include <QStringView>
#include <functional>

namespace Sheet {

// What an opening tag without a later closing tag does: raise 5, or end the walk there.
enum class OpenEnd { Raise, EndsWalk };

// Calls `each` with every element's text, from its opening tag up to, not including,
// its closing tag, in order. An opening tag without a later closing tag raises 5 (or,
// with OpenEnd::EndsWalk, ends the walk). Returns the number of elements visited.
int WalkElements(const QString& text, const QString& open, const QString& close,
                 const std::function<void(const QString& element)>& each,
                 OpenEnd openEnd = OpenEnd::Raise);

// The same walk handing out views into `text`: no element is copied.
int WalkViews(QStringView text, QStringView open, QStringView close,
              const std::function<void(QStringView element)>& each, OpenEnd openEnd = OpenEnd::Raise);

// WalkViews over the rows ("<tr" .. "</tr>") and then over each row's cells ("<td" ..
// "</td>", an open cell raising 5), done in one scan over the tags: the same cells in the
// same order, the same errors, no row read twice. Only rows for which `wanted(row)` (row
// from 0) is true have their cells handed to `cell`; `rowEnd` then runs at the row's close.
// A row's cells are handed out before its close is seen: `cell` should only collect what
// `rowEnd` uses. Returns the number of rows visited.
int WalkRowCells(QStringView text, const std::function<bool(int row)>& wanted,
                 const std::function<void(QStringView cell)>& cell, const std::function<void()>& rowEnd,
                 OpenEnd openEnd = OpenEnd::Raise);

// Rows ("<tr" .. "</tr>") and their cells ("<td" .. "</td>"): `cell` gets the row's index
// and the cell's index (both from 0) and the cell's visible value (CellValue);
// `rowEnd`, when given, runs after the cells of each row.
void WalkTable(const QString& table,
               const std::function<void(int row, int cell, const QString& value)>& cell,
               const std::function<void(int row)>& rowEnd = {});

} // namespace Sheet
