// A status-bar label that stays readable in any width: a text too long for it is set a little
// smaller, and when still too long shows its start, cut at the end, with the whole text as
// its tool tip.
#pragma once

#include <QHash>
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
    // How a text fits the panel, worked out once for each text while the room and type stay:
    // the transfer texts take turns in the panel many times a page, and shaping them at
    // several sizes on every set and every paint costs more than the fetch itself.
    struct Fit
    {
        QFont font;          // the type it is drawn in
        bool whole = false;  // fits in the panel's own type
        bool cut = false;    // too wide even in the smallest type
        QString shown;
    };

    void UpdateTip();
    int Room() const;
    Fit Fitted() const;

    QString m_designTip;
    mutable QHash<QString, Fit> m_fits;
    mutable int m_fitsRoom = -1;
    mutable QFont m_fitsFont;
};
