// The quote-table export: every style's bytes against golden files, the dialog it shows,
// the clipboard, and the quote date.
#include "ReportsTestSupport.h"

#include "core/ui/clsSaveDialog.h"
#include "platform/AnsiText.h"
#include "reports/QuoteExport.h"
#include "reports/Reports.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

class QuoteExport : public ReportsTest
{
};

const QDate kToday(2027, 1, 5);

TEST_F(QuoteExport, EachStyleIsGoldenForTwoStocksAndForAnEmptySet)
{
    FillTwoStocks();
    for (const int style : {0, 1, 2, 3, 4, 5, 6, 7, 14, 15}) {
        SCOPED_TRACE(style);
        const QString name = style == 14 ? QStringLiteral("clipboard") : QStringLiteral("style%1").arg(style);
        ExpectGolden(EncodeAnsi(ExportText(style, CurrentSetRows(), kToday) + QStringLiteral("\r\n")),
                     QStringLiteral("export/%1.txt").arg(name));
        ExpectGolden(EncodeAnsi(ExportText(style, {}, kToday) + QStringLiteral("\r\n")),
                     QStringLiteral("export/empty-%1.txt").arg(name));
    }
}

TEST_F(QuoteExport, RowsStopAtTheFirstEmptySymbolExceptQuoteLink)
{
    FillTwoStocks();
    std::swap(Stocks[1], Stocks[2]);
    StockCount = 3;
    EXPECT_EQ(ExportText(6, CurrentSetRows(), kToday).count(QLatin1String("\r\n")), 1);
    EXPECT_EQ(ExportText(5, CurrentSetRows(), kToday).toStdString(),
              "01/05/27\r\nT        27.38\r\n        0\r\nIBM        80.10\r\n");
}

