// The adviser window.
#include "messaging/adviser/frmAdviser.h"

#include "core/Connection.h"
#include "core/settings/DialogFont.h"
#include "core/settings/OptionsState.h"
#include "core/TextHelpers.h"
#include "messaging/FirstRunWindow.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/files/AppPath.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Index of the settings box that holds the weekly-adviser choice; init reads it into Check1 and
// Check1_Click writes it back.
constexpr int WeeklyAdviserBox = 19;

// Builds one button of the bottom row, all at top 4080 and 300 twips high; auto-default is off so
// Enter keeps going to cmdFull, the one default button.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, int left, int width)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    PlaceTwips(b, left, 4080, width, 300);
    return b;
}

} // namespace

// One hook set for the whole program, built on the first call and shared by every adviser window,
// so hooks set before a window opens are seen by it.
AdviserHooks& AdviserHooksRef()
{
    static AdviserHooks hooks;
    return hooks;
}

// Example: a 40-character text with "Brixantello" at index 20 gives start 12, so mid(11, 28) keeps
// indexes 11 to 38 and drops the last one; a name found before index 8 gives start below 1 and an
// empty tip, as does no name at all.
QString CutTip(const QString& reply)
{
    QString text = reply;
    // LF becomes a blank first, then each CR gains an LF, so "a\r\nb" ends as "a\r\n b", a lone LF
    // as a blank and a lone CR as CR LF.
    text.replace(QChar('\n'), QChar(' '));
    text.replace(QChar('\r'), QStringLiteral("\r\n"));
    const qsizetype found = text.indexOf(QStringLiteral("Brixantello"));
    // 1-based: the tip starts 9 characters before the name, and never before the text.
    const qsizetype start = found + 1 - 9;
    if (found < 0 || start < 1)
        return {};
    // mid takes a 0-based start, hence start - 1; the length size - start stops one character
    // short of the end.
    return text.mid(start - 1, text.size() - start);
}

frmAdviser::frmAdviser(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAdviser"));
    UseDialogFont(this);
    // The grey set in the palette shows only because the background is filled from it.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);

    Label1 = new QLabel(QStringLiteral("...The Brixantello Adviser..."), this);
    QFont title(QStringLiteral("Times New Roman"));
    UseTitleFace(title);
    title.setPointSizeF(11.25);
    title.setBold(true);
    title.setItalic(true);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    PlaceTwips(Label1, 120, 0, 7335, 255);
    Label2 = new QLabel(this);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setStyleSheet(QStringLiteral("color: #404040;"));
    PlaceTwips(Label2, 120, 360, 7335, 495);
    txtTip = new QPlainTextEdit(this);
    txtTip->setObjectName(QStringLiteral("txtTip"));
    txtTip->setReadOnly(true);
    txtTip->setLineWrapMode(QPlainTextEdit::NoWrap);
    PlaceTwips(txtTip, 120, 960, 7335, 2775);
    Check1 = new QCheckBox(QStringLiteral("Weekly adviser service"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    PlaceTwips(Check1, 120, 3840, 2655, 195);
    cmdClose = Button(this, "cmdClose", QStringLiteral("&Close"), 120, 975);
    cmdClose->setToolTip(QStringLiteral("Close This Window"));
    cmdUpdate = Button(this, "cmdUpdate", QStringLiteral("&Get Free Tip"), 1200, 1215);
    cmdFull = Button(this, "cmdFull", QStringLiteral("&Full Service User"), 2520, 1815);
    QFont bold = cmdFull->font();
    bold.setBold(true);
    cmdFull->setFont(bold);
    cmdFull->setStyleSheet(QStringLiteral("background-color: #C0C0FF;"));
    cmdFull->setDefault(true);
    lblInfo = new QLabel(QStringLiteral("------"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->hide();
    PlaceTwips(lblInfo, 4440, 4080, 1935, 255);
    cmdHelp = Button(this, "cmdHelp", QStringLiteral("&Help"), 6480, 975);
    cmdHelp->setToolTip(QStringLiteral("Click For Help"));
    setFixedSize(TwipsToPixels(7575), TwipsToPixels(4425));

    // clicked fires only on a user click, not on setChecked, so init calls Check1_Click itself to
    // store the shown state.
    connect(Check1, &QCheckBox::clicked, this, &frmAdviser::Check1_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAdviser::cmdClose_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmAdviser::cmdUpdate_Click);
    connect(cmdFull, &QPushButton::clicked, this, &frmAdviser::cmdFull_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAdviser::cmdHelp_Click);
    // init runs last because it fills Label2, txtTip and Check1, which must exist by then.
    init();
}

void frmAdviser::init()
{
    Label2->setText(QStringLiteral("The weekly advisor service provides to you by Ormeld Investments.\r\n"
                                   "30 years of proven high quality experienced institute."));
    txtTip->setPlainText(CutTip(ReadFileText(AppFile(QStringLiteral("Tip.Sh")))));
    // The box shows the setting whether or not a tip could be cut.
    Check1->setChecked(OptionsState::Instance().Box(WeeklyAdviserBox) != 0);
    // Writing the box back stores it as 0 or 1: a stored 5 shows ticked and is saved as 1.
    Check1_Click();
}

void frmAdviser::Check1_Click()
{
    OptionsState::Instance().SetBox(WeeklyAdviserBox, Check1->isChecked() ? 1 : 0);
}

// cmdUpdate stays disabled while the download runs, so a second click cannot start another; it
// ends enabled on every path where the window still exists.
void frmAdviser::cmdUpdate_Click()
{
    AdviserHooks& hooks = AdviserHooksRef();
    if (hooks.UpdateRunActive && hooks.UpdateRunActive()) {
        // The download would end the run's own transfer.
        lblInfo->setText(QStringLiteral("Update is running.."));
        lblInfo->show();
        return;
    }
    // The connection check and the download yield: the window may be gone after them.
    QPointer<frmAdviser> self(this);
    const bool connected = CheckConnection();
    // Each check after a yielding call returns before any member is touched, because the window
    // may have been freed meanwhile.
    if (!self)
        return;
    if (connected) {
        lblInfo->setText(QStringLiteral("Downloading Data.."));
        lblInfo->show();
        cmdUpdate->setEnabled(false);
        if (hooks.UpdateAdvise)
            hooks.UpdateAdvise();
        if (!self)
            return;
        DoEvents();
        if (!self)
            return;
        lblInfo->hide();
    }
    cmdUpdate->setEnabled(true);
}

void frmAdviser::cmdFull_Click()
{
    // Both help buttons go through the same hook with the ">Small" window, differing only in the
    // topic number.
    if (AdviserHooksRef().ShowHelpTopic)
        AdviserHooksRef().ShowHelpTopic(1010, QStringLiteral(">Small"));
}

void frmAdviser::cmdHelp_Click()
{
    if (AdviserHooksRef().ShowHelpTopic)
        AdviserHooksRef().ShowHelpTopic(1007, QStringLiteral(">Small"));
}

void frmAdviser::cmdClose_Click()
{
    // m_closing is set before RollUp so a second Close or an Esc during it returns at once.
    if (m_closing)
        return;
    m_closing = true;
    QPointer<frmAdviser> self(this);
    if (!RollUp(this))
        return;
    // The window may be freed during RollUp; done is called only while it still exists.
    if (self)
        done(QDialog::Rejected);
    DoEvents();
}

void frmAdviser::reject()
{
    // Esc goes through the same guarded path as the Close button.
    cmdClose_Click();
}
