// The group names of the reader's Server.lst: one a line, CR LF or LF ended, windows-1252.
#pragma once

#include <QByteArray>
#include <QStringList>

// The names that can be opened, in file order; empty lines are skipped, and every other
// line that is no such name (too long, blanks, control characters) is counted in refused.
QStringList ServerListNames(const QByteArray& bytes, int* refused);
