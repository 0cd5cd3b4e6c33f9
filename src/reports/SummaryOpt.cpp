// The summary options dialog.
#include "reports/SummaryOpt.h"

#include "core/mdlRegistry.h"
#include "core/settings/DialogFont.h"
#include "core/settings/SettingsChange.h"
#include "core/ui/Effects.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/events/ModalDialog.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbString.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

// One box's caption, column, row in that column and its state when nothing is stored.
struct Box
{
    const char* caption;
    bool right;
    int row;        // from 1
    bool ticked;    // when no choice is stored
};

// The index is the box's place in the stored text, in chk and in Flags' order, not its place on
// screen: "Split History" (index 16) sits at row 5 of the right column.
const Box Boxes[SummaryOpt::BoxCount] = {
    {"Profile", false, 1, true},
    {"Analyst's Recommandation ", false, 2, true},
    {"Latest Prices", false, 3, true},
    {"Annual Balance Sheet ", false, 4, true},
    {"Annual Income Statement ", false, 5, true},
    {"Earning Growth ", false, 6, true},
    {"Earning History ", false, 7, true},
    {"Earning Estimates ", false, 8, true},
    {"Consensus EPS Trade ", false, 9, true},
    {"Insider Trader *", true, 1, false},
    {"Upgrades History  ", true, 2, true},
    {"Downgrades History ", true, 3, true},
    {"Momentum Rating ", true, 4, true},
    {"Broker Reports ", true, 6, true},
    {"Calls *", true, 7, false},
    {"Puts *", true, 8, false},
    {"Split History", true, 5, true},
    {"Quarterly Reports *", true, 9, false},
};

// Name of the stored value; also the dialog's object name.
const QString ValueName = QStringLiteral("SummaryOpt");

} // namespace

