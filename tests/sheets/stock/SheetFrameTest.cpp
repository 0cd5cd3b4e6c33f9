// The build frame: messages of a missing page, the exit steps after a failure, zoomed
// builds, one build at a time (later requests wait), layouts past the grid and long pages.
#include "SheetTestHost.h"
#include "WaitFor.h"

#include "gridview/ZoomCommand.h"
#include "gridview/frmZoom.h"
#include "sheets/stock/GridMessage.h"
#include "sheets/stock/SheetFrame.h"
#include "sheets/stock/SheetRegistry.h"
#include "sheets/stock/StockSheets.h"

#include <QApplication>
#include <QTimer>

namespace {

QList<frmZoom*> ZoomWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<frmZoom*> found;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* z = qobject_cast<frmZoom*>(w))
            found << z;
    return found;
}

class FrameTest : public SheetTest
{
protected:
    void TearDown() override
    {
        for (frmZoom* z : ZoomWindows())
            delete z;
        SheetTest::TearDown();
    }
};

const QString OneRowTable = QStringLiteral(
    "<html>Annual Balance Sheet<table><tr><td>Period</td><td>A</td><td>B</td><td>C</td><td>D</td><td>E</td></tr>"
    "<tr><td>Cash</td><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td></tr></table></html>");

} // namespace

TEST_F(FrameTest, MissingPageShowsMessageAndRestoresPointerAndDrawing)
{
    for (const StockSheetEntry& e : StockSheetTable()) {
        host.pointerLog.clear();
        G().setRedraw(false);
        e.Build();
        EXPECT_EQ(CurrentView, e.Kind);
        EXPECT_FALSE(Message().isNull()) << e.Builder.toStdString() << " shows a message";
        EXPECT_TRUE(G().Redraw()) << e.Builder.toStdString();
        EXPECT_EQ(host.pointer, 0) << e.Builder.toStdString();
        EXPECT_FALSE(Sheet::Building());
    }
}

TEST_F(FrameTest, StockNotInSetEndsMessageAfterFor)
{
    CurrentSymbol = QStringLiteral("ZZZ");
    FG_ABS();
    EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have additional information for "));
}

TEST_F(FrameTest, FailedZoomedBuildLeavesNoWindowAndClearsZoomMode)
{
    ZoomMode = -1;
    G().setTextMatrix(0, 0, QStringLiteral("before"));
    FG_ABS();
    EXPECT_EQ(Message(), NoInfo);
    EXPECT_EQ(ZoomMode, 0);
    EXPECT_TRUE(ZoomWindows().isEmpty());
    EXPECT_EQ(TargetGrid, nullptr);
    // The next build from the tree draws into the main grid again.
    Page("_ABS.Sh", OneRowTable);
    FG_ABS();
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Test Corp"));
    EXPECT_TRUE(ZoomWindows().isEmpty());
}

TEST_F(FrameTest, ZoomedBuildDrawsIntoANewShownWindow)
{
    Page("_ABS.Sh", OneRowTable);
    G().setTextMatrix(0, 0, QStringLiteral("main"));
    for (int k = 1; k <= 2; ++k) {
        ZoomMode = -1;
        FG_ABS();
        EXPECT_EQ(ZoomMode, 0);
        ASSERT_EQ(ZoomWindows().size(), k);
    }
    EXPECT_EQ(Cell(0, 0), QStringLiteral("main"));
    frmZoom* z = ZoomWindows().first();
    EXPECT_TRUE(z->isVisible());
    EXPECT_EQ(z->Kind(), QStringLiteral("ABS"));
    EXPECT_EQ(z->FG()->TextMatrix(0, 0), QStringLiteral("Test Corp"));
    EXPECT_EQ(z->FG()->TextMatrix(2, 1), QStringLiteral("1"));
    z->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ZoomWindows().size(), 1);
}

