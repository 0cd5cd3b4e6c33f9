// Small shared pieces of the download tasks: the stop test, captions, the
// symbol in a URL, and reading a page as the extractors see it.
#pragma once

#include <QString>

// True when the main window's StopFlag is -1 (or there is no window).
bool StopRequested();
// True when the run handles CurrentSymbol only.
bool SingleStockMode();
// BaseCaption + text ("" base without a window).
QString WithBaseCaption(const QString& text);
void ShowCaption(const QString& text);
void RestoreBaseCaption();

// The symbol as it goes into a URL: percent-encoded, so that no character of
// it can change the URL's path or query.
QString UrlSymbol(const QString& symbol);

// Replaces {s} (symbol as stored), {U} (upper case), {L} (lower case) and
// {f} (first letter, lower case) in a path template, each percent-encoded.
QString SymbolPath(const QString& pathTemplate, const QString& symbol);

// The file's text with its lines joined: CR LF and CR line ends removed (a
// lone LF stays, as the line reader leaves it). Empty when unreadable.
QString ReadJoinedLines(const QString& path);
QString JoinLines(QString text);

// Leading and trailing blanks (spaces only) removed.
QString TrimBlanks(const QString& text);

// Size in bytes, or -1 when the file does not exist.
qint64 FileLength(const QString& path);
// Empties the cached page at path, where one is there, before a fetch into it: a fetch that
// fails then leaves nothing of another stock's page to be read as this one's. The page is
// replaced with no bytes as every page is replaced, so it keeps its mode and group; only where
// that is refused is it removed.
void EmptyCachePage(const QString& path);
