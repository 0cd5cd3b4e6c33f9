// The support request form.
#include "messaging/mail/frmSupport.h"

#include "core/Connection.h"
#include "core/settings/DialogFont.h"
#include "core/settings/SettingsChange.h"
#include "core/TextHelpers.h"
#include "core/ui/FitText.h"
#include "messaging/FirstRunWindow.h"
#include "messaging/FormKeys.h"
#include "messaging/mail/ClosedDuringSend.h"
#include "messaging/SmtpSender.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

// Grey caption of fixed height 255 at the given left, top and width; the label belongs to parent,
// so callers may drop the pointer.
QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #808080;"));
    PlaceTwips(l, left, top, width, 255);
    return l;
}

// Unwrapped multi-line box whose Tab key moves focus instead of typing a tab, so Tab walks on
// through the form's fields.
QPlainTextEdit* Box(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* b = new QPlainTextEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setLineWrapMode(QPlainTextEdit::NoWrap);
    b->setTabChangesFocus(true);
    PlaceTwips(b, left, top, width, height);
    return b;
}

} // namespace

frmSupport::frmSupport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSupport"));
    setWindowTitle(QStringLiteral("Brixantello Technical Support "));
    UseDialogFont(this);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Tracking lets mouseMoveEvent run with no button held, which is how the highlight frame is
    // hidden once the pointer leaves the three panels for the form itself.
    setMouseTracking(true);
    Build();
    // FitCaptions runs after Build because the captions only exist once Build has made them.
    FitCaptions(this);
    m_keys = new FormKeys(this, [this](int key, Qt::KeyboardModifiers m) { OnKey(key, m); });
    // Load must follow Build: Reset, which it calls, sets the combo and the radio buttons that
    // Build creates.
    Load();
}

