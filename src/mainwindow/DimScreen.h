// The dimmed picture of the main window shown while the quit question is asked: a
// frozen copy of the client area with every other pixel black. The window frame
// belongs to the desktop's window manager here and cannot be painted by the program.
#pragma once

#include <QImage>
#include <QWidget>

class DimOverlay : public QWidget
{
    Q_OBJECT
public:
    // Takes the window's picture now and covers the window with its dimmed copy.
    explicit DimOverlay(QWidget *window);

    const QImage &Picture() const { return m_picture; }

    // The picture with a checkerboard of black pixels (the pixel at 0,0 stays).
    static QImage Checkerboard(const QImage &source);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_picture;
};
