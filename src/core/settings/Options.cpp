// The settings window: building its pages and handling its controls.
#include "core/settings/Options.h"

#include "core/Connection.h"
#include "core/settings/DialogFont.h"
#include "core/settings/frmUpgrade.h"
#include "core/settings/LinkLabel.h"
#include "core/settings/OptionsLists.h"
#include "core/settings/OptionsState.h"
#include "core/settings/SettingsHooks.h"
#include "core/settings/UpdateBoxTable.h"
#include "core/settings/VersionCheck.h"
#include "core/ui/Effects.h"
#include "core/ui/FitText.h"
#include "platform/events/DoEvents.h"
#include "platform/events/OneWindow.h"
#include "platform/files/AppPath.h"
#include "platform/MousePointers.h"
#include "platform/MsgBox.h"
#include "platform/runtime/Variant.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {

// A QPointer, so it becomes null once the window deleted by Unload's deleteLater is gone.
// OptionsWindow and OptionsWindowLoaded read it to find the open window.
QPointer<Options> g_window;
// A check for a new version is waiting for its answer (one at a time).
bool g_checking = false;

// Layout in pixels: links on the left, the page frames on the right, buttons below.
constexpr int FrameLeft = 136;
constexpr int FrameWidth = 520;
constexpr int FrameHeight = 290;
// 136 + 520 + 8 = 664 pixels wide, and 290 + 44 = 334 high: the frame plus the button row below
// it.
constexpr int WindowWidth = FrameLeft + FrameWidth + 8;
constexpr int WindowHeight = FrameHeight + 44;
constexpr int RowHeight = 17;
constexpr int FirstRow = 20;

// A row of kPages. Its index is the page number shared by lblNav, frm, kPageKeys and
// OptionsState::CurrentPage.
struct PageInfo
{
    const char* link;
    const char* tooltip;
    const char* frame;
};
constexpr PageInfo kPages[6] = {
    {"Daily Consultation", "Select daily consultation update options (Alt D)", "Daily Consultation"},
    {"Stocks Data", "Select stock data update options (Alt S)", "Stocks Data"},
    {"Market Data", "Select market data and Ipo's update options (Alt M)", "Market Data"},
    {"Funds", "", "Funds"},
    {"Voice Options", "Voice Options (Alt V)", "Voice"},
    {"General Options", "Brixantello general options (Alt G)", "General Options"},
};

// Alt + these keys choose the pages in order.
constexpr Qt::Key kPageKeys[6] = {Qt::Key_D, Qt::Key_S, Qt::Key_M, Qt::Key_F, Qt::Key_V, Qt::Key_G};

// Traced for "&Daily && Weekly": "&&" becomes "\x01", giving "&Daily \x01 Weekly". Removing "&"
// gives "Daily \x01 Weekly", and restoring gives "Daily && Weekly", which Qt shows as "Daily &
// Weekly". The "\x01" placeholder would be turned into "&&" if a caption already held that
// character.
QString ShownCaption(const QString& stored)
{
    // A doubled "&" shows one "&"; a single one would mark a key in Qt, so none is used.
    QString shown = stored;
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QChar('&'));
    shown.replace(QStringLiteral("\x01"), QStringLiteral("&&"));
    return shown;
}

QLabel* FieldLabel(QWidget* parent, const QString& text, int x, int y, int width)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // Shifted 3 pixels down so that the label's text lines up with the 22-pixel edit or list
    // placed at the same y.
    label->setGeometry(x, y + 3, width, RowHeight);
    return label;
}

// Removes only the files directly in the folder, hidden and system ones included. Subfolders and
// their contents stay, and a file that cannot be removed is passed over silently.
void DeleteFilesIn(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

bool AskYes(QWidget* owner, const QString& prompt, const QString& title)
{
    // The second button, No, is the default, so Enter declines.
    return MsgBox(owner, prompt, vbYesNo | vbExclamation | vbDefaultButton2, title) == vbYes;
}

} // namespace

