// What a failed page fetch leaves behind: an error-log entry, the status text and,
// during a run, one more failed page in the run's count. A page that came whole but that
// the disk did not take is no failed fetch: it is counted apart, with its cause.
#pragma once

#include <QString>

#include "platform/files/FileReplace.h"

// How a fetch ended: a new page stored, no page (the old one stays), a page too small to
// be the one asked for (not stored, the old one stays), or a good page the disk refused
// (the old one stays).
enum class Fetched { Stored, Failed, TooSmall, NotStored };

void ReportFetchFailure(const QString& where, const QString& url, const QString& reason);
// The page of url came whole and good, and the disk refused its cache file at path.
void ReportPageNotStored(const QString& where, const QString& url, const QString& path, FileWriteError error);

// The reason logged for a page under its task's limit.
QString TooSmallReason(qint64 size, qint64 limit);

// The status text at the end of a run that could not fetch or store every page ("" when
// every page came and was stored).
QString FailedPagesText(int failed, int unstored = 0);

