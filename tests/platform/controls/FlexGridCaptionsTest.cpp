// Texts too wide for their column: a heading or a figure gets a smaller type first; still too
// wide, a text shows its start up to an ellipsis and a figure the ellipsis alone, with the whole
// text as tool tip; a text that fits shows every column of its ink; a bold title runs on over
// empty cells; texts with line breaks wrap.
#include "platform/controls/FlexGrid.h"
#include "platform/controls/FlexGridDelegate.h"
#include "platform/controls/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
TEST(FlexGridCaptions, ACutHeadingShowsWholeInItsToolTip)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setTextMatrix(0, 0, QStringLiteral("Proposed Symbol"));
    grid.setTextMatrix(0, 1, QStringLiteral("Shares"));
    grid.setColWidth(0, 600);  // 40 pixels: cut even in the smaller type
    grid.setColWidth(1, 1500); // wide enough
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(FlexGridDelegate::CutText(&grid, 0, 0, TwipsToPixels(600)), QStringLiteral("Proposed Symbol"));
    EXPECT_EQ(FlexGridDelegate::CutText(&grid, 0, 1, TwipsToPixels(1500)), QString());
    EXPECT_EQ(FlexGridDelegate::CutText(&grid, 1, 0, TwipsToPixels(600)), QString()); // body cell

    QWidget* band = grid.horizontalHeader()->viewport();
    const QPoint onFirst(TwipsToPixels(600) / 2, 3);
    QHelpEvent help(QEvent::ToolTip, onFirst, band->mapToGlobal(onFirst));
    QApplication::sendEvent(band, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Proposed Symbol"));
    QToolTip::hideText();
}
// True when some pixel of the area is much darker than the white cell background.
bool HasInk(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST(FlexGridCaptions, ABoldTitleRunsOnOverTheEmptyCellsToItsRight)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(4);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setGridLines(0);
    for (int c = 0; c < 4; ++c)
        grid.setColWidth(c, 900); // 60 pixels each
    grid.setTextMatrix(1, 0, QStringLiteral("Largest % Gain in Price (NASDAQ)"));
    grid.setRow(1);
    grid.setCol(0);
    grid.setCellFontBold(true);
    grid.setTextMatrix(2, 0, QStringLiteral("Cobalt Mining Corporation")); // not bold: cut at its edge
    grid.setRow(0);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect title = grid.visualRect(grid.model()->index(1, 2));
    const QRect plain = grid.visualRect(grid.model()->index(2, 2));
    EXPECT_TRUE(HasInk(shot, title.adjusted(2, 2, -2, -2)));
    EXPECT_FALSE(HasInk(shot, plain.adjusted(2, 2, -2, -2)));
}
constexpr QChar Ellipsis(0x2026);

// A hidden tip lingers a moment before it goes: wait until it has.
void HideToolTip()
{
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000));
}

