// Host table with the BRIX_SITES override, and the cache name table.
#include "platform/files/AppPath.h"
#include "platform/files/CacheNames.h"
#include "platform/Hosts.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Sets or clears BRIX_SITES for one scope and puts back the earlier state on exit;
// ReloadHostOverride runs after each change so that the host functions see it.
class SitesOverride
{
public:
    explicit SitesOverride(const char *value)
    {
        m_old = qgetenv("BRIX_SITES");
        // qgetenv returns an empty array both for an unset variable and for an empty one, so
        // whether the variable was set is kept apart to restore it exactly.
        m_had = qEnvironmentVariableIsSet("BRIX_SITES");
        // A null value means the variable is unset rather than set empty.
        if (value)
            qputenv("BRIX_SITES", value);
        else
            qunsetenv("BRIX_SITES");
        ReloadHostOverride();
    }
    ~SitesOverride()
    {
        if (m_had)
            qputenv("BRIX_SITES", m_old);
        else
            qunsetenv("BRIX_SITES");
        ReloadHostOverride();
    }

private:
    QByteArray m_old;
    bool m_had = false;
};

TEST(Hosts, EveryRoleHasAHostAndTheOverrideReplacesAll)
{
    {
        SitesOverride none(nullptr);
        for (int i = 0; i < int(Host::Count); ++i)
            EXPECT_FALSE(HostName(Host(i)).isEmpty()) << i;
        EXPECT_EQ(HostPort(Host::MakerFtp), 21);
        EXPECT_EQ(HostUrlText(Host::PortalNews, QStringLiteral("/t/m/MSFT.html")),
                  QStringLiteral("http://") + HostName(Host::PortalNews) + QStringLiteral("/t/m/MSFT.html"));
    }
    {
        SitesOverride local("127.0.0.1:8123");
        for (int i = 0; i < int(Host::Count); ++i) {
            EXPECT_EQ(HostName(Host(i)), QStringLiteral("127.0.0.1"));
            EXPECT_EQ(HostPort(Host(i)), 8123);
        }
        EXPECT_EQ(HostUrlText(Host::QuoteServer, QStringLiteral("/q?s=IBM")),
                  QStringLiteral("http://127.0.0.1:8123/q?s=IBM"));
        // HostAndPath carries no scheme, only host, port and path.
        EXPECT_EQ(HostAndPath(Host::BrokerSite, QStringLiteral("/dljd/mwwinners.htm")),
                  QStringLiteral("127.0.0.1:8123/dljd/mwwinners.htm"));
        EXPECT_EQ(HostUrl(Host::MakerWeb, QStringLiteral("/Bri511.txt")).port(), 8123);
    }
    {
        // 99999 lies outside the 0 to 65535 port range; the test only asks that the bad name not
        // be used.
        SitesOverride bad("not a host:99999");
        EXPECT_NE(HostName(Host::QuoteServer), QStringLiteral("not a host"));
    }
}

TEST(CacheNames, OneSpellingPerFile)
{
    // Any spelling of a known name maps to one canonical spelling, which may mix cases, for
    // example "MSFT_EE.SH" to "MSFT_ee.Sh"; an unknown name passes through unchanged.
    const struct { const char *asked; const char *canonical; } cases[] = {
        {"_Abs.Sh", "_ABS.Sh"}, {"_Ais.Sh", "_AIS.Sh"}, {"MSFT_EE.SH", "MSFT_ee.Sh"},
        {"brMAS_Q.Sh", "BrMAS_Q.Sh"}, {"BR52-WPH_n.sh", "Br52-WPH_N.Sh"}, {"us.sh", "US.Sh"},
        {"ipo_prc.SH", "IPO_Prc.sh"}, {"f_growth.sh", "F_Growth.Sh"}, {"fms_tech.sh", "FMS_Tech.Sh"},
        {"unknown.Sh", "unknown.Sh"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CanonicalCacheName(QString::fromLatin1(c.asked)), QString::fromLatin1(c.canonical)) << c.asked;
    EXPECT_EQ(MarketMoversName(QStringLiteral("LMM_A")), QStringLiteral("BrLMM_A.Sh"));
    EXPECT_EQ(SplitCalendarName(4), QStringLiteral("FMS_Tech.Sh"));
    // Index 5 has no split calendar name, so the result is an empty string.
    EXPECT_EQ(SplitCalendarName(5), QString());
}

TEST(CacheNames, PathsLiveUnderTheProgramFolder)
{
    QTemporaryDir dir;
    SetAppPath(dir.path());
    // The symbol keeps its given case ("msft") while the suffix is canonicalized ("_Abs.Sh" to
    // "_ABS.Sh"); a symbol containing "../" or a space gives no path at all.
    EXPECT_EQ(*StockCachePath(QStringLiteral("msft"), QString::fromLatin1(CacheSuffix::ABS)),
              dir.path() + QStringLiteral("/Cache/DataSheet/msft_ABS.Sh"));
    EXPECT_EQ(*StockCachePath(QStringLiteral("IBM"), QStringLiteral("_Abs.Sh")),
              dir.path() + QStringLiteral("/Cache/DataSheet/IBM_ABS.Sh"));
    EXPECT_FALSE(StockCachePath(QStringLiteral("../x"), QString::fromLatin1(CacheSuffix::IT)));
    EXPECT_EQ(CachePath(QStringLiteral("25_SURP.sh")), dir.path() + QStringLiteral("/Cache/DataSheet/25_surp.Sh"));
    EXPECT_EQ(*NewsHeadlinePath(QStringLiteral("IBM")), dir.path() + QStringLiteral("/Cache/News/IBM.txt"));
    EXPECT_FALSE(NewsHeadlinePath(QStringLiteral("a b")));
    ASSERT_TRUE(CreateCacheFolders());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Cache/Reports/Summary"))).exists());
    // The app path is reset before dir is removed at scope end, so later tests do not see the
    // deleted folder.
    ResetAppPath();
}
} // namespace
