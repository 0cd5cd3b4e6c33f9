// A status-bar label that stays readable in any width: a text too long for it is set a little
// smaller, and when still too long shows its start, cut at the end, with the whole text as
// its tool tip.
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
    // True when the text is too wide for the panel even in the smaller type and is shown cut.
    bool IsCut() const;
    // The text as drawn: whole, or its start with "…" at the end.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void UpdateTip();
    int Room() const;
    QFont FittingFont() const;

    QString m_designTip;
};