TEST(FlexGridCaptions, FitLineShowsWholeTextsOrCutsThemWithAnEllipsis)
{
    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    const QString name = QStringLiteral("Testa Widgets & Gadgets");
    const QString shares = QStringLiteral("5,000,000");
    const QString heading = QStringLiteral("Proposed Symbol");
    const int nameW = fm.horizontalAdvance(name), sharesW = fm.horizontalAdvance(shares);
    const int headingW = fm.horizontalAdvance(heading);
    enum Shown { Whole, WholeSmaller, StartAndEllipsis, EllipsisOnly, Nothing };
    const struct
    {
        const char* what;
        QString text;
        int width;
        bool heading;
        Shown shown;
    } cases[] = {
        {"text that fits exactly", name, nameW, false, Whole},
        {"text one pixel too wide", name, nameW - 1, false, StartAndEllipsis},
        {"text in half its width", name, nameW / 2, false, StartAndEllipsis},
        {"figure that fits exactly", shares, sharesW, false, Whole},
        {"figure one pixel too wide", shares, sharesW - 1, false, WholeSmaller},
        {"figure in half its width", shares, sharesW / 2, false, EllipsisOnly},
        {"figure with no room for the ellipsis", shares, 2, false, Nothing},
        {"price as a fraction", QStringLiteral("12 1/4"), fm.horizontalAdvance(QStringLiteral("12 1/4")) / 2, false,
         EllipsisOnly},
        {"date", QStringLiteral("01/05/98"), fm.horizontalAdvance(QStringLiteral("01/05/98")) / 2, false, EllipsisOnly},
        {"text with a date", QStringLiteral("Week of 01/05/98"), fm.horizontalAdvance(QStringLiteral("Week of 01/05/98")) / 2,
         false, StartAndEllipsis},
        {"heading one pixel too wide", heading, headingW - 1, true, WholeSmaller},
        {"heading in half its width", heading, headingW / 2, true, StartAndEllipsis},
        {"empty", QString(), 0, false, Whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FlexGridDelegate::Line line = FlexGridDelegate::FitLine(c.text, font, c.width, c.heading);
        switch (c.shown) {
        case Whole:
            EXPECT_EQ(line.text, c.text);
            EXPECT_EQ(line.font, font);
            EXPECT_FALSE(line.cut);
            break;
        case WholeSmaller:
            EXPECT_EQ(line.text, c.text);
            EXPECT_LT(QFontInfo(line.font).pointSizeF(), QFontInfo(font).pointSizeF());
            EXPECT_LE(QFontMetrics(line.font).horizontalAdvance(line.text), c.width);
            EXPECT_FALSE(line.cut);
            break;
        case StartAndEllipsis:
            EXPECT_TRUE(line.cut);
            EXPECT_TRUE(line.text.endsWith(Ellipsis)) << line.text.toStdString();
            EXPECT_TRUE(c.text.startsWith(line.text.chopped(1))) << line.text.toStdString();
            EXPECT_GT(line.text.size(), 1);
            EXPECT_LE(QFontMetrics(line.font).horizontalAdvance(line.text), c.width);
            break;
        case EllipsisOnly:
            EXPECT_TRUE(line.cut);
            EXPECT_EQ(line.text, QString(Ellipsis));
            break;
        case Nothing:
            EXPECT_TRUE(line.cut);
            EXPECT_EQ(line.text, QString());
            break;
        }
    }
}

// The picture of the body cell (row, col).
QImage CellPicture(FlexGrid& grid, int row, int col)
{
    const QRect r = grid.visualRect(grid.model()->index(row, col));
    return grid.viewport()->grab(r).toImage();
}

TEST(FlexGridCaptions, ACutCellPaintsItsEllipsisAndGivesItsWholeTextAsToolTip)
{
    // One column each: a figure set right, a text centred, a name set left, lines that wrap,
    // and a text set right that fits.
    const QString texts[] = {QStringLiteral("5,000,000"), QStringLiteral("Week of 01/05/98"),
                             QStringLiteral("Testa <b>Widgets</b> & Gadgets"), QStringLiteral("Line one\nLine two"),
                             QStringLiteral("Acme")};
    const int codes[] = {7, 4, 1, 1, 7};
    auto make = [&](FlexGrid& grid, const QStringList& shown) {
        grid.setRows(3);
        grid.setCols(5);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        grid.setGridLines(0);
        for (int c = 0; c < 5; ++c) {
            grid.setColWidth(c, 600); // 40 pixels
            grid.setColAlignment(c, codes[c]);
            grid.setTextMatrix(1, c, shown[c]);
        }
        grid.setRowHeight(1, 600);
        grid.setRow(0);
        grid.resize(400, 200);
        grid.show();
    };
    FlexGrid grid;
    make(grid, {texts[0], texts[1], texts[2], texts[3], texts[4]});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // The same cells painted from the texts they should show, none of them too wide.
    const QFontMetrics fm(grid.font());
    const int room = TwipsToPixels(600) - 4; // a text may reach a pixel short of the grid line
    const QString ellipsis(Ellipsis);
    FlexGrid expected;
    make(expected, {ellipsis, fm.elidedText(texts[1], Qt::ElideRight, room),
                    fm.elidedText(texts[2], Qt::ElideRight, room), texts[3], texts[4]});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&expected));
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(texts[c].toStdString());
        EXPECT_EQ(CellPicture(grid, 1, c), CellPicture(expected, 1, c));
    }

    const QString tips[] = {texts[0], texts[1], QStringLiteral("<qt>Testa &lt;b&gt;Widgets&lt;/b&gt; &amp; Gadgets</qt>"),
                            QString(), QString()};
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(texts[c].toStdString());
        HideToolTip();
        const QPoint at = grid.visualRect(grid.model()->index(1, c)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), tips[c]);
    }
    QToolTip::hideText();
}

