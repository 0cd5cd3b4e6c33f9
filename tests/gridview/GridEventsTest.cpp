// The grids' shared behaviour and the main grid's edit menu: header drag, sort direction,
// menus per sheet kind, and the stock and transaction commands read back from the files.
#include "GridViewTestSupport.h"

#include "core/ColumnLayout.h"
#include "gridview/GridActions.h"
#include "gridview/MainGridEvents.h"
#include "platform/files/AnsiText.h"
#include "platform/MsgBox.h"
#include "stocks/Stock.h"
#include "stocks/ui/frmPurchace.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTimer>

namespace {
// Collects the texts of the edit menu's visible, non-separator actions in menu order, so each case
// can be compared with what the user would see.
QStringList VisibleCaptions(const MainGridEvents& e)
{
    QStringList v;
    for (QAction* a : e.mnuEdit)
        if (a->isVisible() && !a->isSeparator())
            v << a->text();
    return v;
}
} // namespace

// Together the cases put the threshold at 50 of combined travel, with button 1 only. 49 across
// does not start, 50 does, and 30 across plus 20 down starts in either direction, so both axes add
// up.
TEST_F(GridViewTest, HeaderDragStartsAtFiftyTwipsOfTravel)
{
    FlexGrid g;
    FillGrid(g, {"", "A", "B", "C"}, {{"x", "1", "2", "3"}});
    g.resize(600, 200);
    g.show();
    struct Case
    {
        int dx, dy, button;
        bool starts;
    };
    for (const Case& c : {Case{49, 0, 1, false}, Case{50, 0, 1, true}, Case{30, 20, 1, true},
                          Case{-30, -20, 1, true}, Case{60, 0, 3, false}, Case{60, 0, 2, false}}) {
        // A new drag for each case, so no state is left from the previous one.
        HeaderDrag d;
        PointAt(g, 0, 2);
        ASSERT_TRUE(d.Press(&g, 1000, 100));
        EXPECT_EQ(d.Move(&g, c.button, 1000 + c.dx, 100 + c.dy), c.starts) << c.dx << "," << c.dy;
        // Col holds the pressed column, 2, once the drag starts and stays -1 otherwise.
        EXPECT_EQ(d.Col, c.starts ? 2 : -1);
    }
    // Not over the header row, or on the fixed column 0: nothing arms or starts.
    HeaderDrag d;
    // Column 0 is fixed, so a press on it does not arm the drag.
    PointAt(g, 0, 0);
    EXPECT_FALSE(d.Press(&g, 0, 0));
    PointAt(g, 0, 2);
    ASSERT_TRUE(d.Press(&g, 0, 0));
    // The pointer is now off the header row, so the armed drag does not start.
    PointAt(g, 2, 2);
    EXPECT_FALSE(d.Move(&g, 1, 100, 0));
    // After Release, a move back over the header does not start a drag either, because nothing is
    // armed.
    d.Release();
    PointAt(g, 0, 2);
    EXPECT_FALSE(d.Move(&g, 1, 100, 0));

    // The drop moves the column on the header row only.
    d.Col = 3;
    // Col is set by hand to column 3. A drop on row 2 is refused, while a drop on header column 1
    // moves C in front of A and B.
    PointAt(g, 2, 1);
    EXPECT_FALSE(d.Drop(&g));
    PointAt(g, 0, 1);
    EXPECT_TRUE(d.Drop(&g));
    EXPECT_EQ(Headers(g), QStringList({"", "C", "A", "B"}));
}

