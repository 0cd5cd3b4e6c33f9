// Demo window of the controls: a filled grid (header row, link cells, pictures, a bold total
// row), the tree with its icons and the news ticker. With a file argument it saves a picture
// of the window there and quits.
#include "core/ui/GridFormat.h"
#include "core/ui/ProgramImages.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/NewsTicker.h"
#include "platform/controls/TreeView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Lays out six sample rows between header row 0 and a total row at n + 1, so the grid gets n + 2 =
// 8 rows and seven columns.
void FillGrid(FlexGrid& g)
{
    struct Row { const char* sym; const char* name; const char* last; const char* change; const char* pct; const char* picture; };
    const Row rows[] = {
        {"IBM", "Intl Business Machines", "120.50", "+1.25", "+1.05%", "UP"},
        {"MSFT", "Microsoft Corp", "30.10", "-0.42", "-1.38%", "DN"},
        {"CSCO", "Cisco Systems", "18.77", "+0.09", "+0.48%", "UP"},
        {"INTC", "Intel Corp", "22.05", "-0.61", "-2.69%", "LOW"},
        {"ORCL", "Oracle Corp", "13.42", "+0.35", "+2.68%", "HIGH"},
        {"DELL", "Dell Computer", "26.90", "0.00", "0.00%", ""},
    };
    const int n = int(std::size(rows));
    // Redraw stays off while every cell is set and comes back on only at the end, after the
    // current cell has been moved to row 1, column 1.
    g.setRedraw(false);
    g.Clear();
    g.setRows(n + 2);
    g.setCols(7);
    g.setBackColor(0xFFFFFF);
    g.setGridLines(1);
    g.setRowHeight(0, 360);
    SetColumnHeaders(&g, {"", "Symbol", "Company", "Last Trade", "Change", "% Change", "More Info"});
    SetColumnAlignments(&g, {4, 1, 1, 7, 7, 7, 4});
    // setRow and setCol pick the cell that the following setCell calls change; here they pick each
    // of row 0's seven cells in turn.
    g.setRow(0);
    for (int c = 0; c < 7; ++c) {
        g.setCol(c);
        g.setCellFontBold(true);
        g.setCellAlignment(4);
    }
    for (int i = 0; i < n; ++i) {
        const int r = i + 1;
        g.setTextMatrix(r, 1, QString::fromLatin1(rows[i].sym));
        g.setTextMatrix(r, 2, QString::fromLatin1(rows[i].name));
        g.setTextMatrix(r, 3, QString::fromLatin1(rows[i].last));
        g.setTextMatrix(r, 4, QString::fromLatin1(rows[i].change));
        g.setTextMatrix(r, 5, QString::fromLatin1(rows[i].pct));
        g.setTextMatrix(r, 6, QStringLiteral("Chart"));
        g.setRow(r);
        g.setCol(0);
        // An empty picture name leaves column 0 of that row without a picture, which is the case
        // for the DELL row.
        if (*rows[i].picture) {
            g.setCellPicture(LoadResPicture(QString::fromLatin1(rows[i].picture)));
            g.setCellPictureAlignment(4);
        }
        // Both change columns take their colour from the first character of the change text: one
        // colour for '-', another for '+', and 0 for anything else, such as "0.00".
        for (int c : {4, 5}) {
            g.setCol(c);
            g.setCellForeColor(rows[i].change[0] == '-' ? 0x0000C0u : rows[i].change[0] == '+' ? 0x008000u : 0u);
        }
    }
    // Data rows 1 to n of the symbol column and of the "More Info" column are marked as link
    // cells.
    MarkLinkCells(&g, 1, n, 1);
    MarkLinkCells(&g, 1, n, 6);
    // With six rows the total row is row 7, the grid's last row.
    const int total = n + 1;
    FormatCell(&g, total, 2, QStringLiteral("Total of the set"), 1, true, 0, 0, 0xE8FFFF);
    FormatCell(&g, total, 3, QStringLiteral("231.74"), 7, true, 0, 0, 0xE8FFFF);
    // The other cells of the total row are formatted with the text they already hold, so the whole
    // row gets the same bold style and back colour as columns 2 and 3.
    for (int c : {0, 1, 4, 5, 6})
        FormatCell(&g, total, c, g.TextMatrix(total, c), 7, true, 0, 0, 0xE8FFFF);
    g.setRow(1);
    g.setCol(1);
    g.setRedraw(true);
    g.setMouseIcon(LinkCursor());
    g.setDragIcon(DragCursor());
}