// The ink of an area, column by column: the sum and the darkest of each column's coverage
// (0 for the background, the area's lightest pixel; 1 for black).
struct Ink
{
    QList<double> sum, peak;
};

Ink InkOf(const QImage& image, const QRect& area)
{
    int background = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            background = std::max(background, qGray(image.pixel(x, y)));
    Ink ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        double sum = 0, peak = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const double a = 1.0 - double(qGray(image.pixel(x, y))) / std::max(background, 1);
            sum += a;
            peak = std::max(peak, a);
        }
        ink.sum.append(sum);
        ink.peak.append(peak);
    }
    return ink;
}

// A text drawn alone in black on white, its start a fraction of a pixel right of a column.
Ink TextInk(const QString& text, const QFont& font, double fraction)
{
    const QFontMetrics fm(font);
    QImage image(fm.horizontalAdvance(text) + 40, fm.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(20 + fraction, 5 + fm.ascent()), text);
    }
    return InkOf(image, image.rect());
}

// A text drawn alone at each sixteenth of a pixel a painter may place it.
QList<Ink> TextInk(const QString& text, const QFont& font)
{
    QList<Ink> phases;
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
        phases.append(TextInk(text, font, sixteenth / 16.0));
    return phases;
}

// The columns of a text drawn alone (counted from its first ink column) holding ink that the
// cell does not show. The text is set where it best matches the cell's ink, at every fraction
// of a pixel; a column of the text counts as ink where some pixel is at least half covered,
// and as shown where the cell has a pixel at least a quarter covered there.
QList<int> MissingInk(const QList<Ink>& text, const Ink& cell)
{
    double best = 1e300;
    QList<int> missing;
    // The first and last columns where a profile has ink.
    const auto ends = [](const Ink& ink) {
        qsizetype first = 0, last = ink.peak.size() - 1;
        while (first < last && ink.peak[first] < 0.25)
            ++first;
        while (last > first && ink.peak[last] < 0.25)
            --last;
        return std::pair{first, last};
    };
    const auto [cellFirst, cellLast] = ends(cell);
    for (const Ink& alone : text) {
        const qsizetype n = alone.sum.size(), m = cell.sum.size();
        // A text cut on one side still matches the cell at its other end: the placements
        // worth trying lie around the ones that line up either end.
        const auto [first, last] = ends(alone);
        const qsizetype byFirst = cellFirst - first, byLast = cellLast - last;
        for (qsizetype shift = std::min(byFirst, byLast) - 3; shift <= std::max(byFirst, byLast) + 3; ++shift) {
            // Differences over both profiles' columns, the cell's columns at x + shift.
            double difference = 0;
            for (qsizetype x = std::min<qsizetype>(0, -shift); x < std::max(n, m - shift); ++x) {
                const double a = x >= 0 && x < n ? alone.sum[x] : 0;
                const double c = x + shift >= 0 && x + shift < m ? cell.sum[x + shift] : 0;
                difference += std::abs(a - c);
            }
            if (difference >= best)
                continue;
            best = difference;
            missing.clear();
            qsizetype start = -1;
            for (qsizetype x = 0; x < n; ++x) {
                if (alone.peak[x] < 0.5)
                    continue;
                if (start < 0)
                    start = x;
                if (!(x + shift >= 0 && x + shift < m && cell.peak[x + shift] >= 0.25))
                    missing.append(int(x - start));
            }
        }
    }
    return missing;
}

QString Joined(const QList<int>& columns)
{
    QStringList parts;
    for (int x : columns)
        parts << QString::number(x);
    return parts.join(QLatin1Char(' '));
}

