// The settings window: six pages chosen by the links on the left, a view of the live
// values in OptionsState. OK stores them, Cancel drops what was not stored at once.
#pragma once

#include <QDialog>
#include <array>

class LinkLabel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Options : public QDialog
{
    Q_OBJECT
public:
    explicit Options(QWidget* parent = nullptr);
    ~Options() override;

    // Shows page index (0..5) and marks its link.
    void lblNav_Click(int index);
    void cmd_OK_Click();
    void cmd_cancel_Click();
    void cmdEmpty_Click();
    void cmdHelp_Click();
    void CheckForUpgrade();

    std::array<LinkLabel*, 6> lblNav{};
    std::array<QGroupBox*, 6> frm{};
    std::array<QCheckBox*, 88> chkUpdate{};
    std::array<QPushButton*, 8> cmdSelect{};
    std::array<LinkLabel*, 3> lblExc{};
    QCheckBox* chkPrompt = nullptr;
    std::array<QCheckBox*, 2> ChkNumeric{};
    QCheckBox* chkShutDown = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* cobStyle = nullptr;
    QComboBox* cobSqd = nullptr;
    QComboBox* cobVoice = nullptr;
    QLineEdit* txtNewsServ = nullptr;
    QLineEdit* txtEmailServ = nullptr;
    QLineEdit* txtEmailAddress = nullptr;
    QPushButton* cmdUpgrade = nullptr;
    QPushButton* cmdEmpty = nullptr;
    QPushButton* cmd_OK = nullptr;
    QPushButton* cmd_cancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* lblInfo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void BuildPages();
    void BuildBoxPage(int page);
    void BuildVoicePage();
    void BuildGeneralPage();
    void Refresh();
    void HighlightBox(int index);
    bool ValidateDelay(QLineEdit* field);
    void Unload();

    bool m_unloading = false;
    bool m_closing = false;
    bool m_validating = false;
};

// The one settings window, created (and so loaded) on first use.
Options* OptionsWindow();
// True while the settings window exists.
bool OptionsWindowLoaded();
