// The saved column order: file bytes, reading short or damaged files, applying the order.
#include "GridViewTestSupport.h"

#include "core/ColumnLayout.h"
#include "gridview/LayoutGrid.h"
#include "platform/files/AnsiText.h"

#include <QFile>

namespace {

// The current-prices sheet's default header order (column 0 carries the picture).
QStringList QuoteHeaders()
{
    QStringList h = {"", "Companey", "Last Sale", "Change", "% Change", "Volume", "Today's High", "Today's Low"};
    for (int c = int(h.size()); c < 21; ++c)
        h << QStringLiteral("Col %1").arg(c);
    return h;
}

QByteArray Record(const QByteArray& header, qint16 spare, qint32 position, qint32 column)
{
    QByteArray b;
    auto le = [&b](quint64 v, int n) {
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    le(quint16(header.size()), 2);
    b += header;
    le(quint16(spare), 2);
    le(quint32(position), 4);
    le(quint32(column), 4);
    return b;
}

void DropHeader(FlexGrid& g, int from, int to, ColumnLayoutTable& table)
{
    g.setColPosition(from, to);
    RecordLayout(&g, table);
}

} // namespace

TEST_F(GridViewTest, LayoutFileBytes)
{
    ColumnLayout = ColumnLayoutTable{};
    SaveLayOut();
    QFile f(LayOutPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(252, '\0'));
    f.close();

    // "Volume" dropped on column 2 of the quote sheet.
    FlexGrid g;
    FillGrid(g, QuoteHeaders());
    ColumnLayout = ColumnLayoutTable{};
    ColumnLayout[0].Spare = 7; // kept as read
    DropHeader(g, 5, 2, ColumnLayout);
    SaveLayOut();
    QByteArray expected = Record("", 7, 0, 0) + Record("Companey", 0, 1, 1) + Record("Volume", 0, 2, 2) +
                          Record("Last Sale", 0, 3, 3) + Record("Change", 0, 4, 4) +
                          Record("% Change", 0, 5, 5) + Record("Today's High", 0, 6, 6);
    const QStringList h = QuoteHeaders();
    for (int c = 7; c <= 20; ++c)
        expected += Record(h[c].toLatin1(), 0, c, c);
    EXPECT_EQ(*ReadFileBytes(LayOutPath()), expected);

    // Read back, with a tail behind the 21 records that is ignored.
    ASSERT_TRUE(WriteFileAtomic(LayOutPath(), expected + QByteArray("garbage tail")));
    const ColumnLayoutTable saved = ColumnLayout;
    ColumnLayout = ColumnLayoutTable{};
    LoadLayOut();
    EXPECT_EQ(ColumnLayout, saved);
}

TEST_F(GridViewTest, ShortOrDamagedLayoutFilesReadAsFarAsWholeRecordsGo)
{
    const QByteArray two = Record("Companey", 0, 1, 1) + Record("Volume", 0, 2, 2);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList headers; // of the rows read, in order; the rest stay empty
    };
    const QList<Case> cases = {
        {"empty", QByteArray(), {}},
        {"two records", two, {"Companey", "Volume"}},
        {"record cut in its numbers", two + Record("Change", 0, 3, 3).left(9), {"Companey", "Volume"}},
        {"length beyond the end", two + QByteArray("\xff\x7f" "abc", 5), {"Companey", "Volume"}},
        {"one byte", QByteArray("\x05", 1), {}},
    };
    for (const Case& c : cases) {
        const ColumnLayoutTable t = DecodeColumnLayout(c.bytes);
        for (int i = 0; i < ColumnLayoutRows; ++i)
            EXPECT_EQ(t[size_t(i)].Header, c.headers.value(i)) << c.name << " row " << i;
    }
    // A missing file is created empty and leaves the table empty.
    ColumnLayout[3].Header = QStringLiteral("old");
    LoadLayOut();
    EXPECT_EQ(ColumnLayout, ColumnLayoutTable{});
    EXPECT_TRUE(QFile::exists(LayOutPath()));
}

TEST_F(GridViewTest, SavedOrderIsReachedOnRebuild)
{
    struct Case
    {
        int from, to;
    };
    // The second case is the one a single pass in visiting order does not reach.
    for (const Case& c : {Case{5, 2}, Case{6, 1}, Case{1, 20}, Case{20, 3}}) {
        FlexGrid dropped;
        FillGrid(dropped, QuoteHeaders());
        ColumnLayoutTable table{};
        DropHeader(dropped, c.from, c.to, table);

        FlexGrid rebuilt;
        FillGrid(rebuilt, QuoteHeaders());
        FixLayOut(&rebuilt, table);
        EXPECT_EQ(Headers(rebuilt), Headers(dropped)) << c.from << "->" << c.to;
        FixLayOut(&rebuilt, table); // a second application changes nothing
        EXPECT_EQ(Headers(rebuilt), Headers(dropped));
    }

    // A 6-column sheet's drop rewrites rows 1 to 5 only.
    FlexGrid quotes;
    FillGrid(quotes, QuoteHeaders());
    ColumnLayoutTable table{};
    RecordLayout(&quotes, table);
    FlexGrid small;
    FillGrid(small, {"", "A", "B", "C", "D", "E"});
    RecordLayout(&small, table);
    EXPECT_EQ(table[5].Header, QStringLiteral("E"));
    EXPECT_EQ(table[6].Header, QStringLiteral("Today's High"));
}
