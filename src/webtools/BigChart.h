// The chart explorer: period, frequency, display, indicators and comparison of an
// interactive price chart of the current stock, with its options kept in "ChartOpt".
#pragma once

#include "core/WebQueries.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class BigChart : public QDialog
{
    Q_OBJECT
public:
    explicit BigChart(QWidget *owner = nullptr);

    void FillChartLists();
    void FillFrequencies(bool intraday);
    void LoadChartOptions();
    void ResetChartOptions();
    QString ChartQueryAddress() const;
    void QueryChart();

    void cmdQuery_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void Slider1_Scroll(int position);

    // The lists in the order of the saved options.
    QComboBox *List(ChartListId id) const { return m_lists[size_t(id)]; }
    QSlider *Slider1 = nullptr;
    QLineEdit *txtMaval = nullptr;
    QLineEdit *txtSbl = nullptr;
    QPushButton *cmdQuery = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdReset = nullptr;
    QPushButton *cmdCancel = nullptr;
    QString TipText() const { return m_tip; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The shown position chooses its frequency set; `frequency` is reselected when it fits.
    void ApplyShownPeriod(int frequency);
    std::array<QComboBox *, 8> m_lists{};
    QString m_tip;
};

// Shows the one chart explorer modeless, owned by `owner`; brings it forward when open.
BigChart *ShowBigChart(QWidget *owner);
BigChart *ChartExplorer(); // null when it is not open
