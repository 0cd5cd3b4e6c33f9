// The feedback questionnaire window and its outbox message.
#include "messaging/Thanks.h"

#include "core/ErrorLog.h"
#include "core/settings/DialogFont.h"
#include "core/settings/SettingsChange.h"
#include "core/ui/FitText.h"
#include "messaging/FeedbackMessage.h"
#include "messaging/FirstRunHooks.h"
#include "messaging/FirstRunWindow.h"
#include "messaging/MailConfig.h"
#include "messaging/QuestionnaireLists.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/OneWindow.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "stocks/StockFiles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>

namespace {

const QColor Background(0xFF, 0xFF, 0xE8);
const QColor QuestionColour(0x40, 0x40, 0x40);
const QColor TitleColour(0x00, 0x00, 0xC0);
const QColor RuleColour(0x80, 0x80, 0x80);

// A QPointer, so it reads null once the window's deleteLater has run.
QPointer<Thanks> g_open;

// The stored "don't show again" choice; none stored reads as ticked.
bool ThanksStored()
{
    // Empty or "1" (blanks ignored) reads as ticked; any other stored text, such as "0", reads as
    // unticked.
    const QString stored = SettingText(QStringLiteral("Thanks"));
    return stored.isEmpty() || stored.trimmed() == QLatin1String("1");
}

// Runs one logged procedure: the first failure goes to the error log and ends it.
template <typename Body>
void Logged(const QString& where, Body body)
{
    // Only VbError and std::exception are caught and logged; any other exception leaves this
    // function.
    try {
        body();
    } catch (const VbError& e) {
        LogError(e, where);
    } catch (const std::exception& e) {
        LogError(QString::fromLocal8Bit(e.what()), 0, QString(), where);
    }
}

QLabel* Question(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QuestionColour);
    label->setPalette(p);
    // Only labels taller than 300 twips wrap. For example, "Where did you hear about us?" at 375
    // wraps; the 255-high questions stay on one line.
    label->setWordWrap(height > 300);
    PlaceTwips(label, left, top, width, height);
    FitText(label);
    return label;
}

QComboBox* List(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    PlaceTwips(box, left, top, width, height);
    return box;
}

QFrame* Rule(QWidget* parent, int top)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, RuleColour);
    line->setPalette(p);
    // Starting 15 twips above top with a height of 30 centres the rule on top. It spans from 240
    // to 8640 twips, the questions' own left margin.
    PlaceTwips(line, 240, top - 15, 8400, 30);
    return line;
}

QStringList SortedNoCase(QStringList items)
{
    // A stable sort, so entries that differ only in case keep the order they came in.
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return items;
}

} // namespace

Thanks::Thanks(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Thanks"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Background);
    setPalette(p);
    setAutoFillBackground(true);
    UseDialogFont(this);
    Build();
    SizeAndCentreTwips(this, 8790, 5265);
    // Load must follow Build: it fills the boxes Build made and ticks chkPrompt, whose toggled
    // slot Build has already connected.
    Load();
}

