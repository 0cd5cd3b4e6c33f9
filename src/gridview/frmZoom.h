// The detachable Zoom window: a window of its own holding a grid FG into which a sheet is
// drawn, a thin minimise bar across its top and the Exit, Edit and Export labels below the
// grid. Any number may be open; each keeps the sheet kind that was current when it loaded
// and decides everything by that kind.
#pragma once

#include "gridview/GridActions.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class FlexGrid;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class clsFormResize;

class frmZoom : public QWidget
{
    Q_OBJECT
public:
    // Loads the window hidden, owned by the main window when there is one: it takes
    // CurrentView as its kind and records its size in ZoomRestoreSize.
    frmZoom();
    ~frmZoom() override;

    FlexGrid* FG() const { return m_grid; }
    const QString& Kind() const { return ZoomView; }

    // Shows the window modeless, owned by owner (the main window when null); it opens as
    // ZoomPlace says.
    void ShowOwned(QWidget* owner = nullptr);

    QString ZoomView;
    qint16 Closing = 0;
    HeaderDrag Drag;

    QToolButton* cmdMin = nullptr;
    QFrame* Shape1 = nullptr;
    std::array<QLabel*, 3> Panel1{};
    QMenu* mnuEdits = nullptr;
    std::array<QAction*, 3> mnuEdit{};
    QMenu* mnuExport = nullptr;

    void CloseZoom();
    void MinimizeRestore();
    // The title bar's minimise: rolls the window into a strip as the bar does, and leaves a
    // strip as it is; a maximised window stays as it is.
    void RollUp();
    // The window's inner top-left at its full size (before it was rolled up, while a strip).
    QPoint NormalPlace() const;
    void cmdMin_Click();
    void Panel1_Click(int index);
    // Shows the highlight behind label i (nothing when it already stands there).
    void HighlightLabel(int index);
    // The window's keys, seen before the grid's; true when handled.
    bool FormKeyDown(int keyCode, int shift);

    // Grid events, public for tests.
    void FG_Click();
    void FG_DblClick();
    void FG_MouseDown(int button, int shift, double x, double y);
    void FG_MouseMove(int button, int shift, double x, double y);
    void FG_DragDrop();
    void FG_KeyDown(int keyCode, int shift);
    void mnuEdit_Click(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    FlexGrid* m_grid = nullptr;
    std::unique_ptr<clsFormResize> m_resizer;
    bool m_placed = false;
    std::optional<QPoint> m_placeBeforeStrip; // where the window stood when rolled up
};

// Where a new Zoom window of the given inner size opens: centred on its owner's outer
// rectangle, or, while the last placed Zoom window is open with its inner top-left at last,
// cascaded from it by at least one title bar (titleBar pixels), back at the centre when the
// cascaded window would leave the screen.
QPoint ZoomPlace(const QRect& owner, int titleBar, std::optional<QPoint> last, const QSize& size, const QRect& screen);

// Column widths, per cent of the grid's width, that a Zoom window of the kind applies again
// when it is resized; empty for kinds that keep the widths they were built with.
QVector<double> ZoomColumnWidths(const QString& kind);

// Outer width and height in twips of the last Zoom window loaded: the size the minimise
// bar of every Zoom window restores to.
struct ZoomSize
{
    qint16 Width = 0;
    qint16 Height = 0;
};
extern ZoomSize ZoomRestoreSize;

// Width and height of the rolled-up strip, twips. The width holds the caption "Zoom" beside
// the title bar's icon and three buttons as window managers here draw them.
constexpr int ZoomStripWidth = 2250;
constexpr int ZoomStripHeight = 500;
// Least step between cascaded Zoom windows, twips.
constexpr int ZoomCascadeTwips = 360;
