// A grid row as AddItem takes it, made from cell texts: a tab inside a cell's own text
// becomes a blank, so that the text stays in its cell and the rest of the row keeps its
// columns.
#pragma once

#include <QString>
#include <QStringList>

// The cells joined by TAB, each with its own tabs made blanks.
QString FlexGridRow(const QStringList& cells);
// Makes every tab of `text` from `from` on a blank: for a row built cell by cell, called
// after each cell is appended and before the tab that ends it.
void TabsToBlanks(QString& text, qsizetype from = 0);
