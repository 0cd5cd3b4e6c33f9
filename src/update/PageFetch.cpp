// Fetch-and-check shared by every download task.
#include "PageFetch.h"

#include <QFile>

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
    bool fetched = false;
    if (page.via == FetchVia::Socket) {
        const HostAddress address = SocketAddress(page.site);
        fetched = SocketGet(address.name, address.port, PageUrl(page), page.target, page.caption);
    } else {
        fetched = DownloadPage(page.target, PageUrl(page), page.caption);
    }
    const qint64 length = FileLength(page.target);
    if (length < 0)
        return FetchOutcome::Missing;
    // The size test judges a new page only: a failed fetch left the previous one.
    if (!fetched || page.test == SizeTest::None)
        return FetchOutcome::Kept;
    if (length < page.limit) {
        QFile::remove(page.target);
        return FetchOutcome::Deleted;
    }
    return FetchOutcome::Kept;
}