TEST_F(FrameTest, BuildAskedForWhileYieldingRunsWhenTheFirstEnds)
{
    Page("_ABS.Sh", OneRowTable);
    QString viewInside;
    bool busyInside = false;
    QTimer::singleShot(0, [&] {
        busyInside = Sheet::Building();
        FG_AIS();
        viewInside = CurrentView;
    });
    FG_ABS();
    EXPECT_TRUE(busyInside);
    // The first build is not disturbed; the second one follows it.
    EXPECT_EQ(viewInside, QStringLiteral("ABS"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("Cash"));
    WAIT_EQ(CurrentView, QStringLiteral("AIS"));
    EXPECT_FALSE(Sheet::Building());
}

TEST_F(FrameTest, ZoomAskedForWhileYieldingOpensItsWindowAfterwardsAndTheLatestWins)
{
    Page("_ABS.Sh", OneRowTable);
    QTimer::singleShot(0, [&] {
        FG_AIS();       // replaced by the Zoom asked for after it
        ZoomMode = -1;  // as the Zoom command asks
        FG_ABS();
        ZoomMode = 0;
    });
    FG_ABS();
    EXPECT_TRUE(ZoomWindows().isEmpty());
    WAIT_EQ(ZoomWindows().size(), 1);
    frmZoom* z = ZoomWindows().first();
    EXPECT_TRUE(z->isVisible());
    EXPECT_EQ(z->Kind(), QStringLiteral("ABS"));
    EXPECT_EQ(z->FG()->TextMatrix(2, 0), QStringLiteral("Cash"));
    EXPECT_EQ(ZoomMode, 0);
    // The main grid keeps its balance sheet: the income statement never ran.
    EXPECT_EQ(CurrentView, QStringLiteral("ABS"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("Cash"));
}

namespace {

QString Cells(int count, const QString& text = QStringLiteral("c"))
{
    QString row;
    for (int k = 1; k <= count; ++k)
        row += QStringLiteral("<td>") + text + QString::number(k) + QStringLiteral("</td>");
    return row;
}

QString TableRow(int count, const QString& text = QStringLiteral("c"))
{
    return QStringLiteral("<tr>") + Cells(count, text) + QStringLiteral("</tr>");
}

// A page whose rows do not fit the sheet, and what the main grid shows after the build:
// the builder's message for a failure other than a missing page ("" the blank cell), or
// nullopt when that message is "nothing" and the rows written stay.
struct TooWide
{
    const char* kind;
    const char* suffix;
    QString page;
    std::optional<QString> shown;
    QString written; // a text the kept rows hold
};

QList<TooWide> TooWidePages()
{
    const QString badIncome =
        QStringLiteral("The Test Corp\" annual income statement data is bad, connect to the Internet, and update again .");
    QString insiderTables;
    for (int k = 0; k < 3; ++k)
        insiderTables += QStringLiteral("<table><tr><td>x</td></tr></table>");
    return {
        // A section title alone in its row leaves the grid row open; the next row's sixth
        // cell would land past column 5.
        {"ABS", "_ABS.Sh",
         QStringLiteral("Annual Balance Sheet<table>") + TableRow(6, QStringLiteral("P")) + QStringLiteral("<tr><td>Assets</td></tr>")
             + TableRow(6) + QStringLiteral("</table>"),
         std::nullopt, QStringLiteral("Assets")},
        // A row of seven cells pushes the next row one column to the right.
        {"AIS", "_AIS.Sh",
         QStringLiteral("Annual Income Statement<table>") + TableRow(6, QStringLiteral("P")) + TableRow(7) + TableRow(6)
             + QStringLiteral("</table>"),
         badIncome, QString()},
        // Room for 21 figures and six headings.
        {"EG", "_ee.Sh",
         QStringLiteral("Earnings Growth<table><tr><th>h</th></tr><tr>") + Cells(22) + QStringLiteral("</tr></table>"),
         QString(), QString()},
        {"EG", "_ee.Sh",
         QStringLiteral("Earnings Growth<table><tr>") + QStringLiteral("<th>h</th>").repeated(7)
             + QStringLiteral("</tr><tr><td>1</td></tr></table>"),
         QString(), QString()},
        {"EH", "_ee.Sh",
         QStringLiteral("Earnings History<table><tr>") + QStringLiteral("<th>h</th>").repeated(6)
             + QStringLiteral("</tr><tr><td>1</td></tr></table>"),
         QString(), QString()},
        // Nine cells after the link split, in a grid of eight columns.
        {"IT", "_it.Sh",
         QStringLiteral("Insider Trades") + insiderTables + QStringLiteral("<table>") + TableRow(7, QStringLiteral("a"))
             + TableRow(9) + QStringLiteral("</table></html>"),
         QString(), QString()},
        // Eight non-empty cells, in a grid of seven columns.
        {"QR", "_qr.Sh",
         QStringLiteral("Sort By</table><table><tr><td>head</td></tr>") + TableRow(8) + QStringLiteral("</table></html>"),
         QString(), QString()},
    };
}

} // namespace

TEST_F(FrameTest, RowsPastTheGridShowTheBuildersOtherFailureMessage)
{
    for (const TooWide& c : TooWidePages()) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.page.toStdString());
        Page(c.suffix, c.page);
        ShowGridMessage(QStringLiteral("before"));
        host.pointerLog.clear();
        FindStockSheet(QLatin1String(c.kind))->Build();
        EXPECT_EQ(Shown(), c.shown);
        if (!c.shown) {
            bool found = false;
            for (int r = 0; r < G().Rows() && !found; ++r)
                for (int col = 0; col < G().Cols() && !found; ++col)
                    found = Cell(r, col) == c.written;
            EXPECT_TRUE(found);
        }
        EXPECT_EQ(CurrentView, QLatin1String(c.kind));
        EXPECT_TRUE(G().updatesEnabled());
        EXPECT_TRUE(G().Redraw());
        EXPECT_EQ(host.pointer, 0);
        EXPECT_FALSE(Sheet::Building());
    }
}

