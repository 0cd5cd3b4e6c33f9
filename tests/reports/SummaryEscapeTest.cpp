// Text from records and cached pages reaches the summary page as text, and links only as
// whole http(s) addresses inside double quotes.
#include "SummaryTestHome.h"

#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"
#include "reports/HtmlEntities.h"
#include "reports/LinkAddress.h"

namespace {

// Builds the expected whole address on the filings host for a given path and query.
QString OnFilingsSite(const char* pathAndQuery)
{
    return HostUrlText(Host::FilingsSearch, QString::fromLatin1(pathAndQuery));
}

// Our pages are files of this machine: a link kept relative would be taken from the page's
// file: address. Every relative form becomes the whole address on the site the cached page
// came from; what is no http(s) address after that is text.
TEST(SummaryLinks, EveryLinkIsAWholeWebAddressOrText)
{
    // From the cases: a relative form resolves from the site root, and ".." never climbs above it.
    // Backslashes, quotes and spaces are percent-encoded, while tabs are removed. Scheme and host
    // are lowercased, and "//" gets "http:". Every other scheme, a bare drive path, an http
    // address without a host, and blank input all give text only.
    struct
    {
        const char* address;
        QString href;   // empty: text only
    } const cases[] = {
        {"/filings/q3.htm", OnFilingsSite("/filings/q3.htm")},
        {"q3.htm?a=1&b=2", OnFilingsSite("/q3.htm?a=1&amp;b=2")},
        {"/etc/passwd", OnFilingsSite("/etc/passwd")},
        {"../../../../../../etc/passwd", OnFilingsSite("/etc/passwd")},
        {"filings/../../../../windows/win.ini", OnFilingsSite("/windows/win.ini")},
        {"./q3.htm", OnFilingsSite("/q3.htm")},
        {"?sym=XYZ", OnFilingsSite("/?sym=XYZ")},
        {"#top", OnFilingsSite("/#top")},
        {"%2e%2e/%2e%2e/etc/passwd", OnFilingsSite("/etc/passwd")},
        {"\\\\server\\share", OnFilingsSite("/%5C%5Cserver%5Cshare")},
        {"/\\server/x", OnFilingsSite("/%5Cserver/x")},
        {"a\tb", OnFilingsSite("/ab")},
        {"x\" onmouseover=\"alert(1)", OnFilingsSite("/x%22%20onmouseover=%22alert(1)")},
        {"https://host.example/x", QStringLiteral("https://host.example/x")},
        {"HTTP://Host.Example/x", QStringLiteral("http://host.example/x")},
        {"//host.example/x", QStringLiteral("http://host.example/x")},
        {"javascript:alert(1)", {}},
        {"JavaScript:alert(1)", {}},
        {"data:text/html,x", {}},
        {"file:///etc/passwd", {}},
        {"C:\\Windows\\win.ini", {}},
        {"ftp://host.example/x", {}},
        {"http:/x", {}},
        {"http://", {}},
        {"", {}},
        {" \t", {}},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromLatin1(c.address);
        // The link text is escaped in both outcomes: the bare "&" becomes "&amp;" and "'" becomes
        // "&#39;", while the existing "&nbsp;" is kept as it is.
        const QString want = c.href.isEmpty() ? QStringLiteral("AT&amp;T &nbsp;&#39;")
                                              : QStringLiteral("<A HREF=\"") + c.href + QStringLiteral("\">AT&amp;T &nbsp;&#39;</a>");
        EXPECT_EQ(SiteLinkOrText(Host::FilingsSearch, address, QStringLiteral("AT&T &nbsp;'")), want) << c.address;
        // SiteHref returns no value when the result is text; value_or turns that into the empty
        // `href` of those cases.
        EXPECT_EQ(SiteHref(Host::FilingsSearch, address).value_or(QString()), c.href) << c.address;
    }
}

// Every spelling of a scheme or a path a browser decodes: the address is judged after the
// decoding and written so that the browser follows exactly the address judged.
TEST(SummaryLinks, EncodedAddressesAreJudgedAsTheBrowserDecodesThem)
{
    // Each of these decodes, through character references or a leading space or control character,
    // to a scheme other than http(s), so only the text "X" is written.
    const char* const schemes[] = {
        "javascript&#58;alert(document.domain)", "javascript&colon;alert(1)", "&#106;avascript&#x3A;alert(1)",
        "file&#58;///etc/passwd", "&#x6A&#x61vascript:alert(1)", "&#0000106avascript&#58alert(1)",
        "java&Tab;script:alert(1)", "java&NewLine;script:alert(1)", "java&#13;script:alert(1)",
        "&#32;javascript:alert(1)", "\x01javascript:alert(1)", "vbscript&#x3a;msgbox(1)",
        "data&colon;text/html,&lt;script&gt;", "JaVaScRiPt&#X3A;alert(1)", "file&colon;&sol;&sol;&sol;etc/passwd",
    };
    for (const char* address : schemes)
        EXPECT_EQ(SiteLinkOrText(Host::FilingsSearch, QString::fromLatin1(address), QStringLiteral("X")), QStringLiteral("X"))
            << address;
    // The address is decoded before it is judged and re-encoded for writing. "&amp;" comes back as
    // "&amp;". "&copy=2" is not decoded because "=" follows it, so it is written as "&amp;copy=2".
    // "&not;" decodes to U+00AC, which is written as its UTF-8 bytes %C2%AC.
    const struct
    {
        const char* address;
        QString href;
    } kept[] = {
        {"q3.htm?a=1&amp;b=2", OnFilingsSite("/q3.htm?a=1&amp;b=2")},
        {"http&#58;//host.example/x", QStringLiteral("http://host.example/x")},
        {" /filings/q3.htm\t", OnFilingsSite("/filings/q3.htm")},
        {"&#47;etc&#47;passwd", OnFilingsSite("/etc/passwd")},
        {"&period;&period;&sol;&period;&period;&sol;etc&sol;passwd", OnFilingsSite("/etc/passwd")},
        {"..&#x2F;..&#x2F;..&#x2F;etc/passwd", OnFilingsSite("/etc/passwd")},
        {"&sol;&sol;evil.example/x", QStringLiteral("http://evil.example/x")},
        {"&bsol;&bsol;host&bsol;share", OnFilingsSite("/%5C%5Chost%5Cshare")},
        {"/a?x=1&copy=2&not;", OnFilingsSite("/a?x=1&amp;copy=2%C2%AC")},
        {"/a?n=&#x26;lt;", OnFilingsSite("/a?n=&amp;lt;")},
    };
    for (const auto& c : kept)
        EXPECT_EQ(SiteLinkOrText(Host::FilingsSearch, QString::fromLatin1(c.address), QStringLiteral("X")),
                  QStringLiteral("<A HREF=\"") + c.href + QStringLiteral("\">X</a>"))
            << c.address;
}

// These cases follow the HTML attribute rules. Reference 128 maps to the euro sign. Zero, values
// past U+10FFFF, surrogates and overflowing numbers give U+FFFD. Empty numeric references stay as
// text. A legacy name without ";" is decoded only when no letter, digit or "=" follows it, so
// "&notit;" and "&ampx" stay as they are.
TEST(SummaryLinks, AttributeValuesDecodeLikeABrowser)
{
    const struct
    {
        const char* value;
        const char16_t* decoded;
    } cases[] = {
        {"&#128;&#x80;&#0;&#x110000;&#xD800;", u"\u20AC\u20AC\uFFFD\uFFFD\uFFFD"},
        {"&#;&#x;&", u"&#;&#x;&"},
        {"&fjlig;&ngE;", u"fj\u2267\u0338"},
        {"&notit;&not=1&notx;&not", u"&notit;&not=1&notx;\u00AC"},
        {"&amp&ampx&unknown;", u"&&ampx&unknown;"},
        {"&#99999999999999999999;", u"\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeAttributeValue(QString::fromLatin1(c.value)), QString::fromUtf16(c.decoded)) << c.value;
}

TEST_F(SummaryHome, RecordAndPageTextIsEscaped)
{
    // These values reach the page title and the latest-price cells, and each must come out as
    // text.
    Stocks[3].Name = QStringLiteral("<script>alert(1)</script>");
    Stocks[3].Industry = QStringLiteral("\" onmouseover=alert(1) x=\"");
    Stocks[3].Exchange = QStringLiteral("AT&T &nbsp;");
    WriteCache(CacheSuffix::UPH, QStringLiteral(
        "If Upgrades TimeStamp 1 End TimeStamp <table><tr><td>Comments</td></tr>"
        "<tr><td>&lt;script&gt;</td><td>A &amp; B's</td><td>\"quoted\" AT&T</td></tr></table> End Upgrades"));
    // The flags are value-initialised, so every section except the two set below is off.
    SummaryFlags flags{};
    flags[2] = 1;  // latest prices
    flags[11] = 1; // upgrades
    Summery s;
    const QString page = s.PageText(flags);
    EXPECT_TRUE(page.contains(QLatin1String("<TITLE>&lt;script&gt;alert(1)&lt;/script&gt; Summary</TITLE>")));
    EXPECT_TRUE(page.contains(QLatin1String("&nbsp;&quot; onmouseover=alert(1) x=&quot;</Font>")));
    // As in the link text, the bare "&" of the exchange is escaped while "&nbsp;" is kept.
    EXPECT_TRUE(page.contains(QLatin1String("&nbsp;AT&amp;T &nbsp;</Font>")));
    EXPECT_TRUE(page.contains(QLatin1String("<B>&lt;script&gt;</B>")));
    EXPECT_TRUE(page.contains(QLatin1String(">A &amp; B&#39;s</FONT>")));
    EXPECT_TRUE(page.contains(QLatin1String(">&quot;quoted&quot; AT&amp;T</FONT>")));
    // No raw "<script" survives anywhere on the page, neither from the records nor from the cached
    // reply.
    EXPECT_FALSE(page.contains(QLatin1String("<script")));
    EXPECT_FALSE(page.contains(QLatin1String("\" onmouseover")));
}

} // namespace
