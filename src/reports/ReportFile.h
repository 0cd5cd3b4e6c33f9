// The one page writer of the report and summary pages: the page is written whole
// (windows-1252, followed by CR LF) and opened only once it is on disk.
#pragma once

#include <QString>

// Replaces the page file whole. A page that could not be written leaves the previous page
// as it was, goes to the error log and is said in the "File not saved" box, which names the
// page and why. Returns whether the page was written.
bool WriteReportPage(const QString &path, const QString &page);

// Writes the page, then opens it with the user's program for HTML files; when no program
// opens it, a box says where the page was written. A page that could not be written is not
// opened (an older page would be shown as new). Returns whether the page was written.
bool WriteAndOpenReport(const QString &path, const QString &page);