TEST_F(QuoteExport, QuoteDateTakesTheLatestYearNotAfterToday)
{
    struct Case
    {
        const char *lastUpdate;
        QDate today;
        const char *expected;
    } cases[] = {
        {"Feb 14 4:01PM", QDate(2001, 3, 1), "02/14/01"},
        {"Dec 31 4:00PM", QDate(2027, 1, 5), "12/31/26"},
        // A one-digit day, with the blank before or after it, is written with two digits.
        {"Jan  5 9:30AM", QDate(2027, 1, 5), "01/05/27"},
        {"Jan 6 9:30AM", QDate(2027, 1, 5), "01/06/26"},
        {"Apr 5 4:00PM", QDate(2026, 5, 1), "04/05/26"},
        {"Apr 5", QDate(2026, 5, 1), "04/05/26"},
        {"Apr 05", QDate(2026, 5, 1), "04/05/26"},
        // 29 February is dated in the latest leap year not after today.
        {"Feb 29", QDate(2027, 2, 28), "02/29/24"},
        {"Feb 29", QDate(2028, 3, 1), "02/29/28"},
        // Texts that name no date stay as they are written.
        {"Foo 12", QDate(2027, 1, 5), "Foo/12/27"},
        {"feb 14", QDate(2027, 1, 5), "feb/14/27"},
        {"Jan x5", QDate(2027, 1, 5), "01/x5/27"},
        {"Apr 31", QDate(2027, 1, 5), "04/31/27"},
        {"", QDate(2027, 1, 5), "//27"},
        // A quote of today carries only its time.
        {"4:00PM", QDate(2027, 1, 5), "01/05/27"},
        {"11:59 am", QDate(2026, 12, 14), "12/14/26"},
        {"9:30", QDate(2026, 12, 14), "12/14/26"},
        {"4:00PM Feb", QDate(2027, 1, 5), "4:0/PM/27"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuoteDate(QLatin1String(c.lastUpdate), c.today).toStdString(), c.expected) << c.lastUpdate;

    // The Quicken, MetaStock and Prodigy rows of such quotes.
    FillTwoStocks();
    Stocks[0].LastUpdate = QStringLiteral("4:00PM");
    for (const int style : {2, 3, 4, 6})
        EXPECT_TRUE(ExportText(style, CurrentSetRows(), kToday).contains(QStringLiteral("01/05/27"))) << style;
}

// A quote of a one-digit day in every style that dates its rows: a date an importer reads,
// and the blank-separated Quicken rows keep their seven fields.
TEST_F(QuoteExport, OneDigitDaysAreWholeDatesInEveryDatedStyle)
{
    FillTwoStocks();
    Stocks[0].LastUpdate = QStringLiteral("Jan 5 4:01PM");
    Stocks[1].LastUpdate = QStringLiteral("Jan  5 4:01PM");
    Stocks[1].Volume = QStringLiteral("500");
    const struct
    {
        int style;
        const char *first;   // the start of the first row
    } cases[] = {
        {2, "\"T\",\"27.3750\",\"01/05/27\"\r\n"},
        {3, "T 12000 27.50 26.90 27.3750 +0.25 01/05/27\r\n"},
        {4, "T,d,01/05/27,"},
        {6, "\"T\",\"01/05/27\","},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        const QString text = ExportText(c.style, CurrentSetRows(), kToday);
        EXPECT_TRUE(text.startsWith(QLatin1String(c.first))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("01/05/27")), 2);
        EXPECT_FALSE(text.contains(QStringLiteral("/5")));
    }
    for (const QString &row : ExportText(3, CurrentSetRows(), kToday).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_EQ(row.split(QLatin1Char(' ')).size(), 7) << row.toStdString();
}

// Names a spreadsheet would run or split, one a row, each next to a negative price that
// stays a number; the files are read back by csv, xml and spreadsheet readers as well.
TEST_F(QuoteExport, HostileNamesStayTextInOneCell)
{
    const QString names[] = {QStringLiteral("=1+2"), QStringLiteral("@SUM(1,2)"), QStringLiteral("+1"),
                             QStringLiteral("-x"), QStringLiteral("Soci\u00e9t\u00e9 G\u00e9n\u00e9rale"),
                             QStringLiteral("Tab\there\r\nbreak\x01")};
    int row = 0;
    for (const QString &name : names) {
        StockRecord &r = Stocks[row++];
        r.Symbol = QStringLiteral("S%1").arg(row);
        r.Name = name;
        r.DChange = QStringLiteral("-2.50");
        r.PChange = QStringLiteral("=-1%");
        r.LastUpdate = QStringLiteral("Feb 14 4:01PM");
    }
    StockCount = row;
    for (const int style : {0, 1, 7, ClipboardStyle, 15}) {
        SCOPED_TRACE(style);
        const QString name = style == ClipboardStyle ? QStringLiteral("clipboard") : QStringLiteral("style%1").arg(style);
        ExpectGolden(EncodeAnsi(ExportText(style, CurrentSetRows(), kToday) + QStringLiteral("\r\n")),
                     QStringLiteral("export/hostile-%1.txt").arg(name));
    }
    const QString comma = ExportText(0, CurrentSetRows(), kToday);
    EXPECT_TRUE(comma.startsWith(QStringLiteral("S1,'=1+2,-2.50,'=-1%,")));
    EXPECT_TRUE(comma.contains(QStringLiteral("S2,\"'@SUM(1,2)\",-2.50,")));
    EXPECT_TRUE(comma.contains(QStringLiteral("S3,'+1,")));
    EXPECT_TRUE(comma.contains(QStringLiteral("S6,\"Tab\there\r\nbreak\x01\",")));
    const QString tab = ExportText(1, CurrentSetRows(), kToday);
    EXPECT_TRUE(tab.contains(QStringLiteral("S6\tTab here  break\x01\t-2.50\t")));
    EXPECT_EQ(tab.count(QStringLiteral("\r\n")), 6);
    const QString xml = ExportText(15, CurrentSetRows(), kToday);
    EXPECT_TRUE(xml.contains(QStringLiteral("<Name>Soci&#233;t&#233; G&#233;n&#233;rale</Name>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Name>Tab\there\r\nbreak</Name>")));
    // A paste of the clipboard into a spreadsheet gets the tab file's guarded fields.
    EXPECT_EQ(ExportText(ClipboardStyle, CurrentSetRows(), kToday), tab);
}

TEST_F(QuoteExport, DialogDefaultsOfEachStyleAndCancelWritesNothing)
{
    FillTwoStocks();
    struct Case
    {
        int style;
        const char *name, *extension;
        QStringList filters;
    } cases[] = {
        {0, "Comma-Delimited", "txt", {"Text File (*.txt)"}},
        {1, "Tab-Delimited.txt", "txt", {"Text File (*.txt)"}},
        {3, "Quicken 5.0 or later", "txt", {"Text File (*.txt)"}},
        {7, "Excel", "txt", {"Excel File (*.csv)"}},
        {15, "Stocks.XML", "xml", {"XML File (*.xml)"}},
        {9, "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        SaveDialogScript dialog;
        dialog.QueueAnswer(std::nullopt);
        Reports().Export(c.style);
        ASSERT_EQ(dialog.Calls().size(), 1);
        EXPECT_EQ(dialog.Calls()[0].defaultName, QLatin1String(c.name));
        EXPECT_EQ(dialog.Calls()[0].defaultExtension, QLatin1String(c.extension));
        EXPECT_EQ(dialog.Calls()[0].filters, c.filters);
    }
    EXPECT_EQ(QDir(Home()).entryList(QDir::Files).filter(QStringLiteral(".txt")), QStringList{});
}

TEST_F(QuoteExport, ChosenFileIsReplacedWhole)
{
    FillTwoStocks();
    const QString target = Home() + QStringLiteral("/old.xml");
    ASSERT_TRUE(WriteAnsiFileAtomic(target, QString(5000, QLatin1Char('z'))));
    {
        SaveDialogScript dialog;
        dialog.QueueAnswer(target);
        Reports().Export(XmlStyle);
    }
    const QByteArray written = FileBytes(target);
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\"?>\r\n"));
    EXPECT_TRUE(written.endsWith("</Stocks>\r\n"));

    // A target that cannot be written: nothing is written and the export ends quietly.
    SaveDialogScript dialog;
    dialog.QueueAnswer(Home() + QStringLiteral("/no such folder/x.txt"));
    Reports().Export(0);
    EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/no such folder/x.txt")));
}

TEST_F(QuoteExport, ClipboardGetsTheTabTextWithoutADialog)
{
    FillTwoStocks();
    SaveDialogScript dialog;
    Reports().Export(ClipboardStyle);
    EXPECT_TRUE(dialog.Calls().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ExportText(ClipboardStyle, CurrentSetRows(), QDate::currentDate()));
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(QLatin1Char('\t')), 38);
}

} // namespace
