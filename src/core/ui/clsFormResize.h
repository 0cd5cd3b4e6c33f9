// Keeps a window's controls in proportion to the window's inner size. Each control's Tag
// says which measures follow: "@" then any of T (top), H (height), L (left), W (width);
// an empty tag or one not starting with "@" means all four.
//
// The controls are the window's child widgets placed by hand, walked depth first in creation
// order; widgets placed by a layout are not recorded (their children are). Only frames,
// picture boxes, grids, trees, labels, text boxes, buttons, list and combo boxes are moved;
// other controls are recorded but left alone. Scaling always starts from the recorded
// layout, so repeated resizes never drift.
#pragma once

#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

class clsFormResize
{
public:
    QWidget* SourceForm() const { return m_form; }
    void setSourceForm(QWidget* form);

    // From the window's resize event: the first call records the layout, later ones scale.
    void ScaleControls();
    // Outer size = percent of the screen's width and height (rounded down).
    void SizeFormToScreen(int percent);
    // Makes the present layout the reference.
    void ReInitialize();

    // For tests: how many controls were recorded, and the recorded inner size.
    int RecordedCount() const { return int(m_records.size()); }
    int RecordedWidth() const { return m_recordedWidth; }
    int RecordedHeight() const { return m_recordedHeight; }
    bool NeedsRecording() const { return m_needsRecording; }

private:
    struct Record
    {
        QPointer<QWidget> control;
        QRect geometry; // pixels, in the control's container
    };

    void RecordLayout();
    void RecordFormSize();
    void RecordControls();
    void recordChildren(QWidget* parent);
    QSize innerSize() const;

    QPointer<QWidget> m_form;
    bool m_needsRecording = true;
    int m_recordedWidth = 0;
    int m_recordedHeight = 0;
    QVector<Record> m_records;
};
