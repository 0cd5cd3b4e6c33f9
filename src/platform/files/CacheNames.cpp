// Cache folder tree and the lookups of the cache name table.
#include "platform/files/CacheNames.h"

#include "platform/files/AppPath.h"
#include "platform/SymbolPath.h"

#include <QDir>
#include <array>

namespace {
// Matched case-insensitively at the end of a name by CanonicalCacheName and exactly, after a safe
// symbol, by IsCacheFileName; the text before the suffix is the symbol.
constexpr std::array<const char *, 12> kSuffixes = {
    CacheSuffix::ABS, CacheSuffix::AIS, CacheSuffix::EE,  CacheSuffix::QR,
    CacheSuffix::IT,  CacheSuffix::OP,  CacheSuffix::SP,  CacheSuffix::UPH,
    CacheSuffix::DNH, CacheSuffix::MR,  CacheSuffix::BRP, CacheSuffix::P,
};

// CanonicalCacheName checks these first, so a name equal to one of them in any letter case gets
// this spelling before the suffix and list loops are tried.
constexpr std::array<const char *, 21> kFixed = {
    CacheName::Quote,     CacheName::Rec,       CacheName::Surprises, CacheName::Winners,
    CacheName::Losers,    CacheName::UpDown,    CacheName::US,        CacheName::Market,
    CacheName::OptSum,    CacheName::IPO_Last,  CacheName::IPO_News,  CacheName::IPO_Gain,
    CacheName::IPO_Loss,  CacheName::IPO_Reg,   CacheName::IPO_Price, CacheName::IPO_With,
    CacheName::FMS_Today, CacheName::FMS_Week,  CacheName::FMS_Next,  CacheName::FMS_Rec,
    CacheName::FMS_Tech,
};

// List codes of the market-movers reports and keys of the fund lists.
constexpr const char *kMoversCodes[] = {
    "PG_Q", "PG_N", "PG_A", "PL_Q", "PL_N", "PL_A", "VG_Q", "VG_N", "VG_A",
    "VL_Q", "VL_N", "VL_A", "52-WPH_Q", "52-WPH_N", "52-WPH_A", "52-WPL_Q", "52-WPL_N", "52-WPL_A",
    "MAS_Q", "MAS_N", "MAS_A", "LMM_Q", "LMM_N", "LMM_A",
};
// FundListName joins each key to ".Sh" with no prefix, unlike the "Br" of the movers codes.
constexpr const char *kFundKeys[] = {
    "F_Conv", "F_Growth", "F_Equity", "F_Yield", "F_LMM", "F_Inter", "F_Precious", "F_Smith",
    "F_AIM", "F_Benham", "F_Dean", "F_Franklin", "F_Fidelity", "F_Merrill", "F_Janus",
    "F_Putnam", "F_Scudder", "F_Stagecoach", "F_Strong", "F_T", "F_Twentieth", "F_Vanguard",
};

// Goes through AppFile on every call, so it follows AppPath after ResetAppPath or SetAppPath.
QString DataSheetDir()
{
    return AppFile(QString::fromLatin1(CacheFolder::DataSheet));
}
} // namespace

QStringList CacheFolders()
{
    const QString reports = QString::fromLatin1(CacheFolder::Reports);
    // Relative to AppPath; "Cache" comes before its children and Reports before its subfolders.
    return {QString::fromLatin1(CacheFolder::Cache),
            QString::fromLatin1(CacheFolder::Chart),
            QString::fromLatin1(CacheFolder::News),
            QString::fromLatin1(CacheFolder::DataSheet),
            reports,
            reports + QStringLiteral("/Annual Balance Sheet"),
            reports + QStringLiteral("/Annual Income statement"),
            reports + QStringLiteral("/Options"),
            reports + QStringLiteral("/Insiders Traders"),
            reports + QStringLiteral("/Quarterly Reports"),
            reports + QStringLiteral("/Earnings"),
            reports + QStringLiteral("/Consultation"),
            reports + QStringLiteral("/Summary")};
}

bool CreateCacheFolders()
{
    bool ok = true;
    // mkpath runs before the &&, so every folder is still tried after one fails, and ok stays
    // false once any has failed.
    for (const QString &f : CacheFolders())
        ok = QDir().mkpath(AppFile(f)) && ok;
    return ok;
}

