// The one table of cache folders and cache file names, so that the writer of a page and its
// readers meet on a case-sensitive file system. Readers and writers use these constants only.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace CacheSuffix {
// Per-stock pages in Cache/DataSheet: symbol + suffix.
inline constexpr char ABS[] = "_ABS.Sh";   // annual balance sheet
inline constexpr char AIS[] = "_AIS.Sh";   // annual income statement
inline constexpr char EE[] = "_ee.Sh";     // earnings estimates
inline constexpr char QR[] = "_qr.Sh";     // quarterly reports
inline constexpr char IT[] = "_it.Sh";     // insider trades
inline constexpr char OP[] = "_op.Sh";     // option chain
inline constexpr char SP[] = "_sp.Sh";     // split history
inline constexpr char UPH[] = "_uph.Sh";   // upgrades history
inline constexpr char DNH[] = "_dnh.Sh";   // downgrades history
inline constexpr char MR[] = "_mr.Sh";     // momentum rating
inline constexpr char BRP[] = "_brp.Sh";   // broker reports
inline constexpr char P[] = "_P.Sh";       // company profile
} // namespace CacheSuffix

namespace CacheName {
// Fixed pages in Cache/DataSheet.
inline constexpr char Quote[] = "quote.Sh";       // page of the stock whose quote is updated
inline constexpr char Rec[] = "Rec.Sh";           // page of the stock whose recommendation is updated
inline constexpr char Surprises[] = "25_surp.Sh";
inline constexpr char Winners[] = "mwwinners.Sh";
inline constexpr char Losers[] = "mwlosers.Sh";
inline constexpr char UpDown[] = "UpDown.Sh";
inline constexpr char US[] = "US.Sh";
inline constexpr char Market[] = "Market.Sh";
inline constexpr char OptSum[] = "OptSum.Sh";
inline constexpr char IPO_Last[] = "IPO_lts.sh";
inline constexpr char IPO_News[] = "IPO_News.sh";
inline constexpr char IPO_Gain[] = "IPO_G3.sh";
inline constexpr char IPO_Loss[] = "IPO_L3.sh";
inline constexpr char IPO_Reg[] = "IPO_Reg.sh";
inline constexpr char IPO_Price[] = "IPO_Prc.sh";
inline constexpr char IPO_With[] = "IPO_wp.sh";
inline constexpr char FMS_Today[] = "FMS_Today.Sh";
inline constexpr char FMS_Week[] = "FMS_Week.Sh";
inline constexpr char FMS_Next[] = "FMS_Next.Sh";
inline constexpr char FMS_Rec[] = "FMS_Rec.Sh";
inline constexpr char FMS_Tech[] = "FMS_Tech.Sh";
// In the program folder itself, not under Cache.
inline constexpr char Tip[] = "Tip.Sh";
inline constexpr char VersionFile[] = "Bri511.txt";
// In Cache/News.
inline constexpr char NewsTemp[] = "Temp.htm";
} // namespace CacheName

// Folders below AppPath, in the order start-up creates them.
namespace CacheFolder {
inline constexpr char Cache[] = "Cache";
inline constexpr char Chart[] = "Cache/Chart";
inline constexpr char News[] = "Cache/News";
inline constexpr char DataSheet[] = "Cache/DataSheet";
inline constexpr char Reports[] = "Cache/Reports";
} // namespace CacheFolder
// Every folder of the cache tree (relative to AppPath), parents first.
QStringList CacheFolders();
// Creates every missing folder of the cache tree; false when one could not be made.
bool CreateCacheFolders();

// The split calendar file of index 0..4; "" outside that range.
QString SplitCalendarName(int index);
// Market-movers list: "Br" + list code + ".Sh" (code such as "MAS_Q" or "52-WPH_N").
QString MarketMoversName(const QString &listCode);
// Fund list: fund key + ".Sh" (key such as "F_Growth").
QString FundListName(const QString &fundKey);

// Full path of a per-stock page in Cache/DataSheet; nullopt for an unsafe symbol.
std::optional<QString> StockCachePath(const QString &symbol, const QString &suffix);
// Full path of a fixed page in Cache/DataSheet (names from CacheName or the builders above).
QString CachePath(const QString &fixedName);
// Full path of the headline file Cache/News/<symbol>.txt; nullopt for an unsafe symbol.
std::optional<QString> NewsHeadlinePath(const QString &symbol);
// Cache/News/Temp.htm, the news task's temporary page.
QString NewsTempPath();

// Whether the program writes a file of exactly that name in the cache folder `folder` (a
// CacheFolder name): in DataSheet a page of the table or of a symbol, in News a symbol's
// headlines or the news task's page. Reports are the reports' own (IsReportPageName).
bool IsCacheFileName(const QString &folder, const QString &name);

// The table's spelling of a cache name given in any letter case (a per-stock name keeps
// its symbol as given and takes the table's suffix); names not in the table come back as
// they are.
QString CanonicalCacheName(const QString &name);
