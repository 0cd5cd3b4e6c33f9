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
        {"Jan  5 9:30AM", QDate(2027, 1, 5), "01/ 5/27"},
        {"Jan 6 9:30AM", QDate(2027, 1, 5), "01/6 /26"},
        {"Foo 12", QDate(2027, 1, 5), "Foo/12/27"},
        {"feb 14", QDate(2027, 1, 5), "feb/14/27"},
        {"", QDate(2027, 1, 5), "//27"},
        {"Feb 29", QDate(2027, 2, 28), "02/29/26"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuoteDate(QLatin1String(c.lastUpdate), c.today).toStdString(), c.expected) << c.lastUpdate;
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
