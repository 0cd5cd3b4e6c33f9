// Text from records and cached pages reaches the summary page as text, and links only as
// relative or http(s) addresses inside double quotes.
#include "SummaryTestHome.h"

#include "platform/CacheNames.h"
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
        {"a\tb", "X", "X"},
        {"", "X", "X"},
        {"http:/x", "X", "X"},
        {"q.htm", "AT&T &nbsp;'", "<A HREF=\"q.htm\">AT&amp;T &nbsp;&#39;</a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Summary::LinkOrText(QString::fromLatin1(c.address), QString::fromLatin1(c.text)), QString::fromLatin1(c.out))
            << c.address;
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
