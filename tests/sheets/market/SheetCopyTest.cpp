// The current prices sheet copied as a user copies it (Ctrl+A then Ctrl+C on the main grid,
// Select All then Copy in its Zoom window), holding names as hostile pages may give them:
// the tab text a spreadsheet pastes, held byte for byte in a file that the csv reader and
// LibreOffice read back.
#include "MarketTestHost.h"

#include "gridview/GridActions.h"
#include "sheets/market/MarketSheets.h"

#include "platform/files/AnsiText.h"
#include "stocks/StockRecords.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

struct Hostile
{
    const char* name;
    const char* industry = "Widgets";
    const char* exchange = "NYSE";
    const char* change = "-2.50";
    const char* pchange = "+0.92%";
    const char* lastUpdate = "Feb 14 4:01PM";
};

// Compares with the golden file; BRIX_UPDATE_GOLDEN=1 rewrites it instead.
void ExpectGolden(const QByteArray& actual, const QString& golden)
{
    const QString path = QStringLiteral(BRIX_FIXTURES "/reports/export/") + golden;
    if (qEnvironmentVariableIntValue("BRIX_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(WriteFileAtomic(path, actual)) << path.toStdString();
        return;
    }
    const QByteArray expected = ReadFileBytes(path).value_or(QByteArray("<missing golden>"));
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << "golden: " << golden.toStdString();
}

} // namespace

using SheetCopyTest = MarketTest;

TEST_F(SheetCopyTest, CopiedSheetKeepsEveryRowWholeAndRunsNoFormula)
{
    const Hostile records[] = {
        {"=HYPERLINK(\"http://127.0.0.1/x\",\"open\")"},
        {"  \"Quoted\" Name", "Class \"B\""},
        {" \"Lone", "Widgets", "\"Pink\" Sheets"},
        {"  =2*3", "  =2*3"},
        {"@SUM(1,2)", "\t=1+1"},
        {"-x", " +A1"},
        {"Tab\tName Inc.", "Heavy\tMetal"},
        {"Line\r\nBreak"},
        {"Soci\xe9t\xe9 G\xe9n\xe9rale"},
        {"Acme \"Best\"", "Widgets", "NYSE", " =1+2", "=-1%", "=A1+5"},
        {"Signed Numbers", "Widgets", "NYSE", "-1 1/2", "-1.29%"},
    };
    int row = 0;
    for (const Hostile& h : records) {
        StockRecord& r = Stocks[size_t(row++)];
        r = StockRecord();
        r.Symbol = QStringLiteral("H%1").arg(row);
        r.Name = QString::fromLatin1(h.name);
        r.LastSale = QStringLiteral("27.50");
        r.DChange = QString::fromLatin1(h.change);
        r.PChange = QString::fromLatin1(h.pchange);
        r.Volume = QStringLiteral("1,200,000");
        r.Exchange = QString::fromLatin1(h.exchange);
        r.Industry = QString::fromLatin1(h.industry);
        r.LastUpdate = QString::fromLatin1(h.lastUpdate);
    }
    StockCount = row;
    FG_Current();
    ASSERT_EQ(G().Rows(), 2 + row);

    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(GridEditKey(&G(), 'A', 2));
    EXPECT_TRUE(GridEditKey(&G(), 'C', 2));
    const QString copied = QGuiApplication::clipboard()->text();
    ExpectGolden(EncodeAnsi(copied), QStringLiteral("hostile-grid-copy.txt"));
    const QStringList lines = copied.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2 + row);
    for (const QString& line : lines)
        EXPECT_EQ(line.count(QLatin1Char('\t')), 20) << line.toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\t'=HYPERLINK(\"http://127.0.0.1/x\",\"open\")\t27.50\t-2.50\t")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\t\"  \"\"Quoted\"\" Name\"\t")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("\t'  =2*3\t")));
    EXPECT_TRUE(lines[8].startsWith(QStringLiteral("\tTab Name Inc.\t27.50\t")));
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("\tLine  Break\t27.50\t")));
    EXPECT_TRUE(lines[12].startsWith(QStringLiteral("\tSigned Numbers\t27.50\t-1 1/2\t-1.29%\t")));

    // The Zoom window's copy of the sheet is the same text.
    ZoomMode = -1;
    FG_Current();
    ASSERT_EQ(Zooms().size(), 1);
    frmZoom* zoom = Zooms().first();
    QGuiApplication::clipboard()->clear();
    zoom->mnuEdit[0]->trigger();
    zoom->mnuEdit[2]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied);
}
