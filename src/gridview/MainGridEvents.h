// The main window's grid FG as the user works it: header mark and drag with the drop
// marker, double-click sort, Ctrl+C / Ctrl+A, and the right-click edit menu with the stock
// and portfolio commands. Decisions follow the shared CurrentView.
#pragma once

#include "gridview/GridActions.h"

#include <QObject>
#include <QPointer>
#include <array>

class FlexGrid;
class QAction;
class QMenu;
class QWidget;

class MainGridEvents : public QObject
{
    Q_OBJECT
public:
    // Connects to the grid's events; picSplit (may be null) marks the drop place.
    MainGridEvents(FlexGrid* grid, QWidget* picSplit, QWidget* window);

    QMenu* mnuEdits() const { return m_menu; }
    std::array<QAction*, 10> mnuEdit{};
    HeaderDrag Drag;

    // Event handlers, public for tests.
    void FG_DblClick();
    void FG_MouseDown(int button, int shift, double x, double y);
    void FG_MouseMove(int button, int shift, double x, double y);
    void FG_MouseUp();
    void FG_DragOver();
    void FG_DragDrop();
    void FG_KeyDown(int keyCode, int shift);
    // Sets the edit menu's items for the sheet kind; false when the kind has no menu.
    bool PrepareMenu(const QString& kind);
    void mnuEdit_Click(int index);

private:
    void DeleteShare();
    void EditPurchase();
    void EditTransactionOfRow();
    void DeleteTransactionOfRow();
    void SellShare();
    QString Cell(int col) const;

    QPointer<FlexGrid> m_grid;
    QPointer<QWidget> m_picSplit;
    QPointer<QWidget> m_window;
    QMenu* m_menu = nullptr;
};