Options::Options(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Options"));
    UseDialogFont(this);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    setAutoFillBackground(true);
    setFixedSize(WindowWidth, WindowHeight);

    // The state is loaded before the controls are built. Refresh then fills them, and lblNav_Click
    // reopens the page stored in CurrentPage.
    OptionsState& state = OptionsState::Instance();
    state.EnsureLoaded();
    BuildPages();
    FitCaptions(this);
    Refresh();
    lblNav_Click(state.CurrentPage);

    // Updates the one box with its signals blocked, so setChecked does not call SetBox back and
    // echo the change into the state.
    connect(&state, &OptionsState::BoxChanged, this, [this](int i) {
        const QSignalBlocker block(chkUpdate[size_t(i)]);
        chkUpdate[size_t(i)]->setChecked(OptionsState::Instance().Box(i) != 0);
    });
    connect(&state, &OptionsState::Changed, this, &Options::Refresh);
    // Installed on the application, not the dialog, so Alt keys reach the filter from whichever
    // control has the focus. The destructor removes it.
    qApp->installEventFilter(this);
}

Options::~Options()
{
    qApp->removeEventFilter(this);
}

void Options::BuildPages()
{
    for (int i = 0; i < 6; ++i) {
        lblNav[size_t(i)] = new LinkLabel(QString::fromLatin1(kPages[i].link), this);
        lblNav[size_t(i)]->setObjectName(QStringLiteral("lblNav%1").arg(i));
        lblNav[size_t(i)]->setToolTip(QString::fromLatin1(kPages[i].tooltip));
        lblNav[size_t(i)]->setGeometry(12, 16 + i * 26, FrameLeft - 20, 20);
        connect(lblNav[size_t(i)], &LinkLabel::clicked, this, [this, i] { lblNav_Click(i); });

        frm[size_t(i)] = new QGroupBox(QString::fromLatin1(kPages[i].frame), this);
        frm[size_t(i)]->setObjectName(QStringLiteral("frm%1").arg(i));
        // All six frames share one geometry and overlap; lblNav_Click leaves only one visible.
        frm[size_t(i)]->setGeometry(FrameLeft, 4, FrameWidth, FrameHeight);
        // Mouse tracking lets a move over the frame reach eventFilter without a button held; that
        // move clears the box highlight.
        frm[size_t(i)]->setMouseTracking(true);
        frm[size_t(i)]->installEventFilter(this);
    }
    // Pages 0 to 3 are check-box pages, page 4 is the voice page and page 5 the general page.
    // kPages, frm and lblNav follow the same order.
    for (int page = 0; page < 4; ++page)
        BuildBoxPage(page);
    BuildVoicePage();
    BuildGeneralPage();

    const int buttonsTop = FrameHeight + 12;
    cmd_OK = new QPushButton(QStringLiteral("&OK"), this);
    cmd_OK->setObjectName(QStringLiteral("cmd_OK"));
    cmd_OK->setDefault(true);
    cmd_OK->setGeometry(FrameLeft, buttonsTop, 80, 25);
    connect(cmd_OK, &QPushButton::clicked, this, &Options::cmd_OK_Click);
    cmd_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmd_cancel->setObjectName(QStringLiteral("cmd_cancel"));
    cmd_cancel->setGeometry(FrameLeft + 88, buttonsTop, 80, 25);
    connect(cmd_cancel, &QPushButton::clicked, this, &Options::cmd_cancel_Click);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setGeometry(FrameLeft + 176, buttonsTop, 80, 25);
    connect(cmdHelp, &QPushButton::clicked, this, &Options::cmdHelp_Click);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);
    QPalette info = lblInfo->palette();
    info.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblInfo->setPalette(info);
    lblInfo->setGeometry(FrameLeft + 264, buttonsTop + 4, FrameWidth - 264, 18);
}

