// The bar between the upper panel and the sheet grid, drawn so it can be seen and grabbed:
// a raised bar with a grip of dots in its middle, in the background colour it is given.
#pragma once

#include <QWidget>

class SplitterGrip : public QWidget
{
public:
    explicit SplitterGrip(QWidget *parent = nullptr);

    // Height of the bar, in twips: tall enough to grab, inside the gap between the strip's
    // lower arrow and the grid.
    static constexpr int HeightTwips = 105;

protected:
    void paintEvent(QPaintEvent *event) override;
};
