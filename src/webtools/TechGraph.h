// The technical-graph explorer: one of eleven graphs of the current stock with its
// parameters and a time span, opened on a technical-analysis site.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class TechGraph : public QDialog
{
    Q_OBJECT
public:
    explicit TechGraph(QWidget *owner = nullptr);

    void ChooseGraph(int index);
    void ShowParameter(int index, const QString &text, const QString &caption);
    void ShowOption(int index, const QString &caption, bool ticked);
    QString BuildGraphIndicator() const;
    QString GraphQueryAddress() const;
    void cmdQuery_Click();
    void cmdCancel_Click();
    void Slider1_Scroll(int position);

    std::array<QRadioButton *, 11> optGraph{};
    std::array<QLabel *, 5> lbl{};
    std::array<QLineEdit *, 5> D{};
    std::array<QCheckBox *, 3> chk{};
    QSlider *Slider1 = nullptr;
    QPushButton *cmdQuery = nullptr;
    QPushButton *cmdCancel = nullptr;
    QString TipText() const { return m_tip; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_tip;
};

// The chosen graph's key and the time span last chosen; they outlive the window.
extern QString GraphName;
extern int GraphTimespan;

// Shows the one explorer modeless, owned by `owner`; brings it forward when open.
TechGraph *ShowTechGraph(QWidget *owner);
TechGraph *GraphExplorer(); // null when it is not open
