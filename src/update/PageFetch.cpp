// Fetch-and-check shared by every download task.
#include "PageFetch.h"

#include "DownloadPage.h"
#include "SocketGet.h"
#include "TaskText.h"

QString PageUrl(const PageFetch& page)
{
    if (page.via == FetchVia::HttpNoScheme)
        return HostAndPath(page.site, page.pathAndQuery);
    return HostUrlText(page.site, page.pathAndQuery);
}

FetchOutcome FetchAndCheck(const PageFetch& page)
{
    // The size rule is applied by the fetch itself, to the new page before it
    // replaces anything: a short "try again later" page never costs the old one.
    Fetched fetched = Fetched::Failed;
    if (page.via == FetchVia::Socket) {
        const HostAddress address = SocketAddress(page.site);
        fetched = SocketGetChecked(address.name, address.port, PageUrl(page), page.target, page.caption, page.limit);
    } else {
        fetched = DownloadPageChecked(page.target, PageUrl(page), page.caption, page.limit);
    }
    if (fetched == Fetched::TooSmall)
        return FetchOutcome::TooSmall;
    return FileLength(page.target) < 0 ? FetchOutcome::Missing : FetchOutcome::Kept;
}
