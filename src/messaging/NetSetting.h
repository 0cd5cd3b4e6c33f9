// The first-run network settings window: mail server, news server, own address and
// the dial prompt; its Close hands over to the feedback questionnaire.
#pragma once

#include <QDialog>
#include <QString>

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
    // Stores the dial prompt's choice; false when the settings file did not take it (the box
    // then shows the stored choice again, and the settings box says so).
    bool Check1_Click();
    // Stores what the user typed and the dial prompt's choice as one change (SettingsChange),
    // and goes. What the settings file refused stays in the window, which stays open for
    // another Close (the box says so). The first Close hands over to the questionnaire
    // either way, once.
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
    QString PromptText() const;
    QString PromptShown() const;

    bool m_closing = false;
    bool m_handedOver = false;  // a Close showed the questionnaire already
    QString m_asLoaded[3];      // the fields as the window opened
};

// Loads the window and shows it modeless, without owner; its Close releases it.
NetSetting* ShowNetSetting();