void Options::BuildBoxPage(int page)
{
    QGroupBox* frame = frm[size_t(page)];
    // Each box is stored in chkUpdate at its update-box index, and its toggle writes that index
    // into OptionsState. Refresh, HighlightBox and eventFilter rely on every index below
    // OptionsBoxCount having been made on some page.
    auto makeBox = [&](int index, int x, int y, int width) {
        auto* box = new QCheckBox(ShownCaption(UpdateBox(index).Caption), frame);
        box->setObjectName(QStringLiteral("chkUpdate%1").arg(index));
        box->setEnabled(UpdateBox(index).Enabled);
        box->setGeometry(x, y, width, RowHeight);
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this,
                [index](bool on) { OptionsState::Instance().SetBox(index, on ? 1 : 0); });
        chkUpdate[size_t(index)] = box;
    };
    auto column = [&](int from, int to, int x, int width, int top = FirstRow) {
        for (int i = from; i <= to; ++i)
            makeBox(i, x, top + (i - from) * RowHeight, width);
    };
    // Builds the pair of select buttons first and first + 1, 92 pixels apart. The tooltip says
    // "select" or "clear" by the button's Value.
    auto buttons = [&](int first, int x, int y) {
        for (int b = first; b < first + 2; ++b) {
            const SelectButtonInfo& info = SelectButton(b);
            auto* button = new QPushButton(info.Caption, frame);
            button->setObjectName(QStringLiteral("cmdSelect%1").arg(b));
            button->setToolTip(info.Value ? QStringLiteral("Click to select all options")
                                          : QStringLiteral("Click to clear all options"));
            button->setGeometry(x + (b - first) * 92, y, 86, 24);
            connect(button, &QPushButton::clicked, this, [b] { OptionsState::Instance().ApplySelectButton(b); });
            cmdSelect[size_t(b)] = button;
        }
    };

    switch (page) {
    case 0: {
        // Places three boxes to a row: index 18 gives column (18 - 15) % 3 = 0 and row 1, so x 8
        // and y 20 + 17 = 37.
        for (int i = 15; i <= 19; ++i)
            makeBox(i, 8 + ((i - 15) % 3) * 168, FirstRow + ((i - 15) / 3) * RowHeight, 166);
        const int headTop = FirstRow + 2 * RowHeight + 6;
        // Left to right the columns are NASDAQ, NYSE and AMEX; indexed here by column number.
        const int columnsX[3] = {104, 58, 8};
        for (int c = 0; c < ExchangeCount; ++c) {
            auto* link = new LinkLabel(ExchangeCaption(c), frame);
            link->setObjectName(QStringLiteral("lblExc%1").arg(c));
            link->setToolTip(QStringLiteral("Click to select / unselect"));
            link->setGeometry(columnsX[c], headTop, 48, RowHeight);
            connect(link, &LinkLabel::clicked, this, [c] { OptionsState::Instance().ToggleExchange(c); });
            lblExc[size_t(c)] = link;
            const QList<int> boxes = ExchangeBoxes(c);
            // Boxes of column 0 are 240 wide at the heading's x. The other columns' boxes are 20
            // wide and set 12 pixels in under their heading.
            for (int row = 0; row < boxes.size(); ++row)
                makeBox(boxes[row], columnsX[c] + (c == 0 ? 0 : 12), headTop + RowHeight + 2 + row * RowHeight,
                        c == 0 ? 240 : 20);
        }
        buttons(2, 340, headTop + RowHeight + 2);
        break;
    }
    case 1:
        // Stock data uses indexes 0 to 14. Market data uses 50 to 60 and 83 to 87, and funds uses
        // 61 to 82.
        column(0, 7, 8, 250);
        column(8, 14, 262, 250);
        buttons(0, 262, FirstRow + 8 * RowHeight + 8);
        break;
    case 2:
        column(50, 60, 8, 250);
        column(83, 87, 262, 250);
        buttons(4, 262, FirstRow + 6 * RowHeight + 8);
        break;
    case 3:
        column(61, 75, 8, 270);
        column(76, 82, 280, 236);
        buttons(6, 280, FirstRow + 8 * RowHeight + 8);
        break;
    default:
        break;
    }
}

