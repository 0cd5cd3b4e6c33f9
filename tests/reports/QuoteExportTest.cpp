// The quote-table export: every style's bytes against golden files, the dialog it shows,
// the clipboard, and the quote date.
#include "ReportsTestSupport.h"

#include "core/ui/clsSaveDialog.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileReplace.h"
#include "platform/MsgBox.h"
#include "reports/QuoteExport.h"
#include "reports/Reports.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(QuoteExport, QuoteDateIsAValidDateWhateverThePageWrote)
{
    struct Case
    {
        const char *lastUpdate;
        QDate today;
        const char *expected;
    } cases[] = {
        // The latest year in which the month and day are not after today.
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
        // A year or a whole date the page writes itself.
        {"Feb 5, 2003", QDate(2027, 1, 5), "02/05/03"},
        {"Feb 5 2003 4:00PM", QDate(2027, 1, 5), "02/05/03"},
        {"12/14/26 4:00PM", QDate(2027, 1, 5), "12/14/26"},
        {"2/9/2003", QDate(2027, 1, 5), "02/09/03"},
        {"02/29/00", QDate(2027, 1, 5), "02/29/00"},
        // A quote of today carries only its time.
        {"4:00PM", QDate(2027, 1, 5), "01/05/27"},
        {"11:59 am", QDate(2026, 12, 14), "12/14/26"},
        {"9:30", QDate(2026, 12, 14), "12/14/26"},
        // Texts that name no valid date are dated as such a quote is, never copied.
        {"Apr 31", QDate(2027, 1, 5), "01/05/27"},
        {"Feb 29, 2001", QDate(2027, 1, 5), "01/05/27"},
        {"Jan 0", QDate(2027, 1, 5), "01/05/27"},
        {"Jan 123", QDate(2027, 1, 5), "01/05/27"},
        {"Jan x5", QDate(2027, 1, 5), "01/05/27"},
        {"13/45/26", QDate(2027, 1, 5), "01/05/27"},
        {"Foo 12", QDate(2027, 1, 5), "01/05/27"},
        {"feb 14", QDate(2027, 1, 5), "01/05/27"},
        {"Feb,14", QDate(2027, 1, 5), "01/05/27"},
        {"=A1+5", QDate(2027, 1, 5), "01/05/27"},
        {"", QDate(2027, 1, 5), "01/05/27"},
        {"4:00PM Feb", QDate(2027, 1, 5), "01/05/27"},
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

// One field of the full field list as a page may carry it, and as each text style writes
// it: a quote that opens the field, after any blanks, makes it quoted (a spreadsheet
// would otherwise run the field on across the separators); a quote inside it is quoted
// only where the separator style asks for it; a formula start after blanks, a tab or a line
// end gets the apostrophe that one at the first character gets; a signed number stays one.
TEST_F(QuoteExport, FieldListGuardsLeadingBlanksLikeTheFirstCharacter)
{
    struct Case
    {
        QString StockRecord::*field;
        const char *value;
        int style;
        const char *written;
    } cases[] = {
        {&StockRecord::Name, " \"Acme Holdings", 1, "\" \"\"Acme Holdings\""},
        {&StockRecord::Name, "  \"Quoted\" Name", ClipboardStyle, "\"  \"\"Quoted\"\" Name\""},
        {&StockRecord::Name, "\t\"Tabbed", 1, "\" \"\"Tabbed\""},
        {&StockRecord::Symbol, " \"V3", 1, "\" \"\"V3\""},
        {&StockRecord::Exchange, "\"Pink\" Sheets", 1, "\"\"\"Pink\"\" Sheets\""},
        {&StockRecord::Industry, "Widgets \"A\"", 1, "Widgets \"A\""},
        {&StockRecord::Industry, "Widgets \"A\"", 0, "\"Widgets \"\"A\"\"\""},
        {&StockRecord::Name, " \"Lone", 7, "\" \"\"Lone\""},
        {&StockRecord::Name, "  =1+1", 1, "'  =1+1"},
        {&StockRecord::Name, " +A1", ClipboardStyle, "' +A1"},
        {&StockRecord::Name, "\t=1+1", 1, "' =1+1"},
        {&StockRecord::Name, "\t=1+1", 0, "'\t=1+1"},
        {&StockRecord::Name, "\r\n@SUM(1,2)", 0, "\"'\r\n@SUM(1,2)\""},
        {&StockRecord::Name, " \"=1+1", 1, "\" \"\"=1+1\""},
        {&StockRecord::Industry, "  -x", 7, "'  -x"},
        {&StockRecord::DChange, " =1+2", 1, "' =1+2"},
        {&StockRecord::DChange, " -2.50", 1, " -2.50"},
        {&StockRecord::PChange, "  +0.92%", 0, "  +0.92%"},
        {&StockRecord::Name, "  Plain", 1, "  Plain"},
    };
    for (const Case &c : cases) {
        FillTwoStocks();
        StockCount = 1;
        Stocks[0].*c.field = QStringLiteral("MARK");
        const QString plain = ExportText(c.style, CurrentSetRows(), kToday);
        ASSERT_EQ(plain.count(QStringLiteral("MARK")), 1);
        Stocks[0].*c.field = QString::fromLatin1(c.value);
        EXPECT_EQ(ExportText(c.style, CurrentSetRows(), kToday).toStdString(),
                  QString(plain).replace(QStringLiteral("MARK"), QString::fromLatin1(c.written)).toStdString())
            << c.value << " in style " << c.style;
    }
}

// The importers' rows of the first two-stock quote with one field as a page may carry it:
// the symbol guarded as the spreadsheet files guard it, prices that are plain numbers, and
// a valid date.
TEST_F(QuoteExport, ImporterRowsKeepTheirCellsWhateverOneFieldHolds)
{
    struct Case
    {
        QString StockRecord::*field;
        const char *value;
        int style;
        const char *row;
    } cases[] = {
        {&StockRecord::Symbol, "=1+2", 5, "'=1+2        27.38"},
        {&StockRecord::Symbol, "-x", 3, "'-x 12000 27.50 26.90 27.3750 +0.25 02/14/26"},
        {&StockRecord::Symbol, "Q\"T", 2, "\"Q\"\"T\",\"27.3750\",\"02/14/26\""},
        {&StockRecord::Symbol, "\"Q", 5, "\"\"\"Q\"        27.38"},
        {&StockRecord::Symbol, "BRK A", 3, "\"BRK A\" 12000 27.50 26.90 27.3750 +0.25 02/14/26"},
        {&StockRecord::Symbol, "A,B", 4, "\"A,B\",d,02/14/26,27.00,27.50,26.90,27.3750,12000,0"},
        {&StockRecord::Symbol, "L\r\nX", 6, "\"L  X\",\"02/14/26\",\"27.38\""},
        {&StockRecord::Symbol, "T\tX", 4, "T X,d,02/14/26,27.00,27.50,26.90,27.3750,12000,0"},
        // A formula or a quote after blanks is guarded as one at the first character.
        {&StockRecord::Symbol, " +A1", 4, "' +A1,d,02/14/26,27.00,27.50,26.90,27.3750,12000,0"},
        {&StockRecord::Symbol, "\t=1+2", 3, "\"' =1+2\" 12000 27.50 26.90 27.3750 +0.25 02/14/26"},
        {&StockRecord::Symbol, "  @X", 2, "\"'  @X\",\"27.3750\",\"02/14/26\""},
        {&StockRecord::Symbol, " \"Q", 6, "\" \"\"Q\",\"02/14/26\",\"27.38\""},
        // Thousands separators go; a text that is no number is the "0" of a price that is none.
        {&StockRecord::LastSale, "1,234", 4, "T,d,02/14/26,27.00,27.50,26.90,1234,12000,0"},
        {&StockRecord::LastSale, "2469/2", 2, "\"T\",\"1234.5000\",\"02/14/26\""},
        {&StockRecord::LastSale, "=1+2", 6, "\"T\",\"02/14/26\",\"0\""},
        {&StockRecord::LastSale, "=A1+5", 5, "T        0"},
        {&StockRecord::LastSale, "1 2", 5, "T        0"},
        {&StockRecord::LastSale, "1/0", 5, "T        0"},
        {&StockRecord::LastSale, " 27.50", 3, "T 12000 27.50 26.90 27.50 +0.25 02/14/26"},
        {&StockRecord::DChange, "-1 1/2", 3, "T 12000 27.50 26.90 27.3750 -1.5000 02/14/26"},
        {&StockRecord::Volume, "=1+2", 3, "T  27.50 26.90 27.3750 +0.25 02/14/26"},
        {&StockRecord::Volume, "-1,500", 4, "T,d,02/14/26,27.00,27.50,26.90,27.3750,-15,0"},
        // A date of the page's own, or the day of the export when it names none.
        {&StockRecord::LastUpdate, "12/14/26 4:00PM", 4, "T,d,12/14/26,27.00,27.50,26.90,27.3750,12000,0"},
        {&StockRecord::LastUpdate, "Feb 5, 2003", 4, "T,d,02/05/03,27.00,27.50,26.90,27.3750,12000,0"},
        {&StockRecord::LastUpdate, "=A1+5", 2, "\"T\",\"27.3750\",\"01/05/27\""},
        {&StockRecord::LastUpdate, "Apr 31", 6, "\"T\",\"01/05/27\",\"27.38\""},
    };
    for (const Case &c : cases) {
        FillTwoStocks();
        StockCount = 1;
        Stocks[0].*c.field = QString::fromLatin1(c.value);
        QString row = ExportText(c.style, CurrentSetRows(), kToday);
        if (c.style == 5)
            row = row.mid(row.indexOf(QLatin1String("\r\n")) + 2);
        EXPECT_EQ(row.toStdString(), std::string(c.row) + "\r\n") << c.value << " in style " << c.style;
    }
}

// Quote records as hostile pages may give them, one hostile field a record, in every style:
// golden files that the csv and xml readers and LibreOffice read back, each row with its
// style's cells, none a formula, the importers' dates valid.
TEST_F(QuoteExport, HostileQuotesAreGoldenInEveryStyle)
{
    const struct
    {
        const char *symbol = nullptr, *lastSale = nullptr, *price = nullptr, *volume = nullptr,
                   *lastUpdate = nullptr, *name = nullptr, *exchange = nullptr, *industry = nullptr;
    } quotes[] = {
        {.symbol = "=1+2"},
        {.symbol = "+1"},
        {.symbol = "-x"},
        {.symbol = "@SUM(1,2)"},
        {.symbol = "=HYPERLINK(\"x\")"},
        {.symbol = "A,B"},
        {.symbol = "Q\"T"},
        {.symbol = "\"Q"},
        {.symbol = "BRK A"},
        {.symbol = " IBM "},
        {.symbol = "TAB\tX"},
        {.symbol = "LINE\r\nX"},
        {.lastSale = "=1+2"},
        {.lastSale = "=A1+5"},
        {.lastSale = "1,234"},
        {.lastSale = "1,234.50"},
        {.lastSale = "2469/2"},
        {.lastSale = "1/0"},
        {.lastSale = "1 2"},
        {.lastSale = "12.3.4"},
        {.lastSale = " 27.50"},
        {.lastSale = "+-5"},
        {.lastSale = "@5"},
        {.lastSale = "5\"5"},
        {.lastSale = "1\r\n2"},
        {.price = "=1+2"},
        {.price = "-1 1/2"},
        {.price = "1,234"},
        {.volume = "=1+2"},
        {.volume = "1e400"},
        {.volume = "-1,500"},
        {.volume = "(500)"},
        {.lastUpdate = "12/14/26 4:00PM"},
        {.lastUpdate = "Feb 5, 2003"},
        {.lastUpdate = "Apr 31"},
        {.lastUpdate = "=A1+5"},
        {.lastUpdate = "=1+2"},
        {.lastUpdate = "Foo 12"},
        {.lastUpdate = "N/A"},
        {.lastUpdate = "4:00PM Feb"},
        {.lastUpdate = "Feb,14"},
        {.lastUpdate = "13/45/26"},
        // A quote after blanks opens a quoted field for a spreadsheet, a formula after
        // blanks is one once the blanks are trimmed.
        {.symbol = " \"V3", .name = "Acme \"Best\""},
        {.name = " \"Acme Holdings", .industry = "Widgets \"A\""},
        {.name = "  \"Quoted\" Name", .industry = "Class \"B\""},
        {.name = " \"Lone", .exchange = "\"Pink\" Sheets"},
        {.name = "  =1+1", .industry = "\t=1+1"},
        {.symbol = " +A1", .price = " =1+2"},
    };
    int row = 0;
    for (const auto &q : quotes) {
        const auto text = [](const char *value, const char *ordinary) { return QString::fromLatin1(value ? value : ordinary); };
        StockRecord &r = Stocks[row++];
        r = StockRecord();
        r.Symbol = q.symbol ? QString::fromLatin1(q.symbol) : QStringLiteral("Q%1").arg(row);
        r.Name = q.name ? QString::fromLatin1(q.name) : QStringLiteral("Quote %1, Inc.").arg(row);
        r.LastSale = text(q.lastSale, "27 3/8");
        for (QString *price : {&r.DChange, &r.TodayHigh, &r.TodayLow, &r.Bid, &r.Ask, &r.Opens, &r.PreClose,
                               &r.High52, &r.Low52})
            *price = text(q.price, "27.50");
        r.PChange = QStringLiteral("+0.92%");
        r.Volume = text(q.volume, "1,200,000");
        r.Exchange = text(q.exchange, "NYSE");
        r.Industry = text(q.industry, "");
        r.LastUpdate = text(q.lastUpdate, "Feb 14 4:01PM");
    }
    StockCount = row;
    for (const int style : {0, 1, 2, 3, 4, 5, 6, 7, ClipboardStyle, XmlStyle}) {
        SCOPED_TRACE(style);
        const QString name = style == ClipboardStyle ? QStringLiteral("clipboard") : QStringLiteral("style%1").arg(style);
        ExpectGolden(EncodeAnsi(ExportText(style, CurrentSetRows(), kToday) + QStringLiteral("\r\n")),
                     QStringLiteral("export/hostile-quotes-%1.txt").arg(name));
    }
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

    // A target that cannot be written: nothing is written, and the user is told.
    SaveDialogScript dialog;
    MsgBoxScript boxes;
    dialog.QueueAnswer(Home() + QStringLiteral("/no such folder/x.txt"));
    Reports().Export(0);
    EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/no such folder/x.txt")));
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("File not saved"));
}

// An export to a name that is another account's link in a shared folder (one everyone may
// write, with its sticky bit set) is refused as the system's rule for such links has it: the
// file the link leads to, the user's set, keeps its bytes, and the box names the cause.
TEST_F(QuoteExport, AnExportToAnotherAccountsLinkInASharedFolderIsRefused)
{
    // Root gives the link to another account; an account without privilege can make no link
    // but its own, so it puts its link into the system's shared folder and is taken for
    // another account following it.
    const bool root = ::geteuid() == 0;
    struct stat tmp {};
    if (!root && (::stat("/tmp", &tmp) != 0 || tmp.st_uid == ::geteuid() || (tmp.st_mode & 07777) != 01777))
        GTEST_SKIP() << "/tmp is not another account's shared folder (1777) here";
    FillTwoStocks();
    const QString set = Home() + QStringLiteral("/Set0.dat");
    ASSERT_TRUE(WriteAnsiFileAtomic(set, QStringLiteral("the user's set")));
    QString shared = QStringLiteral("/tmp");
    if (root) {
        shared = Home() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    }
    const QString link = shared + QStringLiteral("/quotes-") + QFileInfo(Home()).fileName() + QStringLiteral(".csv");
    ASSERT_TRUE(QFile::link(set, link));
    const auto removeLink = qScopeGuard([&] { QFile::remove(link); });
    if (root) {
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    } else {
        SetLinkFollower(65534);
    }
    const auto ownFollower = qScopeGuard([] { SetLinkFollower(-1); });

    SaveDialogScript dialog;
    MsgBoxScript boxes;
    dialog.QueueAnswer(link);
    Reports().Export(7);
    EXPECT_EQ(FileBytes(set), QByteArray("the user's set"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("File not saved"));
    EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QStringLiteral("a link in a shared folder that another account owns")))
        << boxes.Calls()[0].prompt.toStdString();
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