TEST_F(GridViewTest, DoubleClickSortDirectionIsSharedByEveryGrid)
{
    // Both grids share one direction: the first sort ascends, the next one (on the other grid)
    // descends, and the third ascends again. Values sort as numbers, 1, 2, 10, not as text.
    FlexGrid main, zoom;
    for (FlexGrid* g : {&main, &zoom})
        FillGrid(*g, {"", "N"}, {{"", "2"}, {"", "10"}, {"", "1"}});
    auto column = [](FlexGrid& g) {
        QStringList v;
        for (int r = 2; r < g.Rows(); ++r)
            v << g.TextMatrix(r, 1);
        return v;
    };
    // Row 2 is the first data row; the selection covers rows 2 to 4 in column 1.
    for (FlexGrid* g : {&main, &zoom}) {
        g->setRow(2);
        g->setCol(1);
        g->setRowSel(4);
    }
    SortByDoubleClick(&main);
    EXPECT_EQ(column(main), QStringList({"1", "2", "10"}));
    SortByDoubleClick(&zoom);
    EXPECT_EQ(column(zoom), QStringList({"10", "2", "1"}));
    SortByDoubleClick(&main);
    EXPECT_EQ(column(main), QStringList({"1", "2", "10"}));

    // Only the listed kinds sort; a "Port" double click edits instead, an "ABS" one does nothing.
    for (const char* kind : {"Current", "SUP", "QR", "IT", "BR", "Upgrade", "Downgrade", "Coverage", "Call", "Put"})
        EXPECT_TRUE(IsSortableKind(QLatin1String(kind))) << kind;
    // The match is exact: "current" in lower case is not sortable.
    for (const char* kind : {"ABS", "Port", "PortLog", "current", ""})
        EXPECT_FALSE(IsSortableKind(QLatin1String(kind))) << kind;
}

TEST_F(GridViewTest, SelectAllAndCopyTakeTheWholeGrid)
{
    FlexGrid g;
    FillGrid(g, {"H0", "H1"}, {{"a", "b"}});
    // Ctrl+A selects from row 0 to the last row, 2, and to the last column, 1, so empty row 1 is
    // included too.
    EXPECT_TRUE(GridEditKey(&g, 'A', 2));
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.RowSel(), 2);
    EXPECT_EQ(g.ColSel(), 1);
    EXPECT_TRUE(GridEditKey(&g, 'C', 2 | 1)); // Ctrl+Shift+C copies too
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("H0\tH1\n\t\na\tb"));
    // A plain C with no Ctrl is not handled and returns false.
    EXPECT_FALSE(GridEditKey(&g, 'C', 0));
}

