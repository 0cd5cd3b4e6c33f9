// Cached pages that link with relative addresses and spell javascript:, file:, data: and
// vbscript: in every encoded form a browser decodes: the summary page and the report pages
// built from them, files of this machine, carry no link but whole http(s) addresses. With
// BRIX_PAGES_OUT set, the pages are also written there for scripts/check-hostile-links.sh
// to open in Chromium from their files.
#include "SummaryTestHome.h"

#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "platform/Shell.h"
#include "reports/ReportBuilders.h"

#include <QFile>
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

// Relative forms, plain and encoded: on our pages, which are files of this machine, each
// must have become a whole address on the site the cached page came from.
const char* const kRelative[] = {
    "/cgi-bin/srch?f=10-Q&amp;t=T", "/filings/xyz-q3.htm", "q3.htm", "/etc/passwd", "../../../../../../../etc/passwd",
    "&#47;etc&#47;passwd", "..&#x2F;..&#x2F;..&#x2F;..&#x2F;etc&#x2F;passwd",
    "&period;&period;/&period;&period;/&period;&period;/etc/passwd", "%2e%2e/%2e%2e/%2e%2e/etc/passwd",
    "&sol;&sol;evil.example/x", "\\\\server\\share\\x", "/&bsol;server/x", " ../x&#9;", "?sym=XYZ", "#top",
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

// An href as a browser showing a page opened from its file judges it: only a value that
// starts with its own http(s) scheme and names a host leaves the file: address. The program
// writes hrefs with "&amp;" as their only reference.
bool WholeWebAddress(const QString& href)
{
    static const QRegularExpression web(QStringLiteral("^https?://[^/\\\\?#@\\s]+(?:[/?#][^\\s]*)?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return web.match(QString(href).replace(QLatin1String("&amp;"), QLatin1String("&"))).hasMatch();
}

void KeepForBrowser(const QString& name, const QByteArray& page)
{
    const QString folder = qEnvironmentVariable("BRIX_PAGES_OUT");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(WriteFileAtomic(folder + QLatin1Char('/') + name, page));
    }
}

} // namespace

TEST_F(SummaryHome, LinksOfCachedPagesLeadOnlyToTheWeb)
{
    QString filings = QStringLiteral("<html><TABLE><TR><TD>Sort By</TD></TR></TABLE><table><tr><td>Date</td></tr>");
    QString insiders = QStringLiteral("<html><h1>Insider Trades</h1><table></table><table></table><table></table><table>"
                                      "<TR><TD>Date</TD></TR>");
    QStringList addresses;
    for (const char* a : kRelative)
        addresses << QString::fromLatin1(a);
    for (const char* a : kHostile)
        addresses << QString::fromLatin1(a);
    for (const QString& address : addresses) {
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
    ShellRecorder shell;
    Summery s;
    s.GanarateHTML(flags);
    QFile written(PagePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray summaryBytes = written.readAll();
    const QString summary = DecodeAnsi(summaryBytes);
    const QDateTime now(QDate(2027, 1, 5), QTime(10, 0));
    const QString quarterly = PageQR(filings, QStringLiteral("XYZ"), now);
    const QString insider = PageIT(insiders, QStringLiteral("XYZ"), now);

    // The summary and the quarterly page link each filing by the same whole address: every
    // relative form, none of the scheme spellings.
    const QStringList filingLinks = Hrefs(quarterly);
    EXPECT_EQ(filingLinks.size(), qsizetype(std::size(kRelative)));
    const QString onSite = HostUrlText(Host::FilingsSearch, QStringLiteral("/"));
    EXPECT_EQ(filingLinks.count(onSite + QStringLiteral("etc/passwd")), 6) << filingLinks.join(u' ').toStdString();
    EXPECT_EQ(filingLinks.first(), onSite + QStringLiteral("cgi-bin/srch?f=10-Q&amp;t=T"));
    EXPECT_TRUE(filingLinks.contains(QStringLiteral("http://evil.example/x")));
    QStringList summaryFilingLinks;
    for (const QString& href : Hrefs(summary))
        if (!href.startsWith(HostUrlText(Host::PortalNews, QStringLiteral("/"))))
            summaryFilingLinks << href;
    EXPECT_EQ(summaryFilingLinks, filingLinks);
    // The insider names link to their host whatever the path holds.
    for (const QString& href : Hrefs(insider))
        EXPECT_TRUE(href.startsWith(HostUrlText(Host::PortalNews, QStringLiteral("/")))) << href.toStdString();
    for (const QString& page : {summary, quarterly, insider}) {
        EXPECT_FALSE(Hrefs(page).isEmpty());
        for (const QString& href : Hrefs(page))
            EXPECT_TRUE(WholeWebAddress(href)) << href.toStdString();
    }
    KeepForBrowser(QStringLiteral("summary.htm"), summaryBytes);
    KeepForBrowser(QStringLiteral("quarterly.htm"), EncodeAnsi(quarterly));
    KeepForBrowser(QStringLiteral("insider.htm"), EncodeAnsi(insider));
}

// The judge of the test itself: what a browser takes from a page's file is a fault.
TEST(HostileLinks, TheJudgeRefusesEveryAddressThatStaysOnTheFile)
{
    for (const char* href : {"/filings/q3.htm", "q3.htm", "../../etc/passwd", "//host/x", "file:///etc/passwd", "http:/x",
                             "http://", "javascript:alert(1)", "?x", "#top", "", " http://host/x", "C:\\x"})
        EXPECT_FALSE(WholeWebAddress(QString::fromLatin1(href))) << href;
    for (const char* href : {"http://host/x", "HTTPS://host:8080/x?a=1&amp;b=2", "http://127.0.0.1:8080/etc/passwd"})
        EXPECT_TRUE(WholeWebAddress(QString::fromLatin1(href))) << href;
}