QString SplitCalendarName(int index)
{
    static const char *const names[] = {CacheName::FMS_Today, CacheName::FMS_Week,
                                        CacheName::FMS_Next, CacheName::FMS_Rec,
                                        CacheName::FMS_Tech};
    // Index 0 is Today, 1 Week, 2 Next, 3 Rec, 4 Tech, in the order of names.
    if (index < 0 || index > 4)
        return QString();
    return QString::fromLatin1(names[index]);
}

QString MarketMoversName(const QString &listCode)
{
    // For example, "MAS_Q" gives "BrMAS_Q.Sh".
    return QStringLiteral("Br") + listCode + QStringLiteral(".Sh");
}

QString FundListName(const QString &fundKey)
{
    return fundKey + QStringLiteral(".Sh");
}

std::optional<QString> StockCachePath(const QString &symbol, const QString &suffix)
{
    // The suffix is respelled first, so "_EE.SH" becomes "_ee.Sh"; SymbolFilePath decides whether
    // the symbol yields a path.
    return SymbolFilePath(DataSheetDir(), symbol, CanonicalCacheName(suffix));
}

QString CachePath(const QString &fixedName)
{
    // For example, "QUOTE.SH" becomes ".../Cache/DataSheet/quote.Sh".
    return JoinPath(DataSheetDir(), CanonicalCacheName(fixedName));
}

std::optional<QString> NewsHeadlinePath(const QString &symbol)
{
    return SymbolFilePath(AppFile(QString::fromLatin1(CacheFolder::News)), symbol,
                          QStringLiteral(".txt"));
}

QString NewsTempPath()
{
    return JoinPath(AppFile(QString::fromLatin1(CacheFolder::News)),
                    QString::fromLatin1(CacheName::NewsTemp));
}

bool IsCacheFileName(const QString &folder, const QString &name)
{
    // `tail` after a safe symbol.
    const auto ofSymbol = [&name](QLatin1String tail) {
        // Case-sensitive: "IBM.txt" passes when "IBM" is a safe symbol, but "IBM.TXT" does not.
        return name.endsWith(tail) && IsSafeSymbol(name.left(name.size() - tail.size()));
    };
    if (folder == QLatin1String(CacheFolder::News))
        return name == QLatin1String(CacheName::NewsTemp) || ofSymbol(QLatin1String(".txt"));
    if (folder != QLatin1String(CacheFolder::DataSheet))
        return false;
    // Every name the program writes there is the table's spelling of itself.
    if (CanonicalCacheName(name) != name)
        return false;
    for (const char *f : kFixed)
        if (name == QLatin1String(f))
            return true;
    for (const char *code : kMoversCodes)
        if (name == MarketMoversName(QLatin1String(code)))
            return true;
    for (const char *key : kFundKeys)
        if (name == FundListName(QLatin1String(key)))
            return true;
    // Tried last: "IBM_ee.Sh" passes when "IBM" is a safe symbol.
    for (const char *suffix : kSuffixes)
        if (ofSymbol(QLatin1String(suffix)))
            return true;
    return false;
}

QString CanonicalCacheName(const QString &name)
{
    for (const char *f : kFixed)
        if (name.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f);
    // Every page a sheet reads is looked up here: the list names are compared in place,
    // not built for each comparison.
    const auto framed = [&name](QLatin1String head, QLatin1String key) {
        // The length is checked first, so a shorter key cannot match the start of a longer one.
        // "F_T" needs 6 characters and so rejects "F_Twentieth.Sh" (14); "Br" + "MAS_Q" + ".Sh" is
        // 10.
        const qsizetype size = head.size() + key.size() + 3;
        return name.size() == size && name.startsWith(head, Qt::CaseInsensitive)
               && QStringView(name).mid(head.size(), key.size()).compare(key, Qt::CaseInsensitive) == 0
               && name.endsWith(QLatin1String(".Sh"), Qt::CaseInsensitive);
    };
    for (const char *code : kMoversCodes)
        if (framed(QLatin1String("Br"), QLatin1String(code)))
            return MarketMoversName(QLatin1String(code));
    // An empty head makes the frame key + ".Sh", matching FundListName.
    for (const char *key : kFundKeys)
        if (framed(QLatin1String(), QLatin1String(key)))
            return FundListName(QLatin1String(key));
    for (const char *s : kSuffixes) {
        const QLatin1String suffix(s);
        // Keeps the text before the suffix as given and respells only the suffix: "ibm_EE.SH"
        // gives "ibm_ee.Sh".
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return name.left(name.size() - suffix.size()) + suffix;
    }
    // An unknown name comes back unchanged; IsCacheFileName then finds no exact match for it in
    // any list.
    return name;
}
