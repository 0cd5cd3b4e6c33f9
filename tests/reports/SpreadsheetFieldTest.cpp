// The field guard for a tab-text paste: a spreadsheet takes a paste of one cell as typed and
// reads a paste of more cells as tab text, quotes and all, so a cell is quoted only in the
// latter; the formula guard holds in both.
#include "reports/SpreadsheetField.h"

#include <gtest/gtest.h>

namespace {

TEST(SpreadsheetField, APasteQuotesACellOnlyWhereItIsReadAsTabText)
{
    const struct
    {
        const char* raw;
        const char* alone;   // the only cell of the paste
        const char* among;   // one of several cells
    } cases[] = {
        {"\"dq\"name", "\"dq\"name", "\"\"\"dq\"\"name\""},
        {"  \"Lone", "  \"Lone", "\"  \"\"Lone\""},
        {"Acme \"Best\"", "Acme \"Best\"", "Acme \"Best\""},
        {"=1+2", "'=1+2", "'=1+2"},
        {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
        {" \"=1+1", " \"=1+1", "\" \"\"=1+1\""},
        {"Tab\there", "Tab here", "Tab here"},
        {"line\r\nbreak", "line  break", "line  break"},
        {"plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const QString raw = QString::fromUtf8(c.raw);
        EXPECT_EQ(GuardedField(raw, true, PasteRules(1)), QString::fromUtf8(c.alone));
        EXPECT_EQ(GuardedField(raw, true, PasteRules(2)), QString::fromUtf8(c.among));
        EXPECT_EQ(GuardedField(raw, true, TabTextRules), QString::fromUtf8(c.among));
    }
}

} // namespace
