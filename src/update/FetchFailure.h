// What a failed page fetch leaves behind: an error-log entry, the status text and,
// during a run, one more failed page in the run's count.
#pragma once

#include <QString>

void ReportFetchFailure(const QString& where, const QString& url, const QString& reason);

// The status text at the end of a run that could not fetch every page ("" when none failed).
QString FailedPagesText(int failed);
