// A link-style label of the stock dialogs: blue, red under the pointer, green while
// pressed; a release over it is a click.
#pragma once

#include <QLabel>

class ActionLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Look { Blue, Red, Green };

    ActionLabel(const QString &text, QWidget *parent);

    Look look() const { return m_look; }
    void setLook(Look look);

signals:
    void hovered();
    void pressed();
    void released();
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    Look m_look = Look::Blue;
};
