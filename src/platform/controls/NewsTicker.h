// NewsTicker: the painted headline strip docked at the top of the main window. Its Caption
// holds items separated by ";"; the text scrolls smoothly from right to left, and a click
// on an item raises Click with the item's 1-based number.
#pragma once

#include <QFont>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

class NewsTicker : public QWidget
{
    Q_OBJECT
public:
    explicit NewsTicker(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    // New items start scrolling in from the right edge.
    void setCaption(const QString& caption);
    // The items of the caption as split at the divider (empty items dropped).
    QStringList Items() const { return m_items; }
    QString ItemDivider() const { return m_divider; }
    void setItemDivider(const QString& divider);

    // Placement in twips within the parent.
    int Top() const;
    void setTop(int twips);
    int Left() const;
    int Width() const;
    int Height() const;
    void setHeight(int twips);

    // Colours are blue-green-red values.
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 c);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 c);
    quint32 ClickColor() const { return m_clickColor; }
    void setClickColor(quint32 c);
    quint32 HighlightColor() const { return m_highlightColor; }
    void setHighlightColor(quint32 c);
    // Milliseconds per scroll step of one pixel (at least 1).
    int ScrollDelay() const { return m_scrollDelay; }
    void setScrollDelay(int ms);
    bool Scrolling() const { return m_timer.isActive(); }
    // Stops or restarts the movement (the text stays where it is).
    void setScrolling(bool on);

    // The 1-based item under an x position of the widget in pixels, 0 when none.
    int ItemAt(int x) const;
    // Scroll offset in pixels: the x of the text's start is width() - Offset().
    int Offset() const { return m_offset; }
    void setOffset(int pixels);

    QSize sizeHint() const override;

signals:
    void Click(int item);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void layoutItems();
    void step();
    int cycleWidth() const;

    QString m_caption;
    QString m_divider = QStringLiteral(";");
    QStringList m_items;
    QVector<int> m_itemX;     // start of each item within one cycle, pixels
    QVector<int> m_itemW;     // width of each item
    int m_textWidth = 0;      // width of one cycle of all items with separators
    int m_offset = 0;
    int m_hoverItem = 0;
    int m_pressItem = 0;
    quint32 m_backColor = 0;           // black
    quint32 m_foreColor = 0x00FFFFu;   // yellow
    quint32 m_clickColor = 0x0000FFu;  // red
    quint32 m_highlightColor = 0xFF0000u; // blue
    int m_scrollDelay = 20;
    QTimer m_timer;
};
