// The summary options dialog: which parts the stock's summary page shows, remembered in
// the setting "SummaryOpt"; Generate builds the page and closes the dialog. While the page
// is built the dialog shows the sections' progress and ignores its buttons and Esc.
#pragma once

#include "reports/Summery.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

class SummaryOpt : public QDialog
{
    Q_OBJECT
public:
    explicit SummaryOpt(QWidget* parent = nullptr);
    ~SummaryOpt() override;

    static constexpr int BoxCount = 18;

    // Shows the stored choice in the boxes (the design's where none is stored).
    void LoadSummaryOpt();
    // Stores the boxes' states as one of the user's changes (SettingsChange): a refusal of a
    // choice the user changed is said in the settings box.
    void SaveSummaryOpt();
    [[nodiscard]] bool CheckSelection();
    void cndGenerate_Click();
    void cmdCancel_Click();

    // The stored text of the boxes' states: "," then each state and ",".
    QString SelectionText() const;
    // The states handed to the generator, in its order (boxes 0-9, 16, 10-15, 17).
    SummaryFlags Flags() const;
    bool Generating() const { return m_generating; }

    QLabel* Label1 = nullptr;
    QCheckBox* chk[BoxCount] = {};
    QLabel* lbl1 = nullptr;
    QPushButton* cndGenerate = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetState(int box, int state);
    int State(int box) const;
    void SetBusy(bool busy);
    void ShowStoredChoice();

    std::unique_ptr<Summery> m_summery;
    bool m_generating = false;
    bool m_closing = false;
    QString m_asLoaded;  // the boxes' states as they opened
};

// Opens the dialog for the selected stock, modal, owned by parent, its bottom-left corner
// at the given point (the Summary panel of the main window).
void ShowSummaryOpt(QWidget* parent, const QPoint& globalNear);