// Only a title bar is shown, with no close or other window buttons.
SummaryOpt::SummaryOpt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SummaryOpt"));
    setWindowTitle(QStringLiteral("Summary"));
    UseDialogFont(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The window background takes the palette's Base colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);

    Label1 = new QLabel(QStringLiteral("What do you want to see?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading(QStringLiteral("Times New Roman"), 12);
    UseTitleFace(heading);
    heading.setStyleHint(QFont::Serif);
    heading.setItalic(true);
    Label1->setFont(heading);
    Label1->setStyleSheet(QStringLiteral("color: #000080"));
    MoveTwips(Label1, 240, 120, 5000, 375);

    for (int i = 0; i < BoxCount; ++i) {
        const Box& b = Boxes[i];
        chk[i] = new QCheckBox(QString::fromLatin1(b.caption), this);
        chk[i]->setObjectName(QStringLiteral("chk%1").arg(i));
        chk[i]->setStyleSheet(QStringLiteral("color: #808080"));
        chk[i]->setChecked(b.ticked);
        // Positions are in twips: columns at 360 and 3000, rows 300 apart from 600. Example: row 4
        // gives 600 + 3 × 300 = 1500.
        MoveTwips(chk[i], b.right ? 3000 : 360, 600 + (b.row - 1) * 300, 2600, 255);
        // A greyed box the user clicks becomes an ordinary one again.
        connect(chk[i], &QCheckBox::clicked, chk[i], [box = chk[i]] { box->setTristate(false); });
    }
    // Tab order down the left column, then down the right one.
    QWidget* previous = nullptr;
    // Walks each column's rows 1 to 9 and finds the box placed there, so tab moves through
    // "Momentum Rating" (12), "Split History" (16), then "Broker Reports" (13).
    for (int right = 0; right < 2; ++right)
        for (int row = 1; row <= 9; ++row)
            for (int i = 0; i < BoxCount; ++i)
                if (Boxes[i].right == bool(right) && Boxes[i].row == row) {
                    if (previous)
                        setTabOrder(previous, chk[i]);
                    previous = chk[i];
                }

    lbl1 = new QLabel(QStringLiteral("* It might take time, please be patiant.."), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setTextFormat(Qt::PlainText);
    lbl1->setAlignment(Qt::AlignCenter);
    lbl1->setWordWrap(true);
    lbl1->setStyleSheet(QStringLiteral("color: #000080"));
    MoveTwips(lbl1, 120, 3360, 5460, 435);

    cndGenerate = new QPushButton(QStringLiteral("Generate"), this);
    cndGenerate->setObjectName(QStringLiteral("cndGenerate"));
    cndGenerate->setDefault(true);
    cndGenerate->setAutoDefault(true);
    MoveTwips(cndGenerate, 1200, 3900, 1455, 375);
    connect(cndGenerate, &QPushButton::clicked, this, &SummaryOpt::cndGenerate_Click);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    MoveTwips(cmdCancel, 3000, 3900, 1455, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &SummaryOpt::cmdCancel_Click);

    setFixedSize(TwipsToPixels(5700), TwipsToPixels(4440));
    // Must run after the boxes exist, since it sets their states.
    LoadSummaryOpt();
}

SummaryOpt::~SummaryOpt() = default;

// Maps the check state to the stored digit: 1 ticked, 2 greyed, 0 otherwise.
int SummaryOpt::State(int box) const
{
    switch (chk[box]->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// Only state 2 makes a box three-state; any other value leaves it two-state, ticked only for 1.
void SummaryOpt::SetState(int box, int state)
{
    if (state == 2) {
        chk[box]->setTristate(true);
        chk[box]->setCheckState(Qt::PartiallyChecked);
    } else {
        chk[box]->setTristate(false);
        chk[box]->setCheckState(state == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

void SummaryOpt::LoadSummaryOpt()
{
    ShowStoredChoice();
    // The states after the stored choice is shown, which SaveSummaryOpt compares with to tell
    // whether the user changed anything.
    m_asLoaded = SelectionText();
}

void SummaryOpt::ShowStoredChoice()
{
    const QString value = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), ValueName).ToText();
    // Nothing stored keeps the boxes as designed.
    if (value.isEmpty())
        return;
    // InStr positions count from 1, so value.at(comma) reads the character after the comma.
    // Example ",1,0,": the first comma is at 1 and the next at 3, giving '1' for box 0; from 3 the
    // next comma is at 5, giving '0' for box 1; from 5 no further comma exists, so the loop stops.
    qsizetype from = 1;
    int box = 0;
    // Starts at 0, so a non-digit in the first place unticks box 0.
    int read = 0; // a character that is not a digit repeats the state read before it
    // A state is read only when another comma follows it, so the last state needs its trailing
    // comma.
    for (qsizetype step = 0; step < value.size() && box < BoxCount; ++step) {
        const qsizetype comma = InStr(from, value, QStringLiteral(","));
        if (comma == 0)
            break;
        const qsizetype next = InStr(comma + 1, value, QStringLiteral(","));
        if (next == 0)
            break;
        const QChar c = value.at(comma); // the character right after the comma
        if (c >= u'0' && c <= u'9')
            read = c.unicode() - u'0';
        // Only 0, 1 and 2 are states; a larger digit leaves the box as designed.
        if (read <= 2)
            SetState(box, read);
        // A box whose digit was skipped still uses up its place.
        ++box;
        from = next;
    }
}

void SummaryOpt::SaveSummaryOpt()
{
    // Boxes left as they opened lose nothing when the file refuses them: no box then.
    const QString text = SelectionText();
    SettingsChange change;
    change.Store(ValueName, text, QStringLiteral("the parts the summary shows"), text != m_asLoaded);
    // Said only when the change was refused, which Store is told matters only when the text
    // differs from m_asLoaded.
    change.SayIfRefused(QStringLiteral("This summary shows the parts ticked all the same."));
}

QString SummaryOpt::SelectionText() const
{
    // Example: all boxes as designed gives ",1,1,1,1,1,1,1,1,1,0,1,1,1,1,0,0,1,0,", which
    // ShowStoredChoice reads back a digit after each comma.
    QString text = QStringLiteral(",");
    for (int i = 0; i < BoxCount; ++i)
        text += QString::number(State(i)) + QLatin1Char(',');
    return text;
}

bool SummaryOpt::CheckSelection()
{
    int sum = 0;
    for (int i = 0; i < BoxCount; ++i)
        sum += State(i);
    // A greyed box counts as a selection here, though PageText shows only parts whose flag is 1.
    return sum > 0;
}

SummaryFlags SummaryOpt::Flags() const
{
    // Flag i takes box order[i]; flag 10, which PageText reads as part 11, is box 16, "Split
    // History".
    static const int order[BoxCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 10, 11, 12, 13, 14, 15, 17};
    SummaryFlags flags{};
    for (int i = 0; i < BoxCount; ++i)
        flags[size_t(i)] = quint8(State(order[i]));
    return flags;
}

void SummaryOpt::SetBusy(bool busy)
{
    m_generating = busy;
    cndGenerate->setEnabled(!busy);
    cmdCancel->setEnabled(!busy);
}

void SummaryOpt::cndGenerate_Click()
{
    // DoEvents during generation or closing can deliver another click; these flags make it do
    // nothing.
    if (m_generating || m_closing)
        return;
    if (!CheckSelection()) {
        // With nothing chosen the first box, "Profile", is ticked for the user before the message.
        SetState(0, 1);
        MsgBox(this, QStringLiteral("You have to select at least one option."), vbInformation | vbOKOnly, QStringLiteral(" "));
        return;
    }
    // Stored before generating, so the choice is kept whatever the generator does.
    SaveSummaryOpt();
    if (!m_summery)
        m_summery = std::make_unique<Summery>();
    // Progress goes to lbl1 only while that label still exists.
    m_summery->ShowProgress = [label = QPointer<QLabel>(lbl1)](const QString& text) {
        if (label)
            label->setText(text);
    };
    SetBusy(true);
    try {
        m_summery->GanarateHTML(Flags());
    } catch (...) {
        // The generator reports nothing; the dialog closes either way.
    }
    SetBusy(false);
    // Runs after SetBusy(false), since cmdCancel_Click does nothing while m_generating is set.
    cmdCancel_Click();
}

void SummaryOpt::cmdCancel_Click()
{
    if (m_generating || m_closing)
        return;
    // Set first so Esc, close and the buttons are ignored while the dialog rolls up.
    m_closing = true;
    m_summery.reset();
    // DoEvents can delete the dialog; self then turns null and nothing more is touched.
    QPointer<SummaryOpt> self(this);
    if (!RollUp(this))
        return;
    DoEvents();
    if (!self)
        return;
    // QDialog::done is called directly so the reject override does not run again.
    QDialog::done(QDialog::Rejected);
    m_closing = false;
}

// Esc goes through cmdCancel_Click, with its guards and roll-up.
void SummaryOpt::reject()
{
    cmdCancel_Click();
}

void SummaryOpt::closeEvent(QCloseEvent* event)
{
    if (m_generating || m_closing) {
        event->ignore();
        return;
    }
    // The close is always refused here; the dialog ends through done in cmdCancel_Click instead.
    event->ignore();
    cmdCancel_Click();
}

void ShowSummaryOpt(QWidget* parent, const QPoint& globalNear)
{
    ModalDialog<SummaryOpt> dialog(parent);
    // The dialog's bottom sits 40 pixels above the given point.
    QPoint at(globalNear.x(), globalNear.y() - dialog->height() - 40);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Clamped so the whole dialog stays on the screen's available area; where it is larger
        // than that area, the top-left edge wins.
        at.setX(qBound(area.left(), at.x(), area.right() - dialog->width()));
        at.setY(qBound(area.top(), at.y(), area.bottom() - dialog->height()));
    }
    dialog->move(at);
    dialog.Exec();
}