void Options::BuildVoicePage()
{
    QGroupBox* frame = frm[4];
    FieldLabel(frame, QStringLiteral("Select Broadcaster:"), 16, 30, 130);
    cobVoice = new QComboBox(frame);
    cobVoice->setObjectName(QStringLiteral("cobVoice"));
    cobVoice->addItems(VoiceEntries());
    cobVoice->setGeometry(150, 30, 200, 22);
    // activated fires only for a user's choice, so Refresh setting the index does not store a
    // voice.
    connect(cobVoice, &QComboBox::activated, this, [](int i) { OptionsState::Instance().SelectVoice(i); });
}

void Options::BuildGeneralPage()
{
    QGroupBox* frame = frm[5];
    auto check = [&](const char* name, const QString& text, const QString& tip, int y) {
        auto* box = new QCheckBox(text, frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(tip);
        box->setGeometry(12, y, 256, RowHeight + 2);
        return box;
    };
    chkPrompt = check("chkPrompt", QStringLiteral("Prompt me to dial when connection is neaded"),
                      QStringLiteral("Prompt For Dial"), 22);
    ChkNumeric[0] = check("ChkNumeric0", QStringLiteral("Display as fractions"),
                          QStringLiteral("Show Prices In Fraction / Decimal"), 44);
    ChkNumeric[1] = check("ChkNumeric1", QStringLiteral("Volume in 100's"), QStringLiteral("Show Volume In 100's"), 66);
    chkShutDown = check("chkShutDown", QStringLiteral("Confirm on exit"), QString(), 88);
    connect(chkPrompt, &QCheckBox::toggled, this, [](bool on) { OptionsState::Instance().SetPrompt(on ? 1 : 0); });
    connect(chkShutDown, &QCheckBox::toggled, this, [](bool on) { OptionsState::Instance().SetShutDown(on ? 1 : 0); });
    // Fractions and Volume are written as fields directly, while Prompt and ShutDown go through
    // setters.
    connect(ChkNumeric[0], &QCheckBox::toggled, this, [](bool on) { OptionsState::Instance().Fractions = on ? 1 : 0; });
    connect(ChkNumeric[1], &QCheckBox::toggled, this, [](bool on) { OptionsState::Instance().Volume = on ? 1 : 0; });

    auto field = [&](const char* name, const QString& label, const QString& tip, int x, int y, int labelWidth,
                     int width) {
        FieldLabel(frame, label, x, y, labelWidth);
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(tip);
        edit->setGeometry(x + labelWidth, y, width, 22);
        return edit;
    };
    Text1 = field("Text1", QStringLiteral("Set Splash Delay:"), QStringLiteral("Splash Delay"), 12, 116, 150, 50);
    Text2 = field("Text2", QStringLiteral("Set Screen Saver Delay:"), QStringLiteral("Activate Screen Saver"), 12, 144,
                  150, 50);
    // Both delay fields are watched for FocusOut, where eventFilter runs ValidateDelay.
    for (QLineEdit* delay : {Text1, Text2}) {
        delay->setAlignment(Qt::AlignCenter);
        delay->installEventFilter(this);
    }
    // textEdited fires only on typing, not on setText, so Refresh and the reset in ValidateDelay
    // do not write back through here. ValidateDelay stores its reset itself.
    connect(Text1, &QLineEdit::textEdited, this, [](const QString& t) { OptionsState::Instance().SplashDelay = t; });
    connect(Text2, &QLineEdit::textEdited, this, [](const QString& t) { OptionsState::Instance().SaverDelay = t; });

    auto list = [&](const char* name, const QString& label, const QString& tip, const QStringList& items, int y) {
        FieldLabel(frame, label, 272, y, 116);
        auto* box = new QComboBox(frame);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(tip);
        box->addItems(items);
        box->setGeometry(388, y, 122, 22);
        return box;
    };
    cobStyle = list("cobStyle", QStringLiteral("Select Bar Style:"), QStringLiteral("Select Bar Color"), SkinEntries(), 22);
    cobSqd = list("cobSqd", QStringLiteral("Update Prices Every:"), QStringLiteral("Select Update Option"),
                  IntervalEntries(), 50);
    connect(cobStyle, &QComboBox::activated, this, [](int i) { OptionsState::Instance().SelectSkin(i); });
    connect(cobSqd, &QComboBox::activated, this, [](int i) { OptionsState::Instance().SelectInterval(i); });

    txtNewsServ = field("txtNewsServ", QStringLiteral("News server address:"), QStringLiteral("Enter News Server"), 272,
                        88, 116, 122);
    txtEmailServ = field("txtEmailServ", QStringLiteral("Email server address:"), QStringLiteral("Enter Email Server"),
                         272, 116, 116, 122);
    txtEmailAddress = field("txtEmailAddress", QStringLiteral("Email:"), QStringLiteral("Enter Your Email Address"),
                            272, 144, 116, 122);
    connect(txtNewsServ, &QLineEdit::textEdited, this, [](const QString& t) { OptionsState::Instance().NewsServer = t; });
    connect(txtEmailServ, &QLineEdit::textEdited, this, [](const QString& t) { OptionsState::Instance().EmailServer = t; });
    connect(txtEmailAddress, &QLineEdit::textEdited, this,
            [](const QString& t) { OptionsState::Instance().EmailAddress = t; });

    cmdUpgrade = new QPushButton(QStringLiteral("Check &for Upgrade"), frame);
    cmdUpgrade->setObjectName(QStringLiteral("cmdUpgrade"));
    cmdUpgrade->setGeometry(12, 190, 150, 26);
    connect(cmdUpgrade, &QPushButton::clicked, this, &Options::CheckForUpgrade);
    cmdEmpty = new QPushButton(QStringLiteral("&Empty Cache"), frame);
    cmdEmpty->setObjectName(QStringLiteral("cmdEmpty"));
    cmdEmpty->setGeometry(170, 190, 150, 26);
    connect(cmdEmpty, &QPushButton::clicked, this, &Options::cmdEmpty_Click);
}

void Options::Refresh()
{
    OptionsState& s = OptionsState::Instance();
    // Does nothing before the state is loaded; the Changed signal then calls this again.
    if (!s.Loaded())
        return;
    for (int i = 0; i < OptionsBoxCount; ++i) {
        const QSignalBlocker block(chkUpdate[size_t(i)]);
        chkUpdate[size_t(i)]->setChecked(s.Box(i) != 0);
    }
    auto setBox = [](QCheckBox* box, int value) {
        const QSignalBlocker block(box);
        box->setChecked(value != 0);
    };
    setBox(chkPrompt, s.Prompt());
    setBox(ChkNumeric[0], s.Fractions);
    setBox(ChkNumeric[1], s.Volume);
    setBox(chkShutDown, s.ShutDown());
    auto setList = [](QComboBox* box, int index) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    };
    setList(cobStyle, s.SkinIndex());
    setList(cobSqd, s.IntervalIndex());
    setList(cobVoice, s.VoiceIndex());
    // Sets the text only when it differs, so a field being typed in keeps its cursor and edit
    // state.
    auto setText = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text)
            edit->setText(text);
    };
    setText(Text1, s.SplashDelay);
    setText(Text2, s.SaverDelay);
    setText(txtNewsServ, s.NewsServer);
    setText(txtEmailServ, s.EmailServer);
    setText(txtEmailAddress, s.EmailAddress);
}

