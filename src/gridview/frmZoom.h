// The detachable Zoom window: a window of its own holding a grid FG into which a sheet is
// drawn. Any number may be open; each keeps the sheet kind that was current when it loaded.
#pragma once

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class FlexGrid;

class frmZoom : public QWidget
{
    Q_OBJECT
public:
    // Loads the window hidden: it takes CurrentView as its kind and records its size in
    // the shared pair (ZoomLoadWidth/ZoomLoadHeight).
    frmZoom();
    ~frmZoom() override;

    FlexGrid* FG() const { return m_grid; }
    const QString& Kind() const { return m_kind; }

    // Shows the window modeless, owned by `owner` (it stays above it and closes with it).
    void ShowOwned(QWidget* owner);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    FlexGrid* m_grid = nullptr;
    QString m_kind;
};

// Column widths, per cent of the grid's width, that a Zoom window of the kind applies again
// when it is resized; empty for kinds that keep the widths they were built with.
QVector<double> ZoomColumnWidths(const QString& kind);

// Width and height in twips of the last Zoom window loaded.
extern int ZoomLoadWidth;
extern int ZoomLoadHeight;