void frmSupport::Build()
{
    auto* heading = new QLabel(QStringLiteral("Brixantello Technical Support "), this);
    QFont headingFont(QStringLiteral("Times New Roman"), 18);
    UseTitleFace(headingFont);
    headingFont.setItalic(true);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: blue;"));
    PlaceTwips(heading, 120, 60, 8100, 450);
    auto* intro = new QLabel(
        QStringLiteral(" If you have any questions, feel free to ask. Just click and submit for a prompt reply."), this);
    PlaceTwips(intro, 120, 540, 8100, 255);

    Caption(this, QStringLiteral("Name:"), 120, 900, 900);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    PlaceTwips(txtName, 1020, 870, 2900, 285);
    Caption(this, QStringLiteral("E-Mail:"), 4080, 900, 900);
    txtEmail = new QLineEdit(this);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    PlaceTwips(txtEmail, 4980, 870, 3200, 285);

    Caption(this, QStringLiteral("Which operating system are you using:"), 120, 1290, 3500);
    cboSystem = new QComboBox(this);
    cboSystem->setObjectName(QStringLiteral("cboSystem"));
    PlaceTwips(cboSystem, 3720, 1260, 2200, 300);

    // Builds one radio question. A click stores the matching entry of answers, not the caption, in
    // the member passed as answer. For example, clicking "Network" sets ConnectAnswer to
    // "Internet". The buttons array needs a slot for each caption.
    auto options = [this](const QString& question, int top, const QStringList& captions, auto& buttons,
                          QString& answer, const QStringList& answers) {
        Caption(this, question, 120, top, 3500);
        auto* group = new QWidget(this);
        PlaceTwips(group, 3720, top - 30, 4400, 300);
        for (qsizetype i = 0; i < captions.size(); ++i) {
            buttons[i] = new QRadioButton(captions[i], group);
            // Buttons sit 1450 twips apart inside their group, so the third starts at 2900.
            PlaceTwips(buttons[i], int(i) * 1450, 0, 1400, 285);
            // The lambda copies answers but holds answer by reference. That reference names a
            // member of the form, so it stays valid after Build returns.
            connect(buttons[i], &QRadioButton::clicked, this, [&answer, answers, i] { answer = answers[i]; });
        }
    };
    options(QStringLiteral("How do you connect to the Internet ?"), 1680,
            {QStringLiteral("Network"), QStringLiteral("Modem"), QStringLiteral("Don't Know")}, optConnect, ConnectAnswer,
            {QStringLiteral("Internet"), QStringLiteral("Modem"), QStringLiteral("Don't Know")});
    options(QStringLiteral("Are you connecting through a proxy server?"), 2040,
            {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Don't Know")}, optProxy, ProxyAnswer,
            {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Don't Know")});
    options(QStringLiteral("Did you get an error message?"), 2400, {QStringLiteral("Yes"), QStringLiteral("No")}, optError,
            ErrorAnswer, {QStringLiteral("Yes"), QStringLiteral("No")});

    Caption(this, QStringLiteral("If yes, what exactly did it say"), 120, 2760, 4000);
    txtError = Box(this, "txtError", 120, 3000, 8040, 700);
    Caption(this, QStringLiteral("Please describe your problem being as specific as possible:"), 120, 3780, 6000);
    txtDesc = Box(this, "txtDesc", 120, 4020, 8040, 1100);

    chkError = new QCheckBox(QStringLiteral("Send Error Log"), this);
    chkError->setObjectName(QStringLiteral("chkError"));
    chkError->setToolTip(QStringLiteral("Click to attach the error log"));
    chkError->setChecked(true);
    PlaceTwips(chkError, 120, 5220, 2000, 255);

    // The highlight drawn behind the hovered panel. It is yellow, turns green while pressed, and
    // stays hidden until the pointer enters a panel.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("background-color: yellow; border-radius: 6px;"));
    Shape1->hide();
    const QStringList captions = {QStringLiteral("Exit"), QStringLiteral("Submit"), QStringLiteral("Reset")};
    const QStringList tips = {QStringLiteral("Close (Alt X or Escape)"), QStringLiteral("Submit (Alt S)"),
                              QStringLiteral("Reset (Alt R)")};
    // The three labels act as buttons through eventFilter. Index 0 is Exit, 1 is Submit and 2 is
    // Reset, the same numbering that Panel1_Click and OnKey use.
    for (int i = 0; i < 3; ++i) {
        Panel1[i] = new QLabel(captions[i], this);
        Panel1[i]->setObjectName(QStringLiteral("Panel1_%1").arg(i));
        Panel1[i]->setToolTip(tips[i]);
        Panel1[i]->setAlignment(Qt::AlignCenter);
        Panel1[i]->setStyleSheet(QStringLiteral("color: blue;"));
        Panel1[i]->setCursor(Qt::PointingHandCursor);
        Panel1[i]->setMouseTracking(true);
        // Panels start 1200 twips apart: at 2400, 3600 and 4800.
        PlaceTwips(Panel1[i], 2400 + i * 1200, 5580, 1000, 300);
        Panel1[i]->installEventFilter(this);
    }
    PlaceTwips(Shape1, 2400, 5580, 1000, 300);
    // Kept beneath the labels so the panel text is drawn over the highlight.
    Shape1->lower();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    // Plain text, so a status string is never read as rich text.
    m_status->setTextFormat(Qt::PlainText);
    PlaceTwips(m_status, 6120, 5610, 2100, 255);

    setFixedSize(TwipsToPixels(8400), TwipsToPixels(6300));
}

void frmSupport::Load()
{
    // The items are added once here. Reset later picks index 1, which is "Windows 98".
    cboSystem->addItems({QStringLiteral("Windows 95"), QStringLiteral("Windows 98"), QStringLiteral("Windows NT"),
                         QStringLiteral("Windows 2000"), QStringLiteral("Other"), QStringLiteral("Don't Know")});
    Reset();
}

// The answer strings are set alongside the radio buttons because setChecked does not emit clicked,
// so the lambdas from Build would not update them. The e-mail is refilled from the setting rather
// than cleared.
void frmSupport::Reset()
{
    txtName->clear();
    txtError->clear();
    txtDesc->clear();
    optConnect[2]->setChecked(true);
    optProxy[2]->setChecked(true);
    optError[1]->setChecked(true);
    ConnectAnswer = QStringLiteral("Don't Know");
    ProxyAnswer = QStringLiteral("Don't Know");
    ErrorAnswer = QStringLiteral("No");
    txtEmail->setText(SettingText(QStringLiteral("Email")));
    cboSystem->setCurrentIndex(1);
}

QString frmSupport::StatusText() const
{
    return m_status->text();
}

QString frmSupport::RequestText(const QDate& date) const
{
    // Turning "\r\n" into "\n" first keeps existing pairs from becoming "\r\r\n". For example,
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    const auto crlf = [](QString text) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\n'), QStringLiteral("\r\n"));
    };
    QStringList lines = {
        QStringLiteral("Date: ") + QLocale().toString(date, QLocale::ShortFormat),
        QStringLiteral("From: ") + txtName->text(),
        QStringLiteral("Email: ") + txtEmail->text(),
        QStringLiteral("Brixantello version: ") + MailConfig::VersionText,
        QStringLiteral("Operating system: ") + cboSystem->currentText(),
        QStringLiteral("Internet Connection: ") + ConnectAnswer,
        QStringLiteral("Proxy: ") + ProxyAnswer,
        QStringLiteral("Error Massage: ") + ErrorAnswer,
        QStringLiteral("Error Descreption: ") + crlf(txtError->toPlainText()),
        QStringLiteral("*****************************************"),
        QStringLiteral("Note: ") + crlf(txtDesc->toPlainText()),
    };
    QString text = lines.join(QStringLiteral("\r\n"));
    // The log file's text is appended only while the box is checked, after a separator line.
    if (chkError->isChecked())
        text += QStringLiteral("\r\n*************************ErrorLog***********************\r\n")
            + ReadFileText(AppFile(QStringLiteral("ErrorLog.txt")));
    return text;
}

// m_sending makes Panel1_Click, SendData and CloseForm do nothing, and makes closeEvent hide the
// form instead of closing it. Disabling the panels shows the user that state.
void frmSupport::SetBusy(bool busy)
{
    m_sending = busy;
    for (QLabel* label : Panel1)
        label->setEnabled(!busy);
}

void frmSupport::SendData()
{
    // Input boxes, the connection check and DoEvents all yield to the event loop, so a second
    // Alt+S or a close can arrive during a send.
    if (m_sending || m_closing)
        return;
    // A form with all four fields empty is silently not sent.
    if (txtName->text().isEmpty() && txtEmail->text().isEmpty() && txtError->toPlainText().isEmpty()
        && txtDesc->toPlainText().isEmpty())
        return;
    // The box and the connection check yield: the window may be gone after them.
    QPointer<frmSupport> self(this);
    QString server = SettingText(QStringLiteral("EmailServer"));
    // A stored server shorter than two characters, including an empty one, counts as unset.
    if (server.size() < 2) {
        // Only an example is shown; the user types the server.
        server = InputBox(this, QStringLiteral("Please enter your mail server address.\r\nEx.: \"") + MailConfig::ExampleMailServer
                              + QStringLiteral("\""),
                          QStringLiteral("Mail Server"));
        if (!self)
            return;
        // An empty answer to the box, such as a cancel, closes the form without sending.
        if (server.isEmpty()) {
            CloseForm();
            return;
        }
        // A server the settings file refuses still carries this request, as the box says;
        // the next request asks for one again.
        SettingsChange change;
        change.Store(QStringLiteral("EmailServer"), server, QStringLiteral("the mail server"));
        change.SayIfRefused(QStringLiteral("This request is sent through the server typed all the same."));
        if (!self)
            return;
    }
    // The text is composed before anything yields, so it holds what the form showed at Submit.
    const QString request = RequestText(QDate::currentDate());
    // Busy from here: a second Send or a Close meanwhile waits for this one.
    SetBusy(true);
    // Lets the disabled panels repaint before the connection check.
    DoEvents();
    // self is tested before any member is read, since DoEvents may have deleted the form.
    // Short-circuiting skips CheckConnection once a close has begun.
    const bool connected = self && !m_closing && CheckConnection();
    if (!self)
        return;
    // m_closing can only have turned true here through closeEvent during the yields above.
    if (!connected || m_closing) {
        SetBusy(false);
        m_status->setText(QStringLiteral("Request Not Sent"));
        if (m_closing)
            SayNotSentOnClose(this, QStringLiteral("Request Not Sent"));
        return;
    }
    m_status->setText(QStringLiteral("Sending Request.."));
    // The form's own, so that the form's retire drops its line. Freed here on every way out,
    // unless a delete of the form took it along: a child of the form is never the stack's.
    const QPointer<SmtpSender> mail = new SmtpSender(this);
    const auto release = qScopeGuard([&mail] { delete mail.data(); });
    mail->Port = SmtpPort;
    const bool sent = mail->SendEmail(server, QStringLiteral("Brixantello User"), txtEmail->text(),
                                      MailConfig::SupportName, MailConfig::SupportAddress,
                                      QStringLiteral("Brixantello Technical Support Request"), request);
    if (!self)
        return;
    // Busy is cleared before DoEvents, so a close or key queued during the send is handled
    // normally.
    SetBusy(false);
    DoEvents();
    if (!sent) {
        // What was typed stays for another try, unless the user closed the form.
        m_status->setText(QStringLiteral("Request Not Sent"));
        // The closing notice is shown only when the sender reports that its window was closed. A
        // plain failure just sets the status text.
        if (self && mail && mail->WindowClosed())
            SayNotSentOnClose(this, QStringLiteral("Request Not Sent"));
        return;
    }
    m_status->setText(QStringLiteral("Request Sent"));
    // Reached only after SetBusy(false), so CloseForm's busy guard lets the close go ahead.
    CloseForm();
}

void frmSupport::Panel1_Click(int index)
{
    // Panel indices other than 0, 1 and 2 fall through and do nothing.
    if (m_sending)
        return;
    if (index == 0)
        CloseForm();
    else if (index == 1)
        SendData();
    else if (index == 2)
        Reset();
}

void frmSupport::CloseForm()
{
    if (m_sending || m_closing)
        return;
    // Setting m_closing before RollUp yields makes any Submit arriving meanwhile return at once.
    m_closing = true;
    QPointer<frmSupport> self(this);
    if (!RollUp(this))
        return;
    // RollUp may have let the form be deleted, so done is called only if it still exists.
    if (self)
        done(QDialog::Rejected);
}

void frmSupport::reject()
{
    // Escape and every other reject path go through CloseForm, so the busy guard applies to them
    // as well.
    CloseForm();
}

void frmSupport::closeEvent(QCloseEvent* event)
{
    // The window manager's close (Alt+F4, the title bar) while the request is on its way:
    // the form goes at once, which ends the send; it is freed only once the send returned.
    if (m_sending) {
        m_closing = true;
        hide();
        event->accept();
        return;
    }
    // When no send is running, the dialog's normal close handling applies.
    QDialog::closeEvent(event);
}

void frmSupport::OnKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool alt = modifiers & Qt::AltModifier;
    // Escape or Alt+X exits, Alt+S submits and Alt+R resets. Any other key is ignored.
    if (key == Qt::Key_Escape || (alt && key == Qt::Key_X))
        Panel1_Click(0);
    else if (alt && key == Qt::Key_S)
        Panel1_Click(1);
    else if (alt && key == Qt::Key_R)
        Panel1_Click(2);
}

bool frmSupport::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != Panel1[i])
            continue;
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            // The panels share y and height, so x alone tells which panel the frame covers. The
            // frame is moved only on a change, not on every mouse move.
            if (!Shape1->isVisible() || Shape1->x() != Panel1[i]->x()) {
                Shape1->setGeometry(Panel1[i]->x(), Panel1[i]->y(), Panel1[i]->width(), Panel1[i]->height());
                Shape1->show();
                // Showing the frame can raise it, so it is lowered again to stay beneath the label
                // text.
                Shape1->lower();
            }
            break;
        case QEvent::MouseButtonPress:
            Shape1->setStyleSheet(QStringLiteral("background-color: #00FF00; border-radius: 6px;"));
            break;
        case QEvent::MouseButtonRelease:
            Shape1->setStyleSheet(QStringLiteral("background-color: yellow; border-radius: 6px;"));
            // A release of any button restores yellow and is consumed, but only the left button
            // acts.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Panel1_Click(i);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSupport::mouseMoveEvent(QMouseEvent* event)
{
    // The dialog gets these moves only when the pointer is over the form, not over a panel, so the
    // highlight goes when the pointer leaves the panels.
    if (Shape1->isVisible())
        Shape1->hide();
    QDialog::mouseMoveEvent(event);
}
