// Which symbols get a file path, and that every path stays in its folder.
#include "platform/SymbolPath.h"

#include <gtest/gtest.h>

namespace {
TEST(SymbolPath, AcceptAndRejectTable)
{
    const struct { const char *symbol; bool safe; } cases[] = {
        {"MSFT", true}, {"ibm", true}, {"BRK.A", true}, {"^DJI", true}, {"EURUSD=X", true},
        {"BF-B", true}, {"A", true}, {"ABCDEFGHIJKL", true}, {"..", false}, {".", false},
        {"^", false}, {"-.=", false},
        {"", false}, {"ABCDEFGHIJKLM", false}, {"A B", false}, {"../etc", false}, {"A/B", false},
        {"A\\B", false}, {"C:", false}, {"A*", false}, {"A%20", false}, {"MS\xc9", false},
    };
    for (const auto &c : cases) {
        const QString s = QString::fromLatin1(c.symbol);
        EXPECT_EQ(IsSafeSymbol(s), c.safe) << c.symbol;
        EXPECT_EQ(SymbolFilePath(QStringLiteral("/data/Cache/DataSheet"), s, QStringLiteral("_it.Sh")).has_value(),
                  c.safe)
            << c.symbol;
    }
    EXPECT_EQ(*SymbolFilePath(QStringLiteral("/data/Cache/DataSheet/"), QStringLiteral("MSFT"), QStringLiteral("_it.Sh")),
              QStringLiteral("/data/Cache/DataSheet/MSFT_it.Sh"));
    // A safe symbol that would name the folder itself or its parent gets no path.
    EXPECT_FALSE(SymbolFilePath(QStringLiteral("/data"), QStringLiteral(".."), QString()));
    EXPECT_FALSE(SymbolFilePath(QStringLiteral("/data"), QStringLiteral("."), QString()));
    EXPECT_FALSE(SymbolFilePath(QStringLiteral("/data"), QStringLiteral("MSFT"), QStringLiteral("/../x")));
}
} // namespace
