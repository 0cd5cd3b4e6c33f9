// Report pages written through the whole frame (read, page text, write, open), byte for
// byte against golden pages, and the frame's paths for missing, empty and unsafe input.
#include "ReportsTestSupport.h"

#include "core/ErrorLog.h"
#include "core/SharedState.h"
#include "FakeOpener.h"
#include "OpenWatch.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"
#include "reports/ReportPage.h"
#include "reports/Reports.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>

namespace {

// One report kind: the sheet it reads, the Reports member that writes its page, and the golden
// page that output is compared with.
struct PageCase
{
    const char *kind;
    const char *source;    // fixture in Cache/DataSheet, or "" for the current prices page
    // Called as (Reports().*op)(symbol), so a single loop can drive every kind.
    void (Reports::*op)(const QString &);
    const char *golden;
};

// EC, ER, EH and EG read one shared source, and Call and Put read another.
const PageCase kPages[] = {
    {"ABS", "T_ABS.Sh", &Reports::H_ABS, "golden/abs.htm"},
    {"AIS", "T_AIS.Sh", &Reports::H_AIS, "golden/ais.htm"},
    {"EC", "T_ee.Sh", &Reports::H_EC, "golden/ec.htm"},
    {"ER", "T_ee.Sh", &Reports::H_ER, "golden/er.htm"},
    {"EH", "T_ee.Sh", &Reports::H_EH, "golden/eh.htm"},
    {"EG", "T_ee.Sh", &Reports::H_EG, "golden/eg.htm"},
    {"Call", "T_op.Sh", &Reports::H_Calls, "golden/calls.htm"},
    {"Put", "T_op.Sh", &Reports::H_Puts, "golden/puts.htm"},
    {"IT", "T_it.Sh", &Reports::H_IT, "golden/it.htm"},
    {"QR", "T_qr.Sh", &Reports::H_QR, "golden/qr.htm"},
};

class ReportPages : public ReportsTest
{
};

TEST_F(ReportPages, EachReportWritesItsGoldenPageAndOpensIt)
{
    for (const PageCase &c : kPages) {
        SCOPED_TRACE(c.kind);
        // The name holds &, <, >, quotes and a ready-made entity, so the golden pages pin down how
        // each one is escaped.
        SelectStock(QStringLiteral("T"), QStringLiteral("AT&T <Corp> & \"Sons\" &amp;"));
        UseSource(QLatin1String(c.source));
        const QString page = ReportPagePath(QLatin1String(c.kind), QStringLiteral("T"));
        ASSERT_FALSE(page.isEmpty());
        const qsizetype opened = m_shell->Opened().size();
        const YieldAfterOpenWatch watch(*m_shell);
        (Reports().*c.op)(QStringLiteral("T"));
        EXPECT_FALSE(watch.Seen()) << "the report yields after its open";
        ExpectGolden(FileBytes(page), QLatin1String(c.golden));
        // Each report opens exactly one page, and it is the one it wrote.
        ASSERT_EQ(m_shell->Opened().size(), opened + 1);
        EXPECT_EQ(m_shell->Opened().last(), page);
    }
}

TEST_F(ReportPages, CurrentPricesPageIsGoldenAndBringsItsArrows)
{
    FillTwoStocks();
    // Row 2 has a flat change and row 3 has none at all, so the golden page shows how the arrows
    // are chosen for each case and not only for up and down.
    Stocks[2].Symbol = QStringLiteral("FLAT");
    Stocks[2].PChange = QStringLiteral("0.00%");
    Stocks[3].Symbol = QStringLiteral("NONE");   // no change known
    StockCount = 4;
    const YieldAfterOpenWatch watch(*m_shell);
    Reports().H_Current();
    EXPECT_FALSE(watch.Seen()) << "the page yields after its open";
    ExpectGolden(FileBytes(CurrentPricesPagePath()), QStringLiteral("golden/current.htm"));
    EXPECT_EQ(m_shell->Opened(), QStringList{CurrentPricesPagePath()});
    EXPECT_TRUE(QFile::exists(AppFile(QStringLiteral("up.gif"))));
    EXPECT_TRUE(QFile::exists(AppFile(QStringLiteral("dn.gif"))));
    // The arrow pictures are put next to the page; up.gif is checked by its GIF header.
    EXPECT_TRUE(FileBytes(AppFile(QStringLiteral("up.gif"))).startsWith("GIF89a"));
}

// No program on the computer opens the page (the desktop's opener ends with a fault): the
// page is written all the same, and the box says where it is.
TEST_F(ReportPages, APageNoProgramOpensIsToldWithWhereItIs)
{
    // With the recorder gone, opens go through the FakeOpener instead.
    m_shell.reset();
    FakeOpener opener(3);
    MsgBoxScript boxes;
    FillTwoStocks();
    SelectStock(QStringLiteral("T"), QStringLiteral("AT&T"));
    UseSource(QStringLiteral("T_qr.Sh"));
    Reports().H_QR(QStringLiteral("T"));
    Reports().H_Current();
    const QStringList pages{ReportPagePath(QStringLiteral("QR"), QStringLiteral("T")), CurrentPricesPagePath()};
    // Waits until no opener is still running, because the box is shown only when its opener ends.
    WAIT_TRUE(NoOpenerAtWork());
    // The two openers run side by side: each page's box and run, in either order.
    ASSERT_EQ(boxes.Calls().size(), 2);
    QStringList prompts, expected, runs;
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(QFile::exists(pages[i])) << pages[i].toStdString();
        EXPECT_EQ(boxes.Calls()[i].title, QStringLiteral("Page not opened"));
        prompts << boxes.Calls()[i].prompt;
        expected << QStringLiteral("The page was written to %1, but no program on this computer opens it.\r\n"
                                   "Open that file with your web browser.")
                        .arg(QDir::toNativeSeparators(pages[i]));
        runs << QStringLiteral("1:") + pages[i];
    }
    // Sorting the prompts, the expected texts and the opener calls makes the test hold whichever
    // opener finishes first.
    prompts.sort();
    expected.sort();
    runs.sort();
    EXPECT_EQ(prompts, expected);
    QStringList calls = opener.Calls();
    calls.sort();
    EXPECT_EQ(calls, runs);
}

