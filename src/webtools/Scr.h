// The stock screen: eight groups of criteria and an industry list turned into the address
// of a screening service's result page.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class Scr : public QDialog
{
    Q_OBJECT
public:
    explicit Scr(QWidget *parent = nullptr);

    void cmdShow_Click();
    void cmdReset_Click();
    void cmdHelp_Click();
    void cmdClose_Click();

    // The groups in the order of the query: sandp, book, pe, est, analyst, peg, hist, yield.
    enum Group { SP, PBV, PER, FYEEG, Analysts, PEG, HEEG, CDY, GroupCount };
    QButtonGroup *Options(Group g) const { return m_groups[g]; }
    QRadioButton *Option(Group g, int index) const;
    QListWidget *lstIndestry = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdReset = nullptr;
    QPushButton *cmdHelp = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Recolour(Group g);
    std::array<QButtonGroup *, GroupCount> m_groups{};
    QPixmap m_tile;
};

// The one stock screen, loaded on first use; null when it is not loaded.
Scr *ScreenWindow(bool load = true);
