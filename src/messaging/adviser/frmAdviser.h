// The adviser window: the weekly tip cut from Tip.Sh, the weekly-download box of the
// settings, a download of the tip on request, and two help topics.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// What the window asks of other parts of the program; unset, nothing happens.
struct AdviserHooks
{
    std::function<void()> UpdateAdvise;           // starts the tip download
    std::function<bool()> UpdateRunActive;        // an update run is under way
    std::function<void(int topic, const QString& window)> ShowHelpTopic;
};
AdviserHooks& AdviserHooksRef();

// The tip shown for the stored reply: from 9 characters before the first "Brixantello"
// to the end less its last character, after line ends are turned into CR LF blanks.
QString CutTip(const QString& reply);

class frmAdviser : public QDialog
{
    Q_OBJECT
public:
    explicit frmAdviser(QWidget* parent = nullptr);

    void init();
    void Check1_Click();
    void cmdUpdate_Click();
    void cmdFull_Click();
    void cmdHelp_Click();
    void cmdClose_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtTip = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdFull = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    void reject() override;

private:
    bool m_closing = false;
};
