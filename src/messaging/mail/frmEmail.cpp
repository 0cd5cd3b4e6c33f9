// The mail compose window.
#include "messaging/mail/frmEmail.h"

#include "core/Connection.h"
#include "core/TextHelpers.h"
#include "messaging/FirstRunWindow.h"
#include "messaging/mail/ClosedDuringSend.h"
#include "messaging/MailConfig.h"
#include "platform/controls/Twips.h"
#include "platform/files/AppPath.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Places a caption and its edit on one row: the caption sits 30 twips lower to line up with the
// edit's text, and the edit begins where the caption's width ends.
QLineEdit* Field(QWidget* parent, const char* name, const QString& label, const QString& tip, int left, int top,
                 int labelWidth, int width)
{
    auto* caption = new QLabel(label, parent);
    PlaceTwips(caption, left, top + 30, labelWidth, 255);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(tip);
    PlaceTwips(edit, left + labelWidth, top, width, 285);
    return edit;
}

} // namespace

QString TellAFriendBody()
{
    // Both links are built from the host table's maker web entry.
    return QStringLiteral("Hi,\r\nI find this private adviser amazing!\r\nYou must try it, download it from: \"")
        + HostUrlText(Host::MakerWeb, QStringLiteral("/BriF503.zip")) + QStringLiteral("\" or, go to \"")
        + HostUrlText(Host::MakerWeb, QStringLiteral("/")) + QStringLiteral("\".\r\n\r\nRegards");
}

QString BugReportBody()
{
    return QStringLiteral("Hello, I'm using ") + MailConfig::VersionText + QStringLiteral(". \r\n");
}

