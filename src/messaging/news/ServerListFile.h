// The group names of the reader's Server.lst: one a line, CR LF or LF ended, windows-1252.
#pragma once

#include <QByteArrayView>
#include <QStringList>

struct ServerListRead
{
    // The names that can be opened, in file order, within the caps.
    QStringList names;
    // Lines that are no such name (too long, blanks, control characters); empty lines
    // are skipped and not counted.
    qsizetype refused = 0;
    // Names that could be opened but came after the caps were reached.
    qsizetype leftOut = 0;
};

// Reads the names in one pass over the bytes: at most maxNames names of maxChars
// characters in all are decoded and kept, so a damaged file costs no more than the
// list it fills; past the caps the rest of the file is only counted.
ServerListRead ServerListNames(QByteArrayView bytes, qsizetype maxNames, qsizetype maxChars);

