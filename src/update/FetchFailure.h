// What a failed page fetch leaves behind: an error-log entry, the status text and,
// during a run, one more failed page in the run's count.
#pragma once

#include <QString>

// How a fetch ended: a new page stored, no page (the old one stays), or a page
// too small to be the one asked for (not stored, the old one stays).
enum class Fetched { Stored, Failed, TooSmall };

void ReportFetchFailure(const QString& where, const QString& url, const QString& reason);

// The reason logged for a page under its task's limit.
QString TooSmallReason(qint64 size, qint64 limit);

// The status text at the end of a run that could not fetch every page ("" when none failed).
QString FailedPagesText(int failed);
