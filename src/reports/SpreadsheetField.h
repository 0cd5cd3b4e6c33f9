// The one guard of every field that leaves for a spreadsheet: the quote exports, the
// clipboard and the grid's copy all write their cells through it.
#pragma once

#include <QChar>
#include <QString>

// How a text keeps its fields apart. Every such text ends up in a spreadsheet or a
// row-by-row importer, which must see its cells, none of them a formula.
struct FieldRules
{
    QChar separator;        // blank for the blank-separated styles
    bool keepLineEnds;      // inside quotes (comma-separated full field list); else blanks
    bool alwaysQuoted;      // the layout puts every field between double quotes
    bool quoteInnerQuotes;  // a quote anywhere makes the field quoted; in the tab text only
                            // a quote that opens the field after its blanks
    bool asTyped = false;   // the field is read as if typed into its cell: never quoted
};

// Tab text that is pasted as it is (the clipboard): cells by tabs, rows by line ends.
inline const FieldRules TabTextRules{QChar(u'\t'), false, false, false};
// One cell pasted alone. A spreadsheet reads a paste as tab text, quotes and all, only when
// it holds more than one cell; a single cell goes in as typed, where quotes around it would
// stay in its text.
inline const FieldRules OneCellPasteRules{QChar(u'\t'), false, false, false, true};

// The rules for the cells of a tab-text paste of `cells` cells.
const FieldRules &PasteRules(qsizetype cells);

// A field that begins like a formula (= + - @), after any blanks, gets a leading
// apostrophe, unless it is a signed number and `textColumn` is false; one that holds the
// separator, a line end or a quote is written between double quotes with its quotes
// doubled, so that readers keep the columns. The tab text leaves a quote inside a field as
// it is, except where one opens the field after blanks: a spreadsheet would take that for a
// quoted field and run on across the following tabs. Where line ends cannot stay (tab
// text, the importers' rows) they and tabs become blanks first. A field read as typed is
// never quoted.
QString GuardedField(const QString &raw, bool textColumn, const FieldRules &rules);
