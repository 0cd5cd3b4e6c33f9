// The group names of the reader's Server.lst: one a line, CR LF or LF ended, windows-1252.
#pragma once

#include <QByteArray>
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

// Reads the names as the file's bytes stream past, in pieces of any size: at most maxNames
// names of maxChars characters in all are decoded and kept, so a damaged file costs no
// more than the list it fills; past the caps the rest is only counted. Of a line that
// goes on from one piece into the next, at most a name's length is held.
class ServerListScan
{
public:
    ServerListScan(qsizetype maxNames, qsizetype maxChars);
    void Feed(QByteArrayView piece);
    // Ends the last line (one without a line end) and gives what was read.
    ServerListRead Finish();

private:
    void EndLine(const unsigned char* start, qsizetype length, qsizetype bad);

    ServerListRead m_read;
    qsizetype m_roomNames;
    qsizetype m_roomChars;
    bool m_full;
    // The line the last piece left open: its length, its bad bytes, its bytes while it
    // may still be a name, and whether its last byte was a CR.
    qsizetype m_openLength = 0;
    qsizetype m_openBad = 0;
    QByteArray m_open;
    bool m_openCr = false;
};

// The same over bytes held whole.
ServerListRead ServerListNames(QByteArrayView bytes, qsizetype maxNames, qsizetype maxChars);
