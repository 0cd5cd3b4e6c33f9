// The one fetch-and-check step every download task is made of: fetch a page
// (HTTP or raw socket) and let it replace its cache file only when it is whole
// and not too small to be the page.
#pragma once

#include <QString>

#include "platform/Hosts.h"

enum class FetchVia { Http, HttpNoScheme, Socket };

struct PageFetch
{
    FetchVia via = FetchVia::Http;
    enum Host site = Host::QuoteServer;   // "enum": the main window accessor Host() may be in scope
    QString pathAndQuery;   // begins with "/", symbols already percent-encoded
    QString target;         // full path of the cache file
    QString caption;        // whole window caption during the fetch
    qint64 limit = 0;       // smallest page kept, bytes (socket pages: headers and the added CR LF
                            // counted); 0: any page is kept
};

// Kept: the cache file exists (the new page, or the old one after a failed
// fetch or a page the disk refused). TooSmall: the new page was under the limit and not stored; the old
// file, if any, stays. Missing: no page and no earlier file.
enum class FetchOutcome { Kept, TooSmall, Missing };

FetchOutcome FetchAndCheck(const PageFetch& page);

// The URL a fetch asks for.
QString PageUrl(const PageFetch& page);
