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

// Rows ("<tr" .. "</tr>") and their cells ("<td" .. "</td>"): `cell` gets the row's index
// and the cell's index (both from 0) and the cell's visible value (CellValue);
// `rowEnd`, when given, runs after the cells of each row.
void WalkTable(const QString& table,
               const std::function<void(int row, int cell, const QString& value)>& cell,
               const std::function<void(int row)>& rowEnd = {});

} // namespace Sheet
