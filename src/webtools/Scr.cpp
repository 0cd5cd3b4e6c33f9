// The stock screen dialog.
#include "webtools/Scr.h"

#include "core/Connection.h"
#include "core/settings/DialogFont.h"
#include "core/ui/FitText.h"
#include "core/ui/ProgramImages.h"
#include "core/WebQueries.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/OneWindow.h"
#include "platform/Shell.h"
#include "webtools/WebTools.h"
#include "webtools/WebToolUi.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace WebUi;

namespace {

// One criteria frame: its object name, caption, prefix for its option names, placement and option
// captions, where option i gets button id i.
struct GroupLayout
{
    const char *frame, *caption, *options;
    int left, top, width, height;
    std::vector<const char *> items;
};

const std::array<GroupLayout, Scr::GroupCount> &Layout()
{
    // The entries are in Group enum order because the constructor and cmdShow_Click both index
    // them by Group; reordering one without the other sends the wrong criteria in the address. The
    // doubled ampersand shows one literal & instead of marking a shortcut.
    static const std::array<GroupLayout, Scr::GroupCount> groups = {{
        {"Frame3", "S&&P 500 only?", "opt_SP", 120, 4320, 2865, 1170, {"None", "Yes", "No"}},
        {"Frame1", "Price to Book Value", "opt_PBV", 120, 240, 2895, 1815,
         {"None", "less than 50% of book value", "50% to 100% of book value", "1x to 2x book value",
          "2x to 5x book value", "5x times book value"}},
        {"Frame6", "Price to Earnings Ratio", "opt_PER", 3240, 4320, 2055, 1575,
         {"None", "Less than 10", "10 - 20", "20 - 30", "Over 30"}},
        {"Frame8", "5 Year Estimated Earnings Growth Rate", "opt_FYEEG", 5520, 2280, 2895, 1815,
         {"None", "Negative", "0 - 10 %", "10 - 25 %", "25+ %"}},
        {"Frame2", "Average Analysts' Recommendation", "opt_Analysts", 120, 2280, 2895, 1815,
         {"None", "Strong Buy", "Buy", "Hold", "Moderate Sell", "Strong Sell"}},
        {"Frame5", "PEG Ratio", "opt_PEG", 3240, 2160, 2055, 2055,
         {"None", "Less than 0.5", "0.5 - 0.65", "0.65 - 1.0", "1 - 1.3", "1.3 - 1.7", "Greater than 1.7"}},
        {"Frame7", "5 Year Historic Earnings Growth Rate", "opt_HEEG", 5520, 240, 2895, 1815,
         {"None", "Negative", "0 - 10 %", "10 - 25 %", "25+ %"}},
        {"Frame4", "Current Dividend Yield", "opt_CDY", 3240, 240, 2055, 1815,
         {"None", "0", "0.1% to 2%", "2% to 4%", "4% to 6%", "6% and Up"}},
    }};
    return groups;
}

// Empties when the dialog deletes itself on close, so ScreenWindow(true) then builds a new one.
QPointer<Scr> g_screen;

} // namespace

