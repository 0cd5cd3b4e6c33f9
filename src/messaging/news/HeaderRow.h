// The header grid's row of one article, built from its collected header reply: the
// "221" status line, then the header lines, each ended by CR LF.
#pragma once

#include <QString>
#include <QStringList>

// Six cells: empty, Subject, Date, From, Lines, ID. Empty when the header has no
// "Subject:" line (the article gets no row). Labels match only at a line's start, letter
// case included; folded lines continue the header above them. Lines is the number as a
// 16-bit integer ("0" when missing, not a number or out of range); ID is the article
// number, the leading digits after the reply code.
QStringList HeaderRowCells(const QString& headerText);

// The leading digits after "221 " of a header reply's status line ("" when none).
QString ArticleNumber(const QString& statusLine);
