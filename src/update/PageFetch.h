// The one fetch-and-check step every download task is made of: fetch a page
// (HTTP or raw socket) into its cache file, then delete a result too small to
// be the page.
#pragma once

#include <QString>

#include "platform/Hosts.h"

enum class FetchVia { Http, HttpNoScheme, Socket };

enum class SizeTest {
    None,       // keep whatever arrived
    Always,     // the file must exist; one under the limit is deleted
    IfExists,   // only an existing file under the limit is deleted
};

struct PageFetch
{
    FetchVia via = FetchVia::Http;
    enum Host site = Host::QuoteServer;   // "enum": the main window accessor Host() may be in scope
    QString pathAndQuery;   // begins with "/", symbols already percent-encoded
    QString target;         // full path of the cache file
    QString caption;        // whole window caption during the fetch
    qint64 limit = 0;       // bytes
    SizeTest test = SizeTest::None;
};

enum class FetchOutcome { Kept, Deleted, Missing };

// Fetches and size-tests one page. Missing: no file at the size test (the
// fetch failed and there was no earlier file).
FetchOutcome FetchAndCheck(const PageFetch& page);

// The URL a fetch asks for.
QString PageUrl(const PageFetch& page);
