// The feedback questionnaire: thanks the user, asks a few questions, and on Close
// queues the answers as the outbox message and completes the program's start-up. Answers
// the settings file refuses stay in the window, open for another Close.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Thanks : public QDialog
{
    Q_OBJECT
public:
    explicit Thanks(QWidget* parent = nullptr);

    void chkPrompt_Click();
    void cmdClose_Click();
    // Composes the message from the answers and stores it as "Q_Message". False when the
    // settings file refused it (said in the box): the answers are not queued.
    bool SendData();

    QComboBox* cboGroup = nullptr;
    QComboBox* cboGender = nullptr;
    QComboBox* cboPar = nullptr;
    QComboBox* cboWhere = nullptr;
    QComboBox* cboCountry = nullptr;
    QLineEdit* txtZip = nullptr;
    QLineEdit* Text1 = nullptr;          // never visible: the stored "Email"
    QPlainTextEdit* txtComments = nullptr;
    QCheckBox* chkPrompt = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void reject() override;              // no Cancel: Esc does nothing
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Load();
    void Build();

    bool m_closing = false;
    bool m_loading = false;
    bool m_handedOver = false;   // a Close showed the main window already
};

// Shows the questionnaire modeless, without owner (the open one when it is up already).
Thanks* ShowThanks();