void Thanks::Build()
{
    auto* title = new QLabel(QStringLiteral("Thank you for choosing Brixantello. The fastest and smarter way to collect "
                                            "finance information from the web"),
                             this);
    title->setObjectName(QStringLiteral("Label7"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont titleFont(QStringLiteral("Times New Roman"));
    UseTitleFace(titleFont);
    titleFont.setPointSizeF(11.25);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title->setFont(titleFont);
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, TitleColour);
    title->setPalette(tp);
    PlaceTwips(title, 240, 0, 8175, 495);

    auto* intro = new QLabel(QStringLiteral("In order to better serve you and help us keep Brixantello up-to-date, Please "
                                            "answer these few questions:"),
                             this);
    intro->setObjectName(QStringLiteral("Label8"));
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    PlaceTwips(intro, 240, 600, 8415, 375);

    Rule(this, 1080);
    Question(this, QStringLiteral("What is your age group?"), 240, 1320, 2295, 255);
    cboGroup = List(this, "cboGroup", 2160, 1320, 1815, 315);
    Question(this, QStringLiteral("Have you purchased anything on the Internet before?"), 4080, 1320, 3855, 255);
    cboPar = List(this, "cboPar", 7920, 1320, 735, 315);
    Question(this, QStringLiteral("What is your gender?"), 240, 1680, 1815, 255);
    cboGender = List(this, "cboGender", 2160, 1680, 1815, 315);
    Question(this, QStringLiteral("Where did you hear about us? "), 4080, 1680, 1695, 375);
    cboWhere = List(this, "cboWhere", 5880, 1680, 2775, 315);
    Question(this, QStringLiteral("What country you live in?"), 240, 2040, 1935, 255);
    cboCountry = List(this, "cboCountry", 2160, 2040, 1815, 315);
    // The country box takes typing so a name can be found quickly. NoInsert keeps the typed text
    // out of the list.
    cboCountry->setEditable(true);
    cboCountry->setInsertPolicy(QComboBox::NoInsert);
    Question(this, QStringLiteral("Zip Code?"), 240, 2400, 1335, 255);
    txtZip = new QLineEdit(this);
    txtZip->setObjectName(QStringLiteral("txtZip"));
    PlaceTwips(txtZip, 2160, 2400, 735, 285);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Never shown. SendData fills it with the stored own address and reads it back as the sender.
    Text1->setVisible(false);
    PlaceTwips(Text1, 5880, 2520, 1815, 285);

    Question(this, QStringLiteral("Comments:"), 240, 2880, 1215, 255);
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtComments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the comments box instead of being typed into it, so the tab order set below still
    // works.
    txtComments->setTabChangesFocus(true);
    PlaceTwips(txtComments, 240, 3120, 5535, 1365);

    QLabel* policy = Question(this, QStringLiteral("Private Policy"), 6000, 3360, 1815, 255);
    policy->setObjectName(QStringLiteral("Label6"));
    QFont underlined = policy->font();
    underlined.setUnderline(true);
    policy->setFont(underlined);
    // Fitted again because the underline has changed the font the label measures with.
    FitText(policy);
    QLabel* privacy = Question(this,
                               QStringLiteral("The information you provide will be \nheld in strict confidence.\n"
                                              "For more information, please see our \nInternet privacy policy"),
                               6000, 3600, 2655, 855);
    privacy->setObjectName(QStringLiteral("Text2"));
    privacy->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    privacy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Wrapping is turned back off here, so only the text's own line breaks split it.
    privacy->setWordWrap(false);
    FitText(privacy);

    Rule(this, 4800);
    chkPrompt = new QCheckBox(QStringLiteral("Don't Show this massage anymore."), this);
    chkPrompt->setObjectName(QStringLiteral("chkPrompt"));
    QFont italic = chkPrompt->font();
    italic.setItalic(true);
    chkPrompt->setFont(italic);
    PlaceTwips(chkPrompt, 240, 4920, 3135, 255);
    // Every change of the box, also the one made by the load, stores the setting.
    connect(chkPrompt, &QCheckBox::toggled, this, &Thanks::chkPrompt_Click);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // As the default button, Enter clicks Close as well.
    cmdClose->setDefault(true);
    cmdClose->setAutoDefault(true);
    PlaceTwips(cmdClose, 7200, 4920, 1455, 315);
    connect(cmdClose, &QPushButton::clicked, this, &Thanks::cmdClose_Click);

    setTabOrder(cboGroup, cboPar);
    setTabOrder(cboPar, cboGender);
    setTabOrder(cboGender, cboWhere);
    setTabOrder(cboWhere, cboCountry);
    setTabOrder(cboCountry, txtZip);
    setTabOrder(txtZip, txtComments);
    setTabOrder(txtComments, chkPrompt);
    setTabOrder(chkPrompt, cmdClose);
    // This platform's fonts run wider than the design's: no question or choice is cut.
    FitCaptions(this);
}

void Thanks::Load()
{
    Logged(QStringLiteral("Thanks_Form_Load"), [this] {
        // m_loading is true only during this block and is restored even when a step throws. It
        // lets chkPrompt_Click tell the load's own change apart from the user's.
        const QScopedValueRollback<bool> loading(m_loading, true);
        // Set before the lists are filled. The box starts unticked, so toggled fires only when the
        // stored choice reads as ticked; a stored "0" stores nothing.
        chkPrompt->setChecked(ThanksStored());
        cboGroup->addItems(AgeGroups());
        cboGender->addItems(SortedNoCase({QStringLiteral("Male"), QStringLiteral("Female")}));
        cboPar->addItems(SortedNoCase({QStringLiteral("Yes"), QStringLiteral("No")}));
        cboCountry->addItems(SortedNoCase(CountryNames()));
        cboWhere->addItems(HeardSources());
        // No answer is preselected, so an untouched box reads as empty text in SendData.
        for (QComboBox* box : {cboGroup, cboGender, cboPar, cboCountry, cboWhere})
            box->setCurrentIndex(-1);
        // The country box is editable, so its typed text is cleared too. An empty country counts
        // as unanswered in SendData.
        cboCountry->clearEditText();
    });
}

void Thanks::chkPrompt_Click()
{
    const QString value = chkPrompt->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The load puts the stored choice in the box, storing it only when none was stored: a
    // file that refuses that loses nothing, as a missing choice reads the same.
    if (m_loading) {
        StoreSetting(QStringLiteral("Thanks"), value);
        return;
    }
    // When the settings file refuses the value, the restore puts the stored choice back. The
    // blocker stops that change from calling this slot again and storing once more.
    StoreUserSetting(QStringLiteral("Thanks"), value, QStringLiteral("\"Don't Show this massage anymore\""), [this] {
        const QSignalBlocker quiet(chkPrompt);
        chkPrompt->setChecked(ThanksStored());
    });
}

bool Thanks::SendData()
{
    // Starts true, so a questionnaire with nothing to send, a cancelled server prompt or a logged
    // failure all count as queued and let the window go.
    bool queued = true;
    Logged(QStringLiteral("Thanks_SendData"), [this, &queued] {
        SettingsChange change;
        // Only comments, country and gender decide whether there is anything to send. An age group
        // or zip code alone sends nothing.
        if (txtComments->toPlainText().isEmpty() && cboCountry->currentText().isEmpty()
            && cboGender->currentText().isEmpty())
            return;
        // A stored server shorter than two characters counts as none.
        if (SettingText(QStringLiteral("EmailServer")).size() < 2) {
            // Only an example in the prompt: no server is offered as the answer.
            const QString server = InputBox(this, QStringLiteral("Please enter your mail server address.\r\nEx.: \"%1\"")
                                                .arg(MailConfig::ExampleMailServer),
                                            QStringLiteral("Mail Server"), QString());
            if (server.isEmpty())
                return;
            // Stored in the same change as the message below, so both are written together.
            change.Store(QStringLiteral("EmailServer"), server, QStringLiteral("the mail server"));
        }
        Text1->setText(SettingText(QStringLiteral("Email")));
        FeedbackAnswers answers;
        // The date uses the system locale's short date format.
        answers.Date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        answers.From = Text1->text();
        answers.Group = cboGroup->currentText();
        answers.Gender = cboGender->currentText();
        answers.Country = cboCountry->currentText();
        answers.Zip = txtZip->text();
        answers.Purchase = cboPar->currentText();
        answers.Heard = cboWhere->currentText();
        // The plain-text box gives LF line breaks; they go into the message as CR LF.
        answers.Comments = txtComments->toPlainText().replace(QChar('\n'), QStringLiteral("\r\n"));
        // False only when the settings file refused the composed message.
        queued = change.Store(QStringLiteral("Q_Message"), ComposeFeedbackMessage(answers),
                              QStringLiteral("your answers to the questionnaire"));
        change.SayIfRefused(queued ? QString() : QStringLiteral("Your answers stay in this window."));
    });
    return queued;
}

void Thanks::cmdClose_Click()
{
    // The yields below can deliver a second click or Enter. m_closing makes that click return at
    // once, and while it is set, closeEvent lets the window close.
    if (m_closing)
        return;
    m_closing = true;
    Logged(QStringLiteral("Thanks_cmdclose_Click"), [this] {
        // The window may be closed while this yields; the program's own steps still run.
        QPointer<Thanks> self(this);
        const bool queued = SendData();
        // Queued, the window goes; the start-up's steps below yield before its roll-up, and a
        // reopen meanwhile must make a new window.
        if (queued && self)
            MarkLeaving(this);
        // The start-up goes on at the first Close, whether the answers were queued or not.
        const bool handOver = !m_handedOver;
        m_handedOver = true;
        DoEvents();
        if (handOver) {
            // Order of the start-up: read the portfolio, show the main window through the hook,
            // roll this window up, then read the stocks.
            ReadPortfolio();
            DoEvents();
            if (ShowMainWindowHook)
                ShowMainWindowHook();
            DoEvents();
        }
        // Refused: clearing m_closing lets Close be pressed again and makes closeEvent ignore
        // other close routes again.
        if (!queued) {
            // The settings file refused the answers: they stay here for another Close.
            if (self)
                m_closing = false;
        } else if (self && RollUp(this)) {
            hide();
            // Deferred, because this code is still running inside the window's own slot.
            deleteLater();
        }
        if (handOver) {
            ReadStocks();
            DoEvents();
        }
    });
}

// Empty, so Esc does not close the window.
void Thanks::reject()
{
}

void Thanks::closeEvent(QCloseEvent* event)
{
    // No control box: Close (or Enter) is the only way out.
    if (!m_closing)
        event->ignore();
}

void Thanks::paintEvent(QPaintEvent* event)
{
    // Drawn after the dialog's own background so the edge sits on top. The rectangle is one pixel
    // smaller so the right and bottom lines fall inside the window.
    QDialog::paintEvent(event);
    // A captionless window still shows its edge.
    QPainter painter(this);
    painter.setPen(RuleColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

Thanks* ShowThanks()
{
    // g_open holds the window that is open. Per the Close's own note, a window marked leaving by
    // MarkLeaving must not be reused, so a reopen then builds a new one.
    Thanks* window = OpenOrNew(g_open, [] { return new Thanks; });
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
