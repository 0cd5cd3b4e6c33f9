// The group names of the reader's Server.lst: one a line, CR LF or LF ended, windows-1252;
// read from the file a slice at a time.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>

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

// Reads a Server.lst a slice at a time on the event loop: each turn reads and scans pieces
// of the file until its few milliseconds are up, so that a file of millions of lines never
// stops the window. What it read comes with Finished, at the end of the file or of the
// bytes it may read.
class ServerListReader : public QObject
{
    Q_OBJECT
public:
    enum class Start { Reading, NotOpened, TooLarge };

    ServerListReader(qsizetype maxNames, qsizetype maxChars, QObject* parent = nullptr);
    // Ends an earlier read, opens the file and reads it from the next turn of the event
    // loop on; a file that does not open (anything but a regular file included), or holds
    // more than maxBytes, is not read.
    Start Read(const QString& path, qint64 maxBytes);
    // Ends the read where it stands: no Finished follows.
    void Stop();
    bool Reading() const { return m_turns.isActive(); }
    // What was read, once Finished has come.
    ServerListRead Take() { return std::move(m_read); }

signals:
    void Finished();

private:
    void ReadSome();

    const qsizetype m_maxNames;
    const qsizetype m_maxChars;
    QFile m_file;
    ServerListScan m_scan;
    ServerListRead m_read;
    QByteArray m_piece;
    qint64 m_left = 0;  // bytes the read may still take
    QTimer m_turns;
};