TEST_F(GridViewTest, CtrlCOnTheMainGridPutsOneLinePerRowOnTheClipboard)
{
    FlexGrid g;
    QWidget window;
    MainGridEvents events(&g, nullptr, &window);
    FillGrid(g, {"Symbol", "Last"}, {{"IBM", "12.50"}, {"MSFT", "30"}});
    g.setTextMatrix(3, 1, QStringLiteral("line\r\nbreak")); // pasted, it would split the row
    g.resize(400, 200);
    g.show();
    g.setFocus();
    QApplication::clipboard()->clear();
    g.setRow(2);
    g.setCol(0);
    g.setRowSel(3);
    g.setColSel(1);
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    // The \r and \n each become a space, so "line\r\nbreak" is copied as "line  break" and the row
    // stays one line.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("IBM\t12.50\nMSFT\tline  break"));
    // After Ctrl+A the copy also takes the header row and the empty row 1.
    QTest::keyClick(&g, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Symbol\tLast\n\t\nIBM\t12.50\nMSFT\tline  break"));
}

// Each copied cell as a spreadsheet must paste it: in its own cell, and never a formula. A
// cell whose whole text is a signed number stays a number.
TEST_F(GridViewTest, CopyGuardsEveryCellForASpreadsheet)
{
    // A formula lead (=, @, - or +), even after spaces, gets an apostrophe in front, and a tab
    // becomes a space before that check. A leading quote makes the whole cell quoted, with each
    // inner quote doubled, while a quote inside the text is left as it is. A signed number,
    // including %, thousands and fractions, stays as it is, but "-2.50x" is guarded.
    const struct
    {
        const char* cell;
        const char* copied;
    } cases[] = {
        {"=1+2", "'=1+2"},
        {"@SUM(1,2)", "'@SUM(1,2)"},
        {"-x", "'-x"},
        {"+A1", "'+A1"},
        {"  =2*3", "'  =2*3"},
        {"\t=2*3", "' =2*3"},
        {"=HYPERLINK(\"http://127.0.0.1/\",\"open\")", "'=HYPERLINK(\"http://127.0.0.1/\",\"open\")"},
        {"\"Quoted\" Name", "\"\"\"Quoted\"\" Name\""},
        {"  \"Lone", "\"  \"\"Lone\""},
        {"Acme \"Best\"", "Acme \"Best\""},
        {"Tab\there", "Tab here"},
        {"-2.50", "-2.50"},
        {" -2.50", " -2.50"},
        {"+0.92%", "+0.92%"},
        {"-1,200", "-1,200"},
        {"-1 1/2", "-1 1/2"},
        {"-2.50x", "'-2.50x"},
        {"Plain, Inc.", "Plain, Inc."},
    };
    FlexGrid g;
    FillGrid(g, {"A", "B", "C"});
    for (const auto& c : cases) {
        // Each case appends one row with its text in column 1, so case i lands on row i + 2.
        g.AddItem(QString());
        g.setTextMatrix(g.Rows() - 1, 1, QString::fromLatin1(c.cell));
    }
    SelectAllCells(&g);
    const QStringList lines = ClipboardText(&g).split(QLatin1Char('\n'));
    // One line per row with no trailing newline. Each case line is tab, copied text, tab, because
    // columns 0 and 2 are empty.
    ASSERT_EQ(lines.size(), g.Rows());
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(lines[2 + i].toStdString(), "\t" + std::string(cases[i].copied) + "\t") << cases[i].cell;
}

// A cell copied alone is pasted as typed, quotes and all: quoted, it would keep the quotes.
// Copied with another, the paste is read as tab text and the quotes keep it whole.
TEST_F(GridViewTest, ACellCopiedAlonePastesAsItReads)
{
    FlexGrid g;
    FillGrid(g, {"Name", "Last"}, {{"\"Quoted\" Name", "=1+2"}});
    g.setRow(2);
    g.setCol(0);
    // Alone, the quoted name is not wrapped in quotes, but the formula in the next check still
    // gets its apostrophe.
    EXPECT_EQ(ClipboardText(&g), QStringLiteral("\"Quoted\" Name"));
    g.setCol(1);
    EXPECT_EQ(ClipboardText(&g), QStringLiteral("'=1+2"));
    g.setCol(0);
    g.setColSel(1);
    // With two cells selected, the name is wrapped and its quotes are doubled.
    EXPECT_EQ(ClipboardText(&g), QStringLiteral("\"\"\"Quoted\"\" Name\"\t'=1+2"));
}

TEST_F(GridViewTest, EditMenuItemsFollowTheSheetKind)
{
    FlexGrid g;
    QWidget window;
    MainGridEvents events(&g, nullptr, &window);
    // Eleven empty headers. Row 2 is an IBM row with "4" in column 10, and row 3 is a total row.
    FillGrid(g, QStringList(11), {{"IBM", "", "", "", "", "", "", "", "", "", "4"}, {"Total"}});

    struct Case
    {
        const char* kind;
        int row;
        bool menu;
        QStringList visible;
        bool sellEnabled;
    };
    const QStringList base = {"Copy", "Select All", "Old Style Background"};
    // Port row 3 is the total row, so Sell Share shows but is disabled. The second Current case
    // checks that the items PortLog hid come back, and for ABS no menu is prepared.
    const QList<Case> cases = {
        {"Current", 2, true, base + QStringList{"Delete Share"}, true},
        {"Port", 2, true, base + QStringList{"Sell Share"}, true},
        {"Port", 3, true, base + QStringList{"Sell Share"}, false},
        {"PortLog", 2, true, {"Copy", "Select All", "Edit Transection", "Delete Transection"}, true},
        {"Current", 2, true, base + QStringList{"Delete Share"}, true},
        {"ABS", 2, false, {}, true},
    };
    for (const Case& c : cases) {
        g.setRow(c.row);
        ASSERT_EQ(events.PrepareMenu(QLatin1String(c.kind)), c.menu) << c.kind;
        if (!c.menu)
            continue;
        EXPECT_EQ(VisibleCaptions(events), c.visible) << c.kind;
        if (QLatin1String(c.kind) == QLatin1String("Port")) {
            // Item 6 is the Sell Share action.
            EXPECT_EQ(events.mnuEdit[6]->isEnabled(), c.sellEnabled) << c.row;
        }
    }
}

TEST_F(GridViewTest, DeleteShareRemovesTheStockOfTheRowAfterASort)
{
    // The stocks are saved in the order CCC, AAA, BBB, so after the sort grid row 2 shows AAA,
    // while set row 0 is CCC.
    Stocks = {};
    const QStringList symbols = {"CCC", "AAA", "BBB"};
    for (int i = 0; i < 3; ++i) {
        Stocks[size_t(i)].Symbol = symbols[i];
        Stocks[size_t(i)].Name = symbols[i] + QStringLiteral(" Corp");
    }
    StockCount = 3;
    SaveStocks();

    FlexGrid g;
    QWidget window;
    MainGridEvents events(&g, nullptr, &window);
    FillGrid(g, {"", "Companey"});
    for (int i = 0; i < 3; ++i) {
        g.AddItem(QStringLiteral("\t") + symbols[i] + QStringLiteral(" Corp"));
        // RowData carries each row's symbol through the sort.
        g.setRowData(i + 2, symbols[i]);
    }
    g.setRow(2);
    g.setCol(1);
    g.setSort(1); // AAA, BBB, CCC: row 2 no longer shows set row 0
    CurrentView = QStringLiteral("Current");

    {
        MsgBoxScript box;
        // A No answer leaves the saved file with all three stocks.
        box.QueueAnswer(vbNo);
        g.setRow(2);
        // Item 7 asks about the stock of the current grid row, AAA, not about set row 0.
        events.mnuEdit_Click(7);
        ASSERT_EQ(box.Calls().size(), 1);
        EXPECT_EQ(box.Calls()[0].prompt, QStringLiteral("Are you sure you want to remove  (AAA Corp)?"));
        EXPECT_EQ(box.Calls()[0].title, QStringLiteral("Delete share?"));
        EXPECT_EQ(box.Calls()[0].buttons, 36);
    }
    ReadStocks();
    EXPECT_EQ(StockCount, 3);

    {
        MsgBoxScript box;
        box.QueueAnswer(vbYes);
        g.setRow(2);
        events.mnuEdit_Click(7);
    }
    Stocks = {};
    ReadStocks();
    QStringList left;
    for (int i = 0; i < StockCount; ++i)
        left << Stocks[size_t(i)].Symbol;
    // Only AAA is gone; CCC and BBB keep their order.
    EXPECT_EQ(left, QStringList({"CCC", "BBB"}));
}

// Three saved purchases with IDs 1, 2 and 3 in Portfolio rows 0, 1 and 2.
TEST_F(GridViewTest, TransactionCommandsFindTheirRowByItsIndex)
{
    Portfolio = {};
    auto put = [](int row, const char* symbol, const char* action, int id) {
        TransactionRecord& t = Portfolio[size_t(row)];
        t.Symbol = QLatin1String(symbol);
        t.Action = QLatin1String(action);
        t.ID = qint16(id);
        t.Shares = 10;
        t.Price = 5;
    };
    put(0, "IBM", "Buy", 1);
    put(1, "IBM", "Buy", 2);
    put(2, "MSFT", "Buy", 3);
    SavePortfolio();
    ReadPortfolio();

    FlexGrid g;
    QWidget window;
    MainGridEvents events(&g, nullptr, &window);

    // Detail sheet: a double click edits the purchase whose ID stands in column 10, never the
    // row that "$ Gain" in column 8 would name.
    FillGrid(g, QStringList(11), {{"IBM", "", "", "", "", "", "", "", "0", "", "2"}});
    CurrentView = QStringLiteral("Port");
    g.setRow(2);
    TradeEditIndex = -1;
    // Closes the dialog the double click opens as soon as events run, so FG_DblClick returns.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    events.FG_DblClick();
    // ID 2 in column 10 leads to Portfolio row 1, while column 8's "0" would have named row 0.
    EXPECT_EQ(TradeEditIndex, 1);
    EXPECT_EQ(TradeMode, QStringLiteral("Edit"));

    // Log sheet: "Delete Transection" removes Portfolio row 2 after a Yes.
    g.Clear();
    // A log row whose last two columns hold 3 and 2, then a total row.
    FillGrid(g, QStringList(9), {{"MSFT", "Buy", "", "", "", "", "", "3", "2"}, {"Total"}});
    CurrentView = QStringLiteral("PortLog");
    {
        MsgBoxScript box;
        box.QueueAnswer(vbNo);
        g.setRow(3);
        events.mnuEdit_Click(9); // a total row: nothing asked
        EXPECT_TRUE(box.Calls().isEmpty());
        g.setRow(2);
        events.mnuEdit_Click(9);
        ASSERT_EQ(box.Calls().size(), 1);
        EXPECT_EQ(box.Calls()[0].prompt, QStringLiteral("Are you sure you want to remove this transaction (MSFT-Buy)?"));
        EXPECT_EQ(box.Calls()[0].title, QStringLiteral("Delete Transaction?"));
    }
    ReadPortfolio();
    // No keeps the MSFT row.
    EXPECT_EQ(Portfolio[2].Symbol, QStringLiteral("MSFT"));
    {
        MsgBoxScript box;
        box.QueueAnswer(vbYes);
        g.setRow(2);
        events.mnuEdit_Click(9);
    }
    Portfolio = {};
    ReadPortfolio();
    EXPECT_TRUE(Portfolio[2].Symbol.isEmpty());
    // Row 2 is emptied and row 1 keeps ID 2, so the other rows are left in place.
    EXPECT_EQ(Portfolio[1].ID, 2);
}

TEST_F(GridViewTest, MainGridDropSavesOnlyTheQuoteSheetsOrderAndShowsTheLinkPointer)
{
    FlexGrid g;
    QWidget window;
    MainGridEvents events(&g, nullptr, &window);
    FillGrid(g, {"", "Companey", "Last Sale", "Change", "Volume"}, {{"", "a", "b", "c", "d"}});
    g.resize(600, 200);
    g.show();
    ColumnLayout = ColumnLayoutTable{};
    SaveLayOut();
    // The bytes of an empty layout file, kept to show that an ABS drop writes nothing.
    const QByteArray empty = *ReadFileBytes(LayOutPath());

    auto drag = [&](int from, int to) {
        PointAt(g, 0, from);
        // Down at 1000 and a move to 1050 is 50 of travel, enough to start the drag on the column
        // under the pointer.
        events.FG_MouseDown(1, 0, 1000, 100);
        events.FG_MouseMove(1, 0, 1050, 100); // the column under the pointer now is dragged
        PointAt(g, 0, to);
        events.FG_DragDrop();
        // Ends the drag before the next one begins.
        g.Drag(0);
    };
    CurrentView = QStringLiteral("ABS");
    drag(4, 1);
    EXPECT_EQ(Headers(g), QStringList({"", "Volume", "Companey", "Last Sale", "Change"}));
    EXPECT_EQ(*ReadFileBytes(LayOutPath()), empty);

    CurrentView = QStringLiteral("Current");
    // From "", Volume, Companey, Last Sale, Change, moving column 1 to column 4 gives "",
    // Companey, Last Sale, Change, Volume, which is then saved and read back.
    drag(1, 4);
    EXPECT_EQ(ColumnLayout[1].Header, QStringLiteral("Companey"));
    EXPECT_EQ(ColumnLayout[4].Header, QStringLiteral("Volume"));
    ColumnLayout = ColumnLayoutTable{};
    LoadLayOut();
    EXPECT_EQ(ColumnLayout[4].Header, QStringLiteral("Volume"));

    // Link pointer by the sheet kind and the column under the pointer.
    struct Case
    {
        const char* kind;
        int col;
        int pointer;
    };
    // The week's split calendars have their ticker links on the main grid only.
    for (const Case& c : {Case{"Coverage", 4, 99}, Case{"Coverage", 3, 0}, Case{"SUP", 0, 99}, Case{"ABS", 1, 0},
                          Case{"F_Growth", 0, 99}, Case{"FMS1", 0, 99}, Case{"FMS2", 0, 99}, Case{"FMS2", 1, 0},
                          Case{"FMS0", 0, 0}, Case{"FMS3", 0, 0}}) {
        // Coverage links only column 4. SUP, F_Growth, FMS1 and FMS2 link column 0, while FMS0 and
        // FMS3 link nothing there.
        CurrentView = QLatin1String(c.kind);
        PointAt(g, 2, c.col);
        // A move with no button only updates the pointer.
        events.FG_MouseMove(0, 0, 0, 0);
        EXPECT_EQ(g.MousePointer(), c.pointer) << c.kind << " " << c.col;
    }
}

TEST_F(GridViewTest, SellShareOpensTheSaleOfTheOnlyPurchaseOrThePicker)
{
    Stocks = {};
    Stocks[0].Symbol = QStringLiteral("IBM");
    Stocks[0].Name = QStringLiteral("IBM Corp");
    Stocks[0].LastSale = QStringLiteral("12.00");
    StockCount = 1;
    Portfolio = {};
    auto put = [](int row, const char* action, int id, int shares) {
        TransactionRecord& t = Portfolio[size_t(row)];
        t.Symbol = QStringLiteral("IBM");
        t.Action = QLatin1String(action);
        t.ID = qint16(id);
        t.Shares = qint16(shares);
        t.Price = 10;
        t.Commission = 5;
    };
    // 100 bought and 30 sold under purchase ID 1 leaves 70 held, which is the quantity the row
    // shows.
    put(0, "Buy", 1, 100);
    put(1, "Sell", 1, 30);
    SavePortfolio();
    ReadPortfolio();

    FlexGrid g;
    QWidget window;
    MainGridEvents events(&g, nullptr, &window);
    // The purchase row as the detail sheet writes it, then its total row.
    FillGrid(g, QStringList(11), {{"IBM", "1/2/2026", "70", "10", "5.00", "700", "840", "20", "140", "12.50", "1"},
                                  {"    Total:"}});
    CurrentView = QStringLiteral("Port");

    struct Seen
    {
        QString kind, title, dateLabel, shares, commission, price, current;
    } seen;
    // Every 5 ms, notes the modal dialog that is up and rejects it, so each trigger returns.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        seen.kind = QString::fromLatin1(w->metaObject()->className());
        seen.title = w->windowTitle();
        if (auto* sale = qobject_cast<frmPurchace*>(w)) {
            seen.dateLabel = sale->lbl[0]->text();
            seen.shares = sale->txtShares->text();
            seen.commission = sale->txtComm->text();
            seen.price = sale->txtPrice->text();
            seen.current = sale->lblCurrent->text();
        }
        qobject_cast<QDialog*>(w)->reject();
    });
    answer.start();

    // A total row offers nothing to sell.
    g.setRow(3);
    // On the total row, Sell Share opens no dialog.
    ASSERT_TRUE(events.PrepareMenu(CurrentView));
    events.mnuEdit[6]->trigger();
    EXPECT_TRUE(seen.kind.isEmpty());

    // One purchase holding shares: its sale, with the row's quantity, commission and prices.
    g.setRow(2);
    ASSERT_TRUE(events.PrepareMenu(CurrentView));
    events.mnuEdit[6]->trigger();
    EXPECT_EQ(seen.kind, QStringLiteral("frmPurchace"));
    EXPECT_EQ(seen.title, QStringLiteral("Sell Share"));
    EXPECT_EQ(seen.dateLabel, QStringLiteral("Sell Date:"));
    EXPECT_EQ(seen.shares, QStringLiteral("70"));
    EXPECT_EQ(seen.commission, QStringLiteral("5.00"));
    EXPECT_EQ(seen.price, QStringLiteral("12.50"));
    EXPECT_EQ(seen.current, QStringLiteral("12.50"));
    EXPECT_EQ(TradeMode, QStringLiteral("Sell"));
    EXPECT_EQ(TradeBuyId, 1);
    EXPECT_EQ(TradeShares, 70);

    // A second purchase: the picker comes up instead.
    seen = {};
    // A second IBM purchase, ID 2, means there is no longer only one, so the picker opens instead
    // of a sale.
    put(2, "Buy", 2, 10);
    SavePortfolio();
    ReadPortfolio();
    events.mnuEdit[6]->trigger();
    EXPECT_EQ(seen.kind, QStringLiteral("LastPar"));
    EXPECT_EQ(seen.title, QStringLiteral("Select Parchase"));
}
