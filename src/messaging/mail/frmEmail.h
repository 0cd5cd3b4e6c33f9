// The mail compose window: one plain-text message through its own SMTP sender, with the
// error log appended on request. It closes only once the server took the message.
#pragma once

#include "messaging/SmtpSender.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

class frmEmail : public QDialog
{
    Q_OBJECT
public:
    explicit frmEmail(QWidget* parent = nullptr);

    void cmdSend_Click();
    void cmdClose_Click();
    // The message body Send would mail: the typed text, CR LF, and the log when ticked.
    QString MailBody() const;
    SmtpSender& Sender() { return m_sender; }
    bool Sending() const { return m_sending; }
    QString StatusText() const;

    // Email menu presets: 1 tell a friend, 2 bug report (0 leaves the window as loaded).
    void ApplyPreset(int kind);

    QLineEdit* txtFromEmail = nullptr;
    QLineEdit* txtFromName = nullptr;
    QLineEdit* txtToEmail = nullptr;
    QLineEdit* txtToName = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtBody = nullptr;
    QLineEdit* txtServer = nullptr;
    QCheckBox* chkError = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdClose = nullptr;
    QStatusBar* StatusTxt = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();
    void SetStatus(const QString& text);
    bool FieldMissing(QLineEdit* field, const QString& what, const QString& example);

    SmtpSender m_sender;
    QLabel* m_panel = nullptr;
    bool m_sending = false;
    bool m_closing = false;
};

// The tell-a-friend and bug-report texts of the Email menu.
QString TellAFriendBody();
QString BugReportBody();