TEST_F(ReportPages, MissingSourceGivesTheEmptyPageOfEachLayout)
{
    SelectStock(QStringLiteral("T"), QStringLiteral("AT&T"));
    for (const PageCase &c : kPages) {
        SCOPED_TRACE(c.kind);
        (Reports().*c.op)(QStringLiteral("T"));
        const QByteArray page = FileBytes(ReportPagePath(QLatin1String(c.kind), QStringLiteral("T")));
        // With no source sheet, every layout still writes the frame, opened and closed, with no
        // cells, and opens it.
        EXPECT_TRUE(page.startsWith("<HTML>\r\n")) << page.left(40).toStdString();
        EXPECT_TRUE(page.endsWith(" </i></BODY></HTML>\r\n"));
        EXPECT_FALSE(page.contains("<td"));
    }
    EXPECT_EQ(m_shell->Opened().size(), qsizetype(std::size(kPages)));
    // The earnings layouts still give their rows, empty.
    const QByteArray eg = FileBytes(ReportPagePath(QStringLiteral("EG"), QStringLiteral("T")));
    // The earnings layout still writes its three empty rows.
    EXPECT_TRUE(eg.contains("nowrap>&nbsp;</th>\r\n<tr></tr><tr></tr><tr></tr>\r\n\r\n</TABLE>"));
}

TEST_F(ReportPages, EmptyOrUnsafeSymbolWritesAndOpensNothing)
{
    UseSource(QStringLiteral("T_ABS.Sh"));
    // An empty symbol, a parent step, a slash and a space are each refused before anything is
    // written or opened.
    for (const QString &symbol : {QString(), QStringLiteral("../T"), QStringLiteral("T/x"), QStringLiteral("T ABS")}) {
        SCOPED_TRACE(symbol.toStdString());
        CurrentSymbol = symbol;
        Reports().H_ABS(symbol);
        Reports().H_Calls(symbol);
    }
    EXPECT_TRUE(m_shell->Opened().isEmpty());
    // Both the kind's folder and the top Reports folder must stay free of files.
    EXPECT_TRUE(QDir(Home() + QStringLiteral("/Cache/Reports/Annual Balance Sheet")).isEmpty());
    EXPECT_TRUE(QDir(Home() + QStringLiteral("/Cache/Reports")).entryList(QDir::Files).isEmpty());
}

