// Picks the grid a portfolio sheet is drawn into and puts things right afterwards:
// drawing back on in every case, and a Zoom window either shown (success) or closed
// again (failure) with ZoomMode cleared.
#pragma once

#include <QStringList>
#include <QVector>

class FlexGrid;
class QWidget;

class SheetTarget
{
public:
    // zoomable: the sheet may go to a new Zoom window when ZoomMode is -1.
    SheetTarget(FlexGrid *requested, bool zoomable);
    ~SheetTarget();
    SheetTarget(const SheetTarget &) = delete;
    SheetTarget &operator=(const SheetTarget &) = delete;

    FlexGrid *grid() const { return m_grid; }
    // The build went through: show the Zoom window when there is one.
    void Finish();

private:
    FlexGrid *m_grid = nullptr;
    QWidget *m_zoomWindow = nullptr;
    bool m_finished = false;
};

// Drawing off, cleared, a header row and a hidden spacer row, white, no grid lines, the
// headers and the column alignments.
void PrepareSheetGrid(FlexGrid *grid, const QStringList &headers, int cols, const QVector<int> &alignments);
// Columns fromCol..toCol of every row from 2 whose column 0 reads `marker`: total-row look.
void MarkTotalRows(FlexGrid *grid, const QString &marker, int fromCol, int toCol);
// Centres the header cells of columns fromCol..toCol.
void CentreHeaderCells(FlexGrid *grid, int fromCol, int toCol);
// Scrolls to the top; the caller's SheetTarget switches drawing on.
void ScrollSheetToTop(FlexGrid *grid);

constexpr quint32 TotalRowColor = 0xEFEDD1;
