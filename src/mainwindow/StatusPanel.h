// A status-bar label that stays readable in any width: a text too long for it is set a little
// smaller, and when still too long shows its start, cut at the end, with the whole text as
// its tool tip.
#pragma once

#include <QHash>
#include <QLabel>
#include <QStaticText>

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
    // How a text fits the panel and where it is drawn, worked out once for each text while
    // the panel's size and type stay: the transfer texts take turns in the panel many times
    // a page, and shaping them again on every set and every paint costs more than the fetch.
    struct Fit
    {
        QFont font;          // the type it is drawn in
        bool whole = false;  // fits in the panel's own type
        bool cut = false;    // too wide even in the smallest type
        QString shown;
        QStaticText glyphs;  // the shown text, laid out once
        QPointF at;          // where the label's own text drawing would put it
    };

    void UpdateTip();
    QRect TextRect() const;
    int Room() const;
    Fit Fitted() const;

    QString m_designTip;
    mutable QHash<QString, Fit> m_fits;
    mutable QRect m_fitsRect;
    mutable QFont m_fitsFont;
};
