// Writing a cut HTML table as summary rows: each row found becomes one output row, each
// cell goes through the section's own cell writer (which escapes the text and may drop
// the cell), and a heading row, when the section has one, stands before the first row.
#pragma once

#include <QString>
#include <functional>

namespace Summary {

struct RowStyle
{
    QString heading;        // before the first row; nothing when no row is found
    QString firstRowStart;  // start of the first row
    QString rowStart;       // start of every later row
    QString rowEnd;         // end of every row, line end included
};

// cell(row, column, value) gives the cell's whole output text, or "" to drop it; row and
// column count from 0 and value is the cell's visible text, trimmed.
using CellWriter = std::function<QString(int row, int column, const QString& value)>;

QString WriteRows(const QString& table, const RowStyle& style, const CellWriter& cell);

// prefix + escaped value + suffix + CR LF.
QString Cell(const char* prefix, const QString& value, const char* suffix);

} // namespace Summary