void Options::lblNav_Click(int index)
{
    // Indexes outside 0 to 5 are ignored. Otherwise all links turn blue and all frames hide before
    // the chosen one is shown and turned red.
    if (index < 0 || index > 5)
        return;
    for (int i = 0; i < 6; ++i) {
        lblNav[size_t(i)]->SetRed(false);
        frm[size_t(i)]->setVisible(false);
    }
    frm[size_t(index)]->setVisible(true);
    lblNav[size_t(index)]->SetRed(true);
    // Stored so that the next opening of the window shows this page.
    OptionsState::Instance().CurrentPage = index;
}

// Blue for the box at index and black for the rest; -1 makes every box black.
void Options::HighlightBox(int index)
{
    for (int i = 0; i < OptionsBoxCount; ++i) {
        QPalette p = chkUpdate[size_t(i)]->palette();
        p.setColor(QPalette::WindowText, i == index ? QColor(0, 0, 255) : QColor(0, 0, 0));
        chkUpdate[size_t(i)]->setPalette(p);
    }
}

bool Options::ValidateDelay(QLineEdit* field)
{
    const bool splash = field == Text1;
    const double limit = splash ? 20 : 60;
    const Variant value(field->text());
    // Blank text is refused even where IsNumeric would accept it. Limits are inclusive: splash 0
    // to 20 seconds, screen saver 0 to 60 minutes. A fraction such as "12.5" passes; "25" in the
    // splash field fails, shows the message, and resets the field to "5".
    if (value.IsNumeric() && !field->text().trimmed().isEmpty()) {
        const double d = value.ToDouble();
        if (d >= 0 && d <= limit)
            return true;
    }
    // Held during the message box, so the focus leaving the field for that box does not run this
    // check a second time.
    const QScopedValueRollback<bool> busy(m_validating, true);
    MsgBox(this, splash ? QStringLiteral("Set the value between 0 (None) up to 20 seconds please.")
                  : QStringLiteral("Set the value between 0 (None) up to 60 minutes please."),
           vbOKOnly | vbExclamation, QStringLiteral("Wrong Value"));
    field->setText(splash ? QStringLiteral("5") : QStringLiteral("12"));
    (splash ? OptionsState::Instance().SplashDelay : OptionsState::Instance().SaverDelay) = field->text();
    return false;
}

