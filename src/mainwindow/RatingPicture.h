// A rating bar of the stock strip: a picture box holding the skin picture at its origin
// and a persistent drawing on top of it, where the recommendation marker is copied.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class RatingPicture : public QWidget
{
    Q_OBJECT
public:
    explicit RatingPicture(QWidget *parent = nullptr);

    bool HasPicture() const { return !m_picture.isNull(); }
    void SetPicture(const QPixmap &picture); // a null pixmap clears it
    // Clears the drawing back to the picture.
    void Cls();
    // Copies the marker into the drawing with its top-left corner at (x, 0).
    void DrawMarker(const QPixmap &marker, int x);
    void SetBorder(bool on);
    bool Border() const { return m_border; }
    // Left edge of the last marker drawn, -1 after Cls.
    int MarkerLeft() const { return m_markerX; }

signals:
    void Clicked();
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    QImage m_drawing;
    bool m_border = false;
    int m_markerX = -1;
};