TEST_F(FrameTest, ZoomOnAPageWithRowsPastTheGridShowsTheMessageInTheMainGridAndNoWindow)
{
    ClearZoomBuilders();
    for (const StockSheetEntry& e : StockSheetTable())
        RegisterZoomBuilder(e.Builder, [build = e.Build](const QString&) { build(); });
    for (const TooWide& c : TooWidePages()) {
        if (!FindZoomRow(QLatin1String(c.kind)))
            continue; // the earnings sheets never zoom
        SCOPED_TRACE(c.kind);
        Page(c.suffix, c.page);
        // The main grid shows the sheet of a sound page when the user asks for the Zoom.
        Page("_ABS.Sh", OneRowTable);
        FG_ABS();
        Page(c.suffix, c.page);
        CurrentView = QLatin1String(c.kind);
        Zoom_FG();
        EXPECT_TRUE(ZoomWindows().isEmpty());
        EXPECT_EQ(ZoomMode, 0);
        EXPECT_EQ(Shown(), c.shown);
        if (!c.shown) { // nothing to show: the main grid keeps its sheet
            EXPECT_EQ(Cell(2, 0), QStringLiteral("Cash"));
        }
        EXPECT_TRUE(G().Redraw());
    }
    ClearZoomBuilders();
}

TEST_F(FrameTest, PagesLongerThan32767CharactersAreCutLikeShortOnes)
{
    const QString filler(40000, QChar('x'));
    Page("_ABS.Sh", filler + OneRowTable);
    FG_ABS();
    EXPECT_TRUE(Message().isNull());
    EXPECT_EQ(Cell(2, 0), QStringLiteral("Cash"));

    Page("_P.Sh", filler + QStringLiteral("<hr>Long page text<hr>"));
    FG_Profile();
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Long page text"));
}

TEST_F(FrameTest, UnsafeSymbolReadsAsMissingPage)
{
    Page("_ABS.Sh", OneRowTable);
    Stocks[1].Symbol = QStringLiteral("../TST");
    Stocks[1].Name = QStringLiteral("Odd");
    StockCount = 2;
    CurrentSymbol = QStringLiteral("../TST");
    FG_ABS();
    EXPECT_EQ(Message(), QStringLiteral("Brixantello do not have additional information for Odd"));
}

TEST_F(FrameTest, GridMessageIsOneCellSpanningTheGrid)
{
    for (const QString& text : {QString(), QStringLiteral("Nothing here")}) {
        G().setRows(5);
        G().setCols(4);
        G().setGridLines(1);
        ShowGridMessage(text);
        EXPECT_EQ(G().Rows(), 1);
        EXPECT_EQ(G().Cols(), 4);
        EXPECT_EQ(Cell(0, 0), text);
        EXPECT_EQ(G().RowHeight(0), 720);
        EXPECT_EQ(G().ColWidth(0), G().Width());
        EXPECT_EQ(Look(0, 0).alignment, 4);
        EXPECT_EQ(G().GridLines(), 0);
        EXPECT_TRUE(G().Redraw());
    }
}

TEST(SheetRegistryTest, EveryBuilderIsFoundByKindAndName)
{
    const QStringList kinds = {"ABS", "AIS", "EG", "EH", "ER", "EC", "IT", "QR", "Call", "Put", "Options",
                               "Split", "NMR", "UPH", "DNH", "BRP", "Profile"};
    ASSERT_EQ(StockSheetTable().size(), kinds.size());
    for (const QString& kind : kinds) {
        const StockSheetEntry* e = FindStockSheet(kind);
        ASSERT_NE(e, nullptr) << kind.toStdString();
        EXPECT_EQ(FindStockSheet(e->Builder), e);
    }
    EXPECT_EQ(FindStockSheet(QStringLiteral("abs")), nullptr);
    EXPECT_FALSE(BuildStockSheet(QStringLiteral("FG_Nothing")));
}
