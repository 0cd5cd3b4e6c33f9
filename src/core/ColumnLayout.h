// The saved column order of the main grid: 21 records kept in "LayOut.dat" in the program
// folder. Row i names the header that stood in grid column i after the user's last drop.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

struct ColumnLayoutRecord
{
    QString Header;      // header caption of the column
    qint16 Spare = 0;    // never written by the program; kept as read
    qint32 Position = 0; // the grid column the header goes to
    qint32 Column = 0;   // the same index again; never read

    bool operator==(const ColumnLayoutRecord &) const = default;
};

constexpr int ColumnLayoutRows = 21;
using ColumnLayoutTable = std::array<ColumnLayoutRecord, ColumnLayoutRows>;

// The main window's table, alive for the run.
extern ColumnLayoutTable ColumnLayout;

// Each record: 16-bit length, that many ANSI characters, 16-bit spare, two 32-bit numbers,
// little-endian, 21 records without header or count.
QByteArray EncodeColumnLayout(const ColumnLayoutTable &table);
// Reads the 21 records from the start and ignores any tail. A record that would run past
// the end, and every record after it, stays empty; the result is never read past `bytes`.
ColumnLayoutTable DecodeColumnLayout(const QByteArray &bytes);

// AppPath + "/LayOut.dat".
QString LayOutPath();
// Clears the table and reads the file into it; a missing file is created empty. A file that
// cannot be read is said in the "File not read" box (core/FileNotRead.h).
void LoadLayOut();
// Writes the whole table to the file. A save the disk refused leaves the old file whole and
// is logged ("SaveLayOut"); no box: the order on screen holds for this run.
void SaveLayOut();