frmEmail::frmEmail(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_sender(this)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QStringLiteral("New Massage"));
    UseDialogFont(this);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);

    txtFromEmail = Field(this, "txtFromEmail", QStringLiteral("From:"), QStringLiteral("Email"), 120, 120, 1100, 2900);
    txtFromName = Field(this, "txtFromName", QStringLiteral("Name:"), QStringLiteral("Name"), 4260, 120, 1500, 2600);
    txtToEmail = Field(this, "txtToEmail", QStringLiteral("To:"), QStringLiteral("Recipient Email"), 120, 480, 1100, 2900);
    txtToName = Field(this, "txtToName", QStringLiteral("Recipient's Name:"), QString(), 4260, 480, 1500, 2600);
    txtSubject = Field(this, "txtSubject", QStringLiteral("Subject:"), QString(), 120, 840, 1100, 7140);
    auto* bodyLabel = new QLabel(QStringLiteral("Body:"), this);
    PlaceTwips(bodyLabel, 120, 1200, 1100, 255);
    txtBody = new QPlainTextEdit(this);
    txtBody->setObjectName(QStringLiteral("txtBody"));
    // Tab moves focus to the next control instead of typing a tab into the body.
    txtBody->setTabChangesFocus(true);
    txtBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlaceTwips(txtBody, 120, 1440, 8250, 1500);

    cmdSend = new QPushButton(QStringLiteral("&Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdSend->setToolTip(QStringLiteral("Send Email"));
    cmdSend->setDefault(true);
    PlaceTwips(cmdSend, 120, 3060, 975, 330);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close Window"));
    cmdClose->setAutoDefault(false);
    PlaceTwips(cmdClose, 1200, 3060, 975, 330);
    chkError = new QCheckBox(QStringLiteral("Send Errors Log"), this);
    chkError->setObjectName(QStringLiteral("chkError"));
    chkError->setVisible(false);
    PlaceTwips(chkError, 2400, 3090, 1800, 255);
    auto* serverLabel = new QLabel(QStringLiteral("E-Mail Server:"), this);
    PlaceTwips(serverLabel, 4440, 3090, 1300, 255);
    // The "mail." text lasts only until Load, which puts the stored server in its place, even an
    // empty one, which Send then reports as missing.
    txtServer = new QLineEdit(QStringLiteral("mail."), this);
    txtServer->setObjectName(QStringLiteral("txtServer"));
    PlaceTwips(txtServer, 5760, 3060, 2610, 285);

    StatusTxt = new QStatusBar(this);
    StatusTxt->setObjectName(QStringLiteral("StatusTxt"));
    StatusTxt->setSizeGripEnabled(false);
    m_panel = new QLabel(StatusTxt);
    m_panel->setTextFormat(Qt::PlainText);
    StatusTxt->addWidget(m_panel, 1);
    PlaceTwips(StatusTxt, 0, 3480, 8490, 300);

    setFixedSize(TwipsToPixels(8490), TwipsToPixels(3840));
    connect(cmdSend, &QPushButton::clicked, this, &frmEmail::cmdSend_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEmail::cmdClose_Click);
    // Progress texts of the sender land in the status panel as they come.
    connect(&m_sender, &SmtpSender::StatusChanged, this, &frmEmail::SetStatus);
    Load();
}

void frmEmail::Load()
{
    txtServer->setText(SettingText(QStringLiteral("EmailServer")));
    txtFromEmail->setText(SettingText(QStringLiteral("Email")));
}

void frmEmail::ApplyPreset(int kind)
{
    // In this file only kind 2 shows and ticks chkError, so the log goes only with a bug report;
    // other kinds change nothing.
    if (kind == 1) {
        txtSubject->setText(QStringLiteral("You have to try it!"));
        txtBody->setPlainText(TellAFriendBody());
    } else if (kind == 2) {
        txtSubject->setText(QStringLiteral("I would like to report on bug!"));
        txtToEmail->setText(MailConfig::SupportAddress);
        txtBody->setPlainText(BugReportBody());
        chkError->setChecked(true);
        chkError->setVisible(true);
    }
}

void frmEmail::SetStatus(const QString& text)
{
    m_panel->setText(text);
}

QString frmEmail::StatusText() const
{
    return m_panel->text();
}

QString frmEmail::MailBody() const
{
    // The box keeps line ends as LF; mail lines end with CR LF.
    QString body = txtBody->toPlainText();
    // CR LF pairs are first folded to LF so they do not become CR CR LF: "a\r\nb\nc" becomes
    // "a\nb\nc", then "a\r\nb\r\nc".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\n'), QStringLiteral("\r\n"));
    // Unticked, the log is empty and the body just ends with CR LF.
    const QString log = chkError->isChecked() ? ReadFileText(AppFile(QStringLiteral("ErrorLog.txt"))) : QString();
    return body + QStringLiteral("\r\n") + log;
}

bool frmEmail::FieldMissing(QLineEdit* field, const QString& what, const QString& example)
{
    // Only an empty field counts as missing; a field of blanks passes. On true the box has been
    // shown and the field has focus.
    if (!field->text().isEmpty())
        return false;
    MsgBox(this, what + QStringLiteral(" (Ex.: \"") + example + QStringLiteral("\")"), vbCritical,
           QStringLiteral("Please fill empty fileds"));
    field->setFocus();
    return true;
}

void frmEmail::cmdSend_Click()
{
    if (m_sending || m_closing)
        return;
    if (!CheckConnection())
        return;
    // || stops at the first missing field, so the server is checked first and at most one box
    // appears per click.
    if (FieldMissing(txtServer, QStringLiteral("You must enter your Email server"), MailConfig::ExampleMailServer)
        || FieldMissing(txtToEmail, QStringLiteral("You must enter Recipient's E-mail address"), MailConfig::ExampleAddress))
        return;
    const QString body = MailBody();
    // m_sending blocks a second Send and any close through cmdClose_Click until the send returns;
    // the disabled buttons show the same to the user.
    m_sending = true;
    cmdSend->setEnabled(false);
    cmdClose->setEnabled(false);
    QPointer<frmEmail> self(this);
    const bool sent = m_sender.SendEmail(txtServer->text(), txtFromName->text(), txtFromEmail->text(), txtToName->text(),
                                         txtToEmail->text(), txtSubject->text(), body);
    // The window may be freed while the send waits; nothing of it is touched then.
    if (!self)
        return;
    m_sending = false;
    cmdSend->setEnabled(true);
    cmdClose->setEnabled(true);
    if (!sent) {
        // Nothing typed is lost: the window stays for another try, unless the user closed it.
        SetStatus(QStringLiteral("Mail Not Sent"));
        // Only a send ended by the user's close gets the box; other failures show just the status
        // text.
        if (m_sender.WindowClosed())
            SayNotSentOnClose(this, QStringLiteral("Mail Not Sent"));
        return;
    }
    SetStatus(QStringLiteral("Mail Sent"));
    QApplication::beep();
    // m_sending is already false here, so this close goes through after the beep.
    cmdClose_Click();
}

void frmEmail::cmdClose_Click()
{
    // While sending, this path refuses to close; the window-manager close handled in closeEvent is
    // the one way out then.
    if (m_sending || m_closing)
        return;
    m_closing = true;
    QPointer<frmEmail> self(this);
    // The window may be freed during RollUp, so done runs only if it still exists.
    if (!RollUp(this))
        return;
    if (self)
        done(QDialog::Rejected);
}

void frmEmail::reject()
{
    // Esc reuses the guarded close, so it too waits for a running send.
    cmdClose_Click();
}

void frmEmail::closeEvent(QCloseEvent* event)
{
    // The window manager's close (Alt+F4, the title bar) while the server keeps the send
    // waiting: the window goes at once, which ends the send; the window is freed only once
    // the send has returned.
    if (m_sending) {
        // Setting m_closing makes any later Send or Close click return at once.
        m_closing = true;
        hide();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}