// Each node is added after its parent key exists. Root nodes are added with tvwLast and the others
// as children of the key named first.
void FillTree(TreeView& t)
{
    auto& n = t.Nodes();
    n.Add({}, tvwLast, QStringLiteral("All"), QStringLiteral("Stocks Group 1"), 14);
    for (int i = 0; i < 3; ++i) {
        // Each of the three stocks gets the key ID0, ID1 or ID2. Its five children are keyed by
        // that id plus one letter, for example ID0p for the first stock's Profile.
        const QString id = QStringLiteral("ID%1").arg(i);
        const QString sym[] = {QStringLiteral("IBM"), QStringLiteral("MSFT"), QStringLiteral("CSCO")};
        n.Add(QStringLiteral("All"), tvwChild, id, sym[i], 1);
        n.Add(id, tvwChild, id + QStringLiteral("p"), QStringLiteral("Profile"), 9);
        n.Add(id, tvwChild, id + QStringLiteral("n"), QStringLiteral("News"), 4);
        n.Add(id, tvwChild, id + QStringLiteral("c"), QStringLiteral("Charts"), 5);
        n.Add(id, tvwChild, id + QStringLiteral("r"), QStringLiteral("Ratios Graphs"), 6);
        n.Add(id, tvwChild, id + QStringLiteral("t"), QStringLiteral("Technical Graphs"), 26);
    }
    n.Add({}, tvwLast, QStringLiteral("Cons"), QStringLiteral("Consultation"), 17);
    n.Add(QStringLiteral("Cons"), tvwChild, QStringLiteral("ConQ"), QStringLiteral("Upgrades"), 3);
    n.Add({}, tvwLast, QStringLiteral("Market"), QStringLiteral("Market Data"), 8);
    n.Add(QStringLiteral("Market"), tvwChild, QStringLiteral("Index"), QStringLiteral("Indices"), 7);
    n.Add({}, tvwLast, QStringLiteral("Trans"), QStringLiteral("Transections"), 13);
    n.Add(QStringLiteral("Trans"), tvwChild, QStringLiteral("PortLog"), QStringLiteral("Transection Log"), 16);
    n.Add(QStringLiteral("Trans"), tvwChild, QStringLiteral("Port"), QStringLiteral("Portfolio Detail"), 15);
    n.Add(QStringLiteral("Port"), tvwChild, QStringLiteral("TID1"), QStringLiteral("IBM"), 22);
    n.Add({}, tvwLast, QStringLiteral("Radio"), QStringLiteral("Radio"), 28);
    n.Add({}, tvwLast, QStringLiteral("TV"), QStringLiteral("Television"), 27);
    // Only nodes whose image is 1 switch to expanded image 2 when they are expanded; every other
    // node keeps its image.
    QObject::connect(&t, &TreeView::Expand, [](Node* node) {
        if (node->Image() == 1)
            node->setExpandedImage(2);
    });
    // Expansion and selection are set only after all nodes exist, because n(key) looks a node up
    // by its key.
    n(QStringLiteral("All"))->setExpanded(true);
    n(QStringLiteral("ID0"))->setExpanded(true);
    n(QStringLiteral("Trans"))->setExpanded(true);
    n(QStringLiteral("ID0p"))->setSelected(true);
}

} // namespace

// With no argument the window stays up until it is closed. With a file argument, a picture of the
// window is saved there 400 ms after the event loop starts, and the program then quits.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Controls"));
    window.setWindowIcon(ProgramIcon());
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* ticker = new NewsTicker;
    ticker->setBackColor(0);
    ticker->setForeColor(0x00FFFF);
    ticker->setMinimumHeight(26);
    ticker->setCaption(QStringLiteral("IBM News;IBM beats estimates on services growth;Analysts raise targets after the "
                                      "quarter;Chip makers rally on strong orders;"));
    outer->addWidget(ticker);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 2, 4, 4);
    auto* tree = new TreeView;
    // Static, so the list the tree keeps a pointer to lives until the program ends.
    static ImageList images;
    FillTreeImageList(images);
    tree->setImageList(&images);
    tree->setFixedWidth(210);
    FillTree(*tree);
    row->addWidget(tree);
    auto* grid = new FlexGrid;
    row->addWidget(grid, 1);
    outer->addLayout(row, 1);
    window.resize(900, 380);
    window.show();
    grid->setWidth(grid->Width());
    FillGrid(*grid);
    // Seven widths, one for each column, set after the grid has been filled.
    SetColumnWidths(grid, {5, 10, 31, 14, 12, 13, 12});
    // The ticker is stopped, and its offset puts the text 6 pixels in from its right edge.
    ticker->setScrolling(false);
    ticker->setOffset(ticker->width() - 6);

    if (argc > 1) {
        const QString out = QString::fromLocal8Bit(argv[1]);
        // window and app are captured by reference; both live in main until exec() returns.
        QTimer::singleShot(400, [&window, &app, out] {
            window.grab().save(out);
            app.quit();
        });
    }
    return app.exec();
}
