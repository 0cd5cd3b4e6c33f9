// A status-bar label that stays readable in any width: a text too long for it shows its
// start, cut at the end, and the whole text becomes its tool tip.
#pragma once

#include <QLabel>

class StatusPanel : public QLabel
{
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // The tool tip shown while the text fits.
    void SetDesignTip(const QString& tip);
    // Sets the text and the tip that goes with it.
    void SetStatusText(const QString& text);
    // True when the text is wider than the panel and is shown cut.
    bool IsCut() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void UpdateTip();

    QString m_designTip;
};
