// The first-run network settings window: mail server, news server, own address and
// the dial prompt; its Close hands over to the feedback questionnaire.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class NetSetting : public QDialog
{
    Q_OBJECT
public:
    explicit NetSetting(QWidget* parent = nullptr);

    // Pause of the set-up while the splash stays on screen (tests shorten it).
    static inline int InitDelayMs = 2000;

    // Set-up run by the window's load: fills the fields and marks the first run done.
    void init();
    bool Check1_Click(); // false when the settings file did not take it
    void cmdclose_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtData[3] = {};   // 0 mail server, 1 news server, 2 own address
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdclose = nullptr;

protected:
    void reject() override;       // no Cancel: Esc does nothing
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closing = false;
};

// Loads the window and shows it modeless, without owner; its Close releases it.
NetSetting* ShowNetSetting();
