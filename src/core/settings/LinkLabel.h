// A link-style label of the settings and upgrade windows: blue and underlined, a hand
// pointer, red while it is the highlighted one, and a click signal.
#pragma once

#include <QLabel>

class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
    // Pure blue, or pure red for the highlighted link.
    void SetRed(bool red);
    bool IsRed() const { return m_red; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_red = false;
};