bool Options::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // The window sees Alt + a page key before the focused control, which still gets it.
        // The page key also wins over a control's own Alt key ("&Select All", "Check &for
        // Upgrade"): the override keeps Qt from running that shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only keys aimed at a control of this window count; a held Alt key's repeats are skipped.
        if ((key->modifiers() & Qt::AltModifier) && widget && widget->window() == this && !key->isAutoRepeat()) {
            for (int i = 0; i < 6; ++i)
                if (key->key() == kPageKeys[i]) {
                    lblNav_Click(i);
                    if (event->type() == QEvent::ShortcutOverride)
                        event->accept();
                }
        }
        break;
    }
    // Entering a box highlights it. A mouse move over a frame, outside any box, clears the
    // highlight.
    case QEvent::Enter:
        for (int i = 0; i < OptionsBoxCount; ++i)
            if (watched == chkUpdate[size_t(i)])
                HighlightBox(i);
        break;
    case QEvent::MouseMove:
        for (QGroupBox* frame : frm)
            if (watched == frame)
                HighlightBox(-1);
        break;
    case QEvent::FocusOut: {
        // Only a move to another control of this window checks the field: not a message box
        // taking the focus, and not the window closing.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Nor the window being disabled under a box of its own.
        if ((watched == Text1 || watched == Text2) && !m_closing && !m_validating && isEnabled()
            && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ValidateDelay(static_cast<QLineEdit*>(watched));
        break;
    }
    default:
        break;
    }
    // The event always passes on, so the watched control still gets it.
    return QDialog::eventFilter(watched, event);
}

void Options::Unload()
{
    // Repeated calls do nothing. The object survives until deleteLater runs, which is why the
    // handlers test m_unloading.
    if (m_unloading)
        return;
    m_unloading = true;
    OptionsState::Instance().Unload();
    hide();
    deleteLater();
}

