// Text from records and cached pages reaches the summary page as text, and links only as
// relative or http(s) addresses inside double quotes.
#include "SummaryTestHome.h"

#include "platform/CacheNames.h"
#include "reports/HtmlEntities.h"
#include "reports/ReportBuilders.h"
#include "reports/SummeryLinks.h"

namespace {

TEST(SummaryLinks, OnlyRelativeOrWebAddressesLink)
{
    struct
    {
        const char* address;
        const char* text;
        const char* out;
    } const cases[] = {
        {"/filings/q3.htm", "Q3", "<A HREF=\"/filings/q3.htm\">Q3</a>"},
        {"q3.htm?a=1&b=2", "Q3", "<A HREF=\"q3.htm?a=1&amp;b=2\">Q3</a>"},
        {"https://host.example/x", "X", "<A HREF=\"https://host.example/x\">X</a>"},
        {"x\" onmouseover=\"alert(1)", "X", "<A HREF=\"x&quot; onmouseover=&quot;alert(1)\">X</a>"},
        {"javascript:alert(1)", "<script>", "&lt;script&gt;"},
        {"JavaScript:alert(1)", "X", "X"},
        {"data:text/html,x", "X", "X"},
        {"//host.example/x", "X", "X"},
        {"\\\\host\\share", "X", "X"},
        {"a\tb", "X", "<A HREF=\"ab\">X</a>"},
        {"", "X", "X"},
        {"http:/x", "X", "X"},
        {"q.htm", "AT&T &nbsp;'", "<A HREF=\"q.htm\">AT&amp;T &nbsp;&#39;</a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Summary::LinkOrText(QString::fromLatin1(c.address), QString::fromLatin1(c.text)), QString::fromLatin1(c.out))
            << c.address;
}

// Every spelling of a scheme a browser decodes: the address is judged after the decoding
// and written so that the browser follows exactly the address judged.
TEST(SummaryLinks, EncodedAddressesAreJudgedAsTheBrowserDecodesThem)
{
    // The report pages take a relative address on the filings host, so only the schemes
    // are refused there.
    const char* const schemes[] = {
        "javascript&#58;alert(document.domain)", "javascript&colon;alert(1)", "&#106;avascript&#x3A;alert(1)",
        "file&#58;///etc/passwd", "&#x6A&#x61vascript:alert(1)", "&#0000106avascript&#58alert(1)",
        "java&Tab;script:alert(1)", "java&NewLine;script:alert(1)", "java&#13;script:alert(1)",
        "&#32;javascript:alert(1)", "\x01javascript:alert(1)", "vbscript&#x3a;msgbox(1)",
        "data&colon;text/html,&lt;script&gt;", "JaVaScRiPt&#X3A;alert(1)",
    };
    for (const char* address : schemes) {
        EXPECT_EQ(Summary::LinkOrText(QString::fromLatin1(address), QStringLiteral("X")), QStringLiteral("X")) << address;
        EXPECT_EQ(FilingHref(QString::fromLatin1(address)), std::nullopt) << address;
    }
    for (const char* address : {"&sol;&sol;evil.example/x", "&bsol;&bsol;host&bsol;share", "/&bsol;evil.example"})
        EXPECT_EQ(Summary::LinkOrText(QString::fromLatin1(address), QStringLiteral("X")), QStringLiteral("X")) << address;
    const struct
    {
        const char* address;
        const char* href;
    } kept[] = {
        {"q3.htm?a=1&amp;b=2", "q3.htm?a=1&amp;b=2"},
        {"http&#58;//host.example/x", "http://host.example/x"},
        {" /filings/q3.htm\t", "/filings/q3.htm"},
        {"/a?x=1&copy=2&not;", "/a?x=1&amp;copy=2\xac"},
        {"/a?n=&#x26;lt;", "/a?n=&amp;lt;"},
    };
    for (const auto& c : kept)
        EXPECT_EQ(Summary::LinkOrText(QString::fromLatin1(c.address), QStringLiteral("X")),
                  QStringLiteral("<A HREF=\"") + QString::fromLatin1(c.href) + QStringLiteral("\">X</a>"))
            << c.address;
}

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
    Stocks[3].Name = QStringLiteral("<script>alert(1)</script>");
    Stocks[3].Industry = QStringLiteral("\" onmouseover=alert(1) x=\"");
    Stocks[3].Exchange = QStringLiteral("AT&T &nbsp;");
    WriteCache(CacheSuffix::UPH, QStringLiteral(
        "If Upgrades TimeStamp 1 End TimeStamp <table><tr><td>Comments</td></tr>"
        "<tr><td>&lt;script&gt;</td><td>A &amp; B's</td><td>\"quoted\" AT&T</td></tr></table> End Upgrades"));
    SummaryFlags flags{};
    flags[2] = 1;  // latest prices
    flags[11] = 1; // upgrades
    Summery s;
    const QString page = s.PageText(flags);
    EXPECT_TRUE(page.contains(QLatin1String("<TITLE>&lt;script&gt;alert(1)&lt;/script&gt; Summary</TITLE>")));
    EXPECT_TRUE(page.contains(QLatin1String("&nbsp;&quot; onmouseover=alert(1) x=&quot;</Font>")));
    EXPECT_TRUE(page.contains(QLatin1String("&nbsp;AT&amp;T &nbsp;</Font>")));
    EXPECT_TRUE(page.contains(QLatin1String("<B>&lt;script&gt;</B>")));
    EXPECT_TRUE(page.contains(QLatin1String(">A &amp; B&#39;s</FONT>")));
    EXPECT_TRUE(page.contains(QLatin1String(">&quot;quoted&quot; AT&amp;T</FONT>")));
    EXPECT_FALSE(page.contains(QLatin1String("<script")));
    EXPECT_FALSE(page.contains(QLatin1String("\" onmouseover")));
}

} // namespace