Scr::Scr(QWidget *parent) : QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Scr"));
    setWindowTitle(QStringLiteral("Brixantello Screen"));
    setAttribute(Qt::WA_DeleteOnClose);
    UseDialogFont(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The window is not filled from its palette; paintEvent tiles m_tile over it instead.
    setAutoFillBackground(false);
    m_tile = LoadResPicture(QStringLiteral("PEBBLE"));

    for (int g = 0; g < GroupCount; ++g) {
        const GroupLayout &l = Layout()[size_t(g)];
        auto *frame = new QGroupBox(QString::fromLatin1(l.caption), this);
        frame->setObjectName(QLatin1String(l.frame));
        Place(frame, l.left, l.top, l.width, l.height);
        frame->setAutoFillBackground(true); // white: the pebbles show only between the frames
        // Every caption is grey but the PEG frame's, which keeps the window-text colour.
        if (g != PEG)
            SetTextColour(frame, Grey);
        m_groups[size_t(g)] = new QButtonGroup(this);
        for (size_t i = 0; i < l.items.size(); ++i) {
            auto *option = new QRadioButton(QString::fromLatin1(l.items[i]), frame);
            option->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(l.options)).arg(i));
            // Options stack 240 apart inside the frame with a 120 margin on each side; the PEG
            // frame's seventh option starts at 1680 and ends at 1920 of its 2055 height.
            Place(option, 120, 240 + 240 * int(i), l.width - 240, 240);
            SetTextColour(option, Grey);
            ShrinkTextToFit(option);
            // The button id is the option index, which checkedId later reports as the criterion
            // value.
            m_groups[size_t(g)]->addButton(option, int(i));
        }
        ShrinkTextToFit(frame);
        // idToggled also fires for the option turning off; only the one turning on triggers
        // Recolour, so each change recolours once.
        connect(m_groups[size_t(g)], &QButtonGroup::idToggled, this, [this, g](int, bool on) {
            if (on)
                Recolour(Group(g));
        });
        // Checked after the connection, so the initial "None" is already painted blue.
        m_groups[size_t(g)]->button(0)->setChecked(true);
    }

    auto *label = new QLabel(QStringLiteral("Industry Group"), this);
    label->setObjectName(QStringLiteral("Label1_8"));
    label->setAlignment(Qt::AlignCenter);
    QFont underlined = label->font();
    underlined.setUnderline(true);
    label->setFont(underlined);
    SetTextColour(label, Grey);
    Place(label, 5760, 4200, 2655, 255);

    lstIndestry = new QListWidget(this);
    lstIndestry->setObjectName(QStringLiteral("lstIndestry"));
    Place(lstIndestry, 5520, 4440, 2895, 1035);
    // Row numbers are positions in IndustryRows, which is what cmdShow_Click passes on as
    // industryRow.
    for (const IndustryRow &row : IndustryRows())
        lstIndestry->addItem(QString::fromLatin1(row.name));
    // Row 0 becomes current; cmdShow_Click counts it only if it is also selected.
    lstIndestry->setCurrentRow(0);

    struct Button
    {
        // A reference member, so assigning b.button below stores the new button in cmdClose,
        // cmdShow, cmdReset or cmdHelp itself.
        QPushButton *&button;
        const char *name, *caption;
        int left, width;
        void (Scr::*click)();
    };
    const Button buttons[] = {
        {cmdClose, "cmdClose", "&Close", 120, 855, &Scr::cmdClose_Click},
        {cmdShow, "cmdShow", "&Query", 1080, 855, &Scr::cmdShow_Click},
        {cmdReset, "cmdReset", "&Reset", 2040, 975, &Scr::cmdReset_Click},
        {cmdHelp, "cmdHelp", "&Help", 7440, 975, &Scr::cmdHelp_Click},
    };
    for (const Button &b : buttons) {
        b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        b.button->setObjectName(QLatin1String(b.name));
        b.button->setAutoDefault(false);
        Place(b.button, b.left, 5640, b.width, 255);
        connect(b.button, &QPushButton::clicked, this, b.click);
    }
    FixTwipsSize(this, 8550, 5955);
    FitCaptions(this);
}

QRadioButton *Scr::Option(Group g, int index) const
{
    // Null when index is past the group's option count, since the group has no button with that
    // id.
    return qobject_cast<QRadioButton *>(m_groups[size_t(g)]->button(index));
}

void Scr::Recolour(Group g)
{
    // All options turn grey first, then the checked one turns blue; with none checked, all stay
    // grey.
    const QList<QAbstractButton *> options = m_groups[size_t(g)]->buttons();
    for (QAbstractButton *o : options)
        SetTextColour(o, Grey);
    if (QAbstractButton *chosen = m_groups[size_t(g)]->checkedButton())
        SetTextColour(chosen, QColor(0, 0, 255));
}

void Scr::cmdShow_Click()
{
    // When offline, nothing is read and nothing opens.
    if (!CheckConnection())
        return;
    ScreenChoice c;
    // The pointers follow Group order, so fields[g] is the ScreenChoice member for group g.
    int *fields[GroupCount] = {&c.sandp, &c.book, &c.pe, &c.est, &c.analyst, &c.peg, &c.hist, &c.yield};
    for (int g = 0; g < GroupCount; ++g)
        *fields[g] = std::max(0, m_groups[size_t(g)]->checkedId());
    // Only a current row that is also selected counts; otherwise -1 is passed.
    c.industryRow = lstIndestry->currentItem() && lstIndestry->currentItem()->isSelected() ? lstIndestry->currentRow() : -1;
    ShellOpenWebLink(ScreenAddress(c));
}

void Scr::cmdReset_Click()
{
    // Every group back on "None" except the S&P 500 group, which goes to "Yes": the
    // screen most users start from (the dialog itself opens on "None").
    for (int g = 0; g < GroupCount; ++g)
        m_groups[size_t(g)]->button(g == SP ? 1 : 0)->setChecked(true);
    lstIndestry->setCurrentRow(0);
}

void Scr::cmdHelp_Click()
{
    // The topic opens only when a ShowHelpTopic hook is installed; otherwise Help does nothing.
    if (WebHooks().ShowHelpTopic)
        WebHooks().ShowHelpTopic(1004, QStringLiteral(">Small"));
}

void Scr::cmdClose_Click()
{
    RollAndClose(this);
}

void Scr::reject()
{
    // Esc is the Close button.
    cmdClose_Click();
}

void Scr::closeEvent(QCloseEvent *event)
{
    // The title bar's close box unloads without the roll.
    event->accept();
}

void Scr::paintEvent(QPaintEvent *)
{
    // Each paint tiles the picture again, covering whatever the white frames leave bare.
    TileBackground(this, m_tile);
}

Scr *ScreenWindow(bool load)
{
    // With load true, the open dialog is reused or a new one is built without an owner; with load
    // false, only the open one is looked up.
    return load ? OpenOrNew(g_screen, [] { return new Scr(); }) : OpenOne(g_screen);
}