void Options::cmd_OK_Click()
{
    // Enter reaches OK without the delay field losing the focus: both are checked here, and
    // a bad one keeps the window open with nothing stored.
    for (QLineEdit* delay : {Text1, Text2})
        if (!ValidateDelay(delay)) {
            lblNav_Click(5);
            delay->setFocus(Qt::OtherFocusReason);
            return;
        }
    // The wait pointer lasts until the function returns.
    const WaitPointer busy;
    OptionsState& s = OptionsState::Instance();
    // A refused selection leaves the window open. A store that fails closes it at once through
    // Unload, without the roll-up; success closes it through the cancel path.
    if (!s.CheckSelection())
        return;
    if (!s.StoreAll()) {
        Unload();
        return;
    }
    cmd_cancel_Click();
    DoEvents();
}

void Options::cmd_cancel_Click()
{
    // A second Esc or Cancel while the window rolls up is refused: the first one closes it.
    if (m_unloading || m_closing)
        return;
    // Set before RollUp, so a second Esc or Cancel arriving while the roll-up runs is refused.
    // self detects that the window was deleted during DoEvents.
    m_closing = true;
    QPointer<Options> self(this);
    if (!RollUp(this))
        return;
    DoEvents();
    if (!self)
        return;
    Unload();
    DoEvents();
}

void Options::reject()
{
    // Esc and the close request follow the same rolling close as Cancel.
    cmd_cancel_Click();
}

void Options::cmdEmpty_Click()
{
    // Only a Yes here leads on. Each folder then has its own question, and a No skips only that
    // folder.
    if (!AskYes(this, QStringLiteral("Are you sure you want to delete all downloaded data?"), QStringLiteral("Clear Cache?")))
        return;
    if (AskYes(this, QStringLiteral("Delete data?"), QStringLiteral("Clear Data?")))
        DeleteFilesIn(AppFile(QStringLiteral("Cache/DataSheet")));
    if (AskYes(this, QStringLiteral("Delete stocks News?"), QStringLiteral("Clear News?")))
        DeleteFilesIn(AppFile(QStringLiteral("Cache/News")));
    if (AskYes(this, QStringLiteral("Delete stocks reports?"), QStringLiteral("Clear Reports?")))
        DeleteFilesIn(AppFile(QStringLiteral("Cache/Reports")));
    DoEvents();
}

void Options::cmdHelp_Click()
{
    // Opens help topic 1002 through the hook, and does nothing when no hook is set.
    if (HtmlHelpHook)
        HtmlHelpHook(1002, this);
}

void Options::CheckForUpgrade()
{
    // The check waits with the event loop running: a second click meanwhile is refused, and
    // the window may close before the answer comes, which then is not acted on.
    if (g_checking || m_closing || m_unloading)
        return;
    // The rollback resets g_checking on every return, including the early ones.
    const QScopedValueRollback<bool> checking(g_checking, true);
    QPointer<Options> self(this);
    if (!CheckConnection() || !self)
        return;
    // The window's own, so that its retire closes the check's line; freed here on every way
    // out, unless a delete of the window took it along: a child of the window is never the
    // stack's.
    const QPointer<VersionCheck> check = new VersionCheck(this);
    const auto release = qScopeGuard([&check] { delete check.data(); });
    check->ShowInfo = [this](const QString& text) {
        if (!m_unloading)
            lblInfo->setText(text);
    };
    const VersionAnswer answer = check->Run();
    if (!self || m_closing || m_unloading)
        return;
    // The options window is unloaded before the upgrade window is shown. Answers other than
    // NewVersion and Latest show nothing.
    if (answer == VersionAnswer::NewVersion) {
        Unload();
        ShowUpgradeWindow();
    } else if (answer == VersionAnswer::Latest) {
        MsgBox(this, QStringLiteral("You have the last version."), vbOKOnly | vbInformation,
               QStringLiteral("No Upgrade Available"));
    }
}

Options* OptionsWindow()
{
    // g_window is the one pointer OpenOrNew checks, so repeated calls work on the window it
    // tracks.
    return OpenOrNew(g_window, [] { return new Options; });
}

bool OptionsWindowLoaded()
{
    return OpenOne(g_window) != nullptr;
}