// A page that cannot be written is said (which page, why), logged and not opened.
TEST_F(ReportPages, UnwritablePageIsSaidLoggedAndNotOpened)
{
    SelectStock(QStringLiteral("T"), QStringLiteral("AT&T"));
    UseSource(QStringLiteral("T_ABS.Sh"));
    // With the kind's folder gone, writing fails with PathNotFound.
    ASSERT_TRUE(QDir(Home() + QStringLiteral("/Cache/Reports/Annual Balance Sheet")).removeRecursively());
    const QString why = FileWriteErrorText(FileWriteError::PathNotFound);
    {
        MsgBoxScript boxes;
        Reports().H_ABS(QStringLiteral("T"));
        ASSERT_EQ(boxes.Calls().size(), 1);
        EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("File not saved"));
        EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(
            QStringLiteral("The file %1 could not be saved: %2.")
                .arg(QDir::toNativeSeparators(ReportPagePath(QStringLiteral("ABS"), QStringLiteral("T"))), why)));
    }
    EXPECT_TRUE(m_shell->Opened().isEmpty());
    // The log names the page that failed, by its folder and file.
    EXPECT_TRUE(ReadAnsiFile(ErrorLogPath()).contains(QStringLiteral("Annual Balance Sheet/T.htm")));

    // The current prices page alike.
    ASSERT_TRUE(QDir(Home() + QStringLiteral("/Cache/Reports")).removeRecursively());
    MsgBoxScript boxes;
    Reports().H_Current();
    ASSERT_EQ(boxes.Calls().size(), 1);
    EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(
        QStringLiteral("The file %1 could not be saved: %2.").arg(QDir::toNativeSeparators(CurrentPricesPagePath()), why)));
    EXPECT_TRUE(m_shell->Opened().isEmpty());
}

TEST_F(ReportPages, SecondReportReplacesTheFirst)
{
    SelectStock(QStringLiteral("T"), QStringLiteral("First Name"));
    UseSource(QStringLiteral("T_ABS.Sh"));
    Reports().H_ABS(QStringLiteral("T"));
    Stocks[0].Name = QStringLiteral("Second Name");
    Reports().H_ABS(QStringLiteral("T"));
    const QByteArray page = FileBytes(ReportPagePath(QStringLiteral("ABS"), QStringLiteral("T")));
    EXPECT_FALSE(page.contains("First Name"));
    // The second write replaces the file rather than adding to it: the old name is gone and there
    // is a single <HTML>.
    EXPECT_EQ(page.count("<HTML>"), 1);
}

TEST_F(ReportPages, LongOptionChainAsksFirstAndCancelWritesNothing)
{
    SelectStock(QStringLiteral("T"), QStringLiteral("AT&T"));
    // "Puts ... Int" then a tail of exactly the limit, and one character more.
    const QString head = QStringLiteral("Calls Puts Open Int");
    for (const qsizetype tail : {qsizetype(30000), qsizetype(30001)}) {
        QString body = QStringLiteral("\r\nA (X),1,2,3,4,5,6,7\r\n");
        // The padding is tail minus 27 x's, which makes the body tail minus 2 characters long.
        // Adding the "nt" after the "I" of "Int" makes the measured tail exactly 30000 in the
        // first round and 30001 in the second.
        body += QString(tail - 2 - body.size() - 2, QLatin1Char('x')) + QStringLiteral("\r\n");
        const QString text = head + body;
        ASSERT_EQ(text.size() - (text.indexOf(QLatin1String("Int")) + 1), tail);
        ASSERT_TRUE(WriteAnsiFileAtomic(Home() + QStringLiteral("/Cache/DataSheet/T_op.Sh"), text));

        for (const int answer : {vbCancel, vbOK}) {
            SCOPED_TRACE(tail);
            QFile::remove(ReportPagePath(QStringLiteral("Put"), QStringLiteral("T")));
            MsgBoxScript boxes;
            boxes.QueueAnswer(answer);
            // A fresh recorder each round makes Opened count only this run.
            m_shell.reset();
            m_shell = std::make_unique<ShellRecorder>();
            Reports().H_Puts(QStringLiteral("T"));
            // The question comes only past 30000 characters. Cancel then writes and opens nothing,
            // and OK goes on as if nothing had been asked.
            const bool asked = tail > 30000;
            ASSERT_EQ(boxes.Calls().size(), asked ? 1 : 0);
            if (asked) {
                EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("To many records"));
                EXPECT_EQ(boxes.Calls()[0].buttons, vbInformation | vbOKCancel);
                EXPECT_EQ(boxes.Calls()[0].prompt,
                          QStringLiteral("There is to many records, and it might take time.\r\n(Up to 5 minuets)\r\n"
                                         "Click Cancel to cancel this operation, or OK to continue"));
            }
            const bool written = !asked || answer == vbOK;
            EXPECT_EQ(QFile::exists(ReportPagePath(QStringLiteral("Put"), QStringLiteral("T"))), written);
            EXPECT_EQ(m_shell->Opened().size(), written ? 1 : 0);
        }
    }
}

} // namespace
