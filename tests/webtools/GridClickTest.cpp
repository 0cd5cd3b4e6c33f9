// The main grid's link click: the cell's page opens without the connection check, the
// balance sheets mark the cell red, and the pointer is normal again after every click.
#include "WebToolsFixture.h"

#include "core/WebLinks.h"
#include "platform/controls/FlexGrid.h"
#include "webtools/WebTools.h"

namespace {

using GridClickTest = WebToolsTest;

TEST_F(GridClickTest, LinkCellOpensWithoutTheConnectionCheck)
{
    RefuseConnection();
    MsgBoxScript script;
    FlexGrid g;
    g.setRows(4);
    g.setCols(10);
    g.setTextMatrix(2, 1, QStringLiteral("IBM"));
    g.setTextMatrix(3, 9, QStringLiteral("file:///etc/passwd"));
    g.setRow(2);
    g.setCol(4);
    GridLinkClick(&g, QStringLiteral("Coverage"));
    const QStringList expected = {GridLink(QStringLiteral("Coverage"), 4, 2, [](int c) { return c == 1 ? QStringLiteral("IBM") : QString(); }).Address};
    EXPECT_EQ(shell.Opened(), expected);
    EXPECT_TRUE(expected[0].startsWith(QStringLiteral("http://")));
    g.setCol(5); // no link column on this kind
    GridLinkClick(&g, QStringLiteral("Coverage"));
    g.setRow(3);
    g.setCol(1);
    GridLinkClick(&g, QStringLiteral("BR")); // a stored address that is no web address
    g.setRow(1);
    GridLinkClick(&g, QStringLiteral("Coverage"));
    EXPECT_EQ(shell.Opened(), expected);
    EXPECT_TRUE(script.Calls().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GridClickTest, BalanceSheetCellTurnsRed)
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    g.setRow(0);
    g.setCol(2);
    GridLinkClick(&g, QStringLiteral("AIS"));
    EXPECT_EQ(g.CellForeColor(), 255u);
    EXPECT_TRUE(shell.Opened().isEmpty());
}

} // namespace
