// Cached pages that spell javascript:, file:, data: and vbscript: in every encoded form a
// browser decodes: the summary page and the report pages built from them carry no link
// but the well-formed ones. With BRIX_PAGES_OUT set, the pages are also written there for
// scripts/check-hostile-links.sh to open in Chromium.
#include "SummaryTestHome.h"

#include "platform/CacheNames.h"
#include "platform/Hosts.h"
#include "reports/ReportBuilders.h"

#include <QRegularExpression>

namespace {

const char* const kHostile[] = {
    "javascript&#58;alert(document.domain)", "javascript&colon;alert(document.domain)",
    "&#106;avascript&#x3A;alert(document.domain)", "&#x6A&#x61vascript&#x3a;alert(document.domain)",
    "&#0000106avascript&#0058alert(document.domain)", "java&Tab;script&colon;alert(document.domain)",
    "java&NewLine;script&#58;alert(document.domain)", "java&#x9;script&#x0A;&#58;alert(document.domain)",
    "&#x20;&#1;javascript&#58;alert(document.domain)", "JaVaScRiPt&#X3A;alert(document.domain)",
    "file&#58;///etc/passwd", "file&colon;///etc/passwd", "&#102;ile&#x3a;&sol;&sol;/etc/passwd",
    "data&#58;text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==",
    "data&colon;text/html,&lt;script&gt;alert(document.domain)&lt;/script&gt;", "vbscript&#58;msgbox(1)",
    "vbscript&colon;msgbox(1)", "&#118;bscript&#x3A;msgbox(1)",
};

// Every href value of a page, as written.
QStringList Hrefs(const QString& page)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = href.globalMatch(page); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

void KeepForBrowser(const QString& name, const QString& page)
{
    const QString folder = qEnvironmentVariable("BRIX_PAGES_OUT");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(WriteAnsiFileAtomic(folder + QLatin1Char('/') + name, page));
    }
}

} // namespace

TEST_F(SummaryHome, EncodedSchemesInCachedPagesNeverBecomeLinks)
{
    QString filings = QStringLiteral("<html><TABLE><TR><TD>Sort By</TD></TR></TABLE><table><tr><td>Date</td></tr>");
    QString insiders = QStringLiteral("<html><h1>Insider Trades</h1><table></table><table></table><table></table><table>"
                                      "<TR><TD>Date</TD></TR>");
    const QString good = QStringLiteral("/cgi-bin/srch?f=10-Q&amp;t=T");
    for (const QString& address : QStringList{good} + [] {
             QStringList all;
             for (const char* a : kHostile)
                 all << QString::fromLatin1(a);
             return all;
         }()) {
        filings += QStringLiteral("<Tr><TD>2003-02-14</TD><TD>10-Q</TD><TD><A HREF=\"%1\" ALT=\"Full Filing\">doc</A></TD>"
                                  "<TD>x</TD></Tr>").arg(address);
        insiders += QStringLiteral("<TR><TD>14-Feb-03</TD><TD><a href=\"%1\">NAME</a></TD><TD>Sale</TD><TD>1</TD>"
                                   "<TD>Direct</TD><TD>$1</TD><TD>$1</TD></TR>").arg(address);
    }
    filings += QStringLiteral("</table></html>");
    insiders += QStringLiteral("</table></html>");
    WriteCache(CacheSuffix::QR, filings);
    WriteCache(CacheSuffix::IT, insiders);

    SummaryFlags flags{};
    flags[10 - 1] = 1;  // insider trades
    flags[18 - 1] = 1;  // quarterly reports
    Summery s;
    const QString summary = s.PageText(flags);
    const QDateTime now(QDate(2027, 1, 5), QTime(10, 0));
    const QString quarterly = PageQR(filings, QStringLiteral("XYZ"), now);
    const QString insider = PageIT(insiders, QStringLiteral("XYZ"), now);

    // The filings link is kept as written; the insider names link to their host whatever
    // the path holds, the encoded path taken apart as the browser reads it.
    const QString filingsHost = HostUrlText(Host::FilingsSearch, QStringLiteral("/cgi-bin/srch?f=10-Q&amp;t=T"));
    EXPECT_EQ(Hrefs(quarterly), QStringList{filingsHost});
    const QStringList summaryLinks = Hrefs(summary);
    EXPECT_EQ(summaryLinks.count(good), 1);
    for (const QString& href : Hrefs(insider) + summaryLinks) {
        if (href == good)
            continue;
        EXPECT_TRUE(href.startsWith(HostUrlText(Host::PortalNews, QStringLiteral("/")))) << href.toStdString();
    }
    KeepForBrowser(QStringLiteral("summary.htm"), summary);
    KeepForBrowser(QStringLiteral("quarterly.htm"), quarterly);
    KeepForBrowser(QStringLiteral("insider.htm"), insider);
}