// A text whose width comes within two pixels of its cell's edges counts as fitting: it must
// show every ink column of the text drawn alone, between the cell's lines; a minus, a digit's
// stem or a closing bracket cut off reads as another value. One pixel more and it takes a
// smaller type or is cut with an ellipsis and a tool tip, shown whole as well.
TEST(FlexGridCaptions, ATextThatFitsShowsAllItsInk)
{
    const QString texts[] = {QStringLiteral("-0.123456789"), QStringLiteral("1"), QStringLiteral("-1"),
                             QStringLiteral("(0.12)"), QStringLiteral("(Calls)"), QStringLiteral("Puts (Calls)")};
    const struct
    {
        const char* what;
        int alignment;
        bool fixed;
        bool bold;
    } kinds[] = {
        {"set right", 7, false, false},  {"set left", 1, false, false},  {"centred", 4, false, false},
        {"numbers right", 9, false, false}, {"heading set right", 7, true, false}, {"heading centred", 4, true, false},
        {"bold set right", 7, false, true}, {"bold heading set left", 1, true, true},
    };
    for (const auto& kind : kinds) {
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        grid.setColAlignment(0, kind.alignment);
        grid.setGridLines(1);
        const int row = kind.fixed ? 0 : 1;
        if (kind.bold) {
            grid.setRow(row);
            grid.setCol(0);
            grid.setCellFontBold(true);
            grid.setRow(kind.fixed ? 1 : 0); // the current cell draws no focus mark there
        }
        QFont font = grid.font();
        font.setBold(kind.bold);
        const QFontMetrics fm(font);
        const int height = fm.height() + 6;
        for (const QString& text : texts) {
            grid.setTextMatrix(row, 0, text);
            const QList<Ink> whole = TextInk(text, font);
            const int advance = fm.horizontalAdvance(text);
            for (int width = advance + 1; width <= advance + 7; ++width) {
                SCOPED_TRACE(QStringLiteral("%1: \"%2\" (%3 px) in %4 px").arg(QLatin1String(kind.what), text)
                                 .arg(advance).arg(width).toStdString());
                const bool fits = advance <= width - 4;
                const QString tip = FlexGridDelegate::CutText(&grid, row, 0, width);
                // What the cell should show: the text itself when it fits, else what FitLine
                // makes of it (a smaller type, or a start and an ellipsis).
                const FlexGridDelegate::Line line = FlexGridDelegate::FitLine(text, font, width - 4, kind.fixed);
                if (fits) {
                    EXPECT_EQ(line.text, text);
                    EXPECT_EQ(line.font, font);
                    EXPECT_EQ(tip, QString());
                } else {
                    EXPECT_TRUE(line.font != font || line.cut);
                    EXPECT_EQ(tip, line.cut ? text : QString());
                }
                QImage cell(width, height, QImage::Format_RGB32);
                cell.fill(Qt::white);
                {
                    QPainter p(&cell);
                    FlexGridDelegate::PaintCell(&p, &grid, cell.rect(), row, 0);
                }
                // Inside the cell's lines: a raised heading has them on all four sides.
                const Ink shown = InkOf(cell, cell.rect().adjusted(1, 1, -1, -1));
                const QList<int> missing = MissingInk(fits ? whole : TextInk(line.text, line.font), shown);
                EXPECT_TRUE(missing.isEmpty()) << "ink columns of the text drawn alone missing from the cell: "
                                               << Joined(missing).toStdString();
            }
        }
    }
}

TEST(FlexGridCaptions, ACutNameInAFixedColumnGivesItsWholeTextAsToolTip)
{
    FlexGrid grid;
    grid.setRows(3);
    grid.setCols(2);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setColWidth(0, 900);
    grid.setTextMatrix(1, 0, QStringLiteral("Testa Widgets & Gadgets"));
    grid.setTextMatrix(2, 0, QStringLiteral("Acme"));
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QWidget* band = grid.verticalHeader()->viewport();
    for (const auto& [row, tip] : {std::pair{1, QStringLiteral("Testa Widgets & Gadgets")}, std::pair{2, QString()}}) {
        HideToolTip();
        const QPoint at = band->mapFrom(&grid, grid.CellCenter(row, 0));
        QHelpEvent help(QEvent::ToolTip, at, band->mapToGlobal(at));
        QApplication::sendEvent(band, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), tip) << row;
    }
    QToolTip::hideText();
}
} // namespace
