// Moves the shared tables between memory and their data files in the program folder:
// "Set<n>.dat" (current set), "Portfolio.dat" and "US.dat".
//
// Layout: whole fixed arrays, no header and no count; rows in order, fields in
// declaration order; a text is a 16-bit little-endian byte count then its windows-1252
// bytes; singles, doubles and shorts little-endian. A save writes the whole new file
// and then replaces the old one, so a failed save leaves the previous file intact.
// A read clears the table first and reads as far as the file goes; a text whose count
// runs past the end of the file is cut at the end of the file. A file that ends inside
// a row is damaged: it is kept as it was beside the data file before anything can save
// over it, and the user is told what was recovered (DamagedFile.h).
#pragma once

#include "platform/files/AnsiText.h"
#include "platform/files/FileReplace.h"
#include "stocks/StockRecords.h"

#include <QByteArray>
#include <QString>

// Paths of the data files (AppPath joined with the file name).
QString StockSetPath(int setNumber);
QString PortfolioPath();
QString USMarketPath();

// A file that cannot be read (anything but a regular file in its place included) is logged
// ("Stocks_ReadStocks") and said in the "File not read" box with its cause, once while it
// fails so (core/FileNotRead.h), and leaves Stocks and StockCount as they were. A read that
// replaces the table ends what a gathered refusal of a set's save said was shown
// (NoteFileNoLongerShown).
void ReadStocks();
// Each save is true when the whole table is on the disk. A save the disk refused (full,
// not writable) leaves the old file whole and is logged ("Stocks_SaveStocks",
// "Stocks_SavePortfolio", "Stocks_SaveUSMarket" with the cause's error number). A caller
// that passes `error` says the refusal itself (StoreStocks, StorePortfolio, the properties
// window) and finds its cause there; without it the save is the work's own (the update
// run's), and its refusal is gathered for the end of the work (FilesNotSavedGathering,
// core/FileNotSaved.h). It is gathered as shown only for the current set saved from Stocks,
// which the main window shows from memory, and only when the table differs from what its
// file holds: the portfolio's sheets and the U.S. market sheet read their files again before
// they show them.
bool SaveStocks(FileWriteError *error = nullptr);
// One set's file into a table other than Stocks (a set that is not the current one), as
// ReadStocks reads it, so that a save of the table keeps what the file held: a missing file
// is an empty set, and a damaged one is kept aside and said before anything can save over it
// (a copy that failed refuses the save, DamagedFile.h). False when the file cannot be read,
// with the reason in `error`; the table is then left as it was. A read that goes through lets
// the file be saved over again (NoteFileRead).
bool ReadSetFile(int setNumber, std::array<StockRecord, StockRows> &table, FileReadError *error = nullptr);
// One set's file from a table other than Stocks (a set that is not the current one).
bool SaveSetFile(int setNumber, const std::array<StockRecord, StockRows> &table, FileWriteError *error = nullptr);
// Step-tolerant: an unreadable file reads as an empty table, said as a set's is
// ("Stocks_ReadPortfolio").
void ReadPortfolio();
bool SavePortfolio(FileWriteError *error = nullptr);
// Step-tolerant and quiet: the update run reads it too, and says nothing in its midst.
void ReadUSMarket();
bool SaveUSMarket(FileWriteError *error = nullptr);

// After a change of the user's: the save, then the read that makes the table what its file
// holds. A save the disk refused is said in the "File not saved" box, naming the file, the
// cause and what stays (`kept`; the portfolio's sentence is its own); the table is then the file's
// earlier content. False when the save was refused.
bool StoreStocks(const QString &kept);
bool StorePortfolio();

// The byte images of the tables, for the savers and for tests.
QByteArray EncodeStocks(const std::array<StockRecord, StockRows> &table);
QByteArray EncodePortfolio(const std::array<TransactionRecord, PortfolioRows> &table);
QByteArray EncodeUSMarket(const std::array<MarketRowRecord, USMarketRows> &table);
// Decoders fill an already cleared table as far as the bytes go; false when the bytes
// end inside a row (a damaged file).
bool DecodeStocks(const QByteArray &bytes, std::array<StockRecord, StockRows> &table);
bool DecodePortfolio(const QByteArray &bytes, std::array<TransactionRecord, PortfolioRows> &table);
bool DecodeUSMarket(const QByteArray &bytes, std::array<MarketRowRecord, USMarketRows> &table);
