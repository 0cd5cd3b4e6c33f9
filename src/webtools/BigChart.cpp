// The chart explorer window.
#include "webtools/BigChart.h"

#include "core/Connection.h"
#include "core/mdlRegistry.h"
#include "core/settings/DialogFont.h"
#include "core/settings/SettingsChange.h"
#include "core/SharedState.h"
#include "core/ui/FitText.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/OneWindow.h"
#include "webtools/WebToolUi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

using namespace WebUi;

namespace {

// QPointer becomes null once the window is deleted, which WA_DeleteOnClose does on close, so this
// never points at a window that is gone.
QPointer<BigChart> g_chart;

const QColor DarkBlue(0, 0, 128);

// Design places of the lists: frame (0 Indicators, 1 ChartStyle, 2 CompareTo, -1 the
// window), the label, and the list's left, top and width.
struct ListPlace
{
    // Index into m_lists; LoadChartOptions and cmdSave_Click handle the lists in that order.
    ChartListId id;
    const char *name, *labelName, *label;
    // frame indexes the constructor's three group boxes; top and width are in the design units
    // that Place takes.
    int frame, top, width;
    bool editable;
};
// Seven lists placed in frames; the frequency list sits on the window itself and is added
// separately in the constructor.
constexpr ListPlace kPlaces[] = {
    {ChartListId::Up, "cboUp", "Label1", "Upper Indicators:", 0, 240, 1815, false},
    {ChartListId::Low, "cboLow", "Label5", "Lower Indicators:", 0, 600, 1815, false},
    {ChartListId::Move, "cboMove", "Label6_0", "Moving Averages:", 0, 960, 1815, true},
    {ChartListId::Disp, "cboDisp", "Label2", "Price Display:", 1, 360, 1815, false},
    {ChartListId::Back, "cboBack", "Label3", "Chart Background:", 1, 720, 1815, false},
    {ChartListId::Size, "cboSize", "Label4", "Chart Size:", 1, 1080, 1815, false},
    {ChartListId::Index, "cboIndex", "Label8", "Index:", 2, 240, 1695, false},
};

// The text is trimmed first, so " 12 " counts as numeric while "" and "12a" do not.
bool IsNumeric(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

QLabel *GreyLabel(const QString &text, const char *name, QWidget *parent, int left, int top, int width)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    SetTextColour(l, Grey);
    Place(l, left, top, width, 255);
    return l;
}

} // namespace

// Builds every widget, wires the signals, then loads the saved options; Save is turned off last
// because loading changes list indexes, and each change turns it on.
BigChart::BigChart(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("BigChart"));
    setAttribute(Qt::WA_DeleteOnClose);
    UseDialogFont(this);

    Slider1 = new QSlider(Qt::Vertical, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // Fifteen positions, one per ChartPeriods row; lookups by slider position clamp it into 0 to
    // 14 for that table.
    Slider1->setRange(0, 14);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setInvertedAppearance(true); // position 0 at the top
    // Inverting the controls as well keeps the keys and the wheel moving the thumb the way it
    // looks.
    Slider1->setInvertedControls(true);
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setToolTip(QStringLiteral("Select Time Period"));
    Place(Slider1, 0, 0, 345, 3735);
    for (int i = 0; i < 15; ++i) {
        auto *l = new QLabel(QString::fromLatin1(ChartPeriods()[size_t(i)].label), this);
        l->setObjectName(QStringLiteral("lblTime_%1").arg(i));
        SetTextColour(l, QColor(64, 64, 64));
        Place(l, 360, 120 + 240 * i, 855, 255);
    }
    // Given a position, the first callable returns that period's tip text; the second handles the
    // user's move.
    OnUserScroll(
        Slider1, [](int p) { return QString::fromLatin1(ChartPeriods()[size_t(std::clamp(p, 0, 14))].tip); },
        [this](int p) { Slider1_Scroll(p); });

    auto *title = new QLabel(QStringLiteral("Chart Explorer"), this);
    title->setObjectName(QStringLiteral("lbl1"));
    title->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Times New Roman"), 12);
    UseTitleFace(f);
    f.setItalic(true);
    f.setUnderline(true);
    title->setFont(f);
    SetTextColour(title, DarkBlue);
    Place(title, 3240, 0, 2535, 375);

    QGroupBox *frames[3];
    const struct
    {
        const char *name, *caption;
        int left, top, width, height;
    } frameDesign[3] = {{"Frame1", "Indicators", 1560, 360, 3495, 1695},
                        {"Frame2", "ChartStyle", 5160, 360, 3495, 1695},
                        {"Frame3", "CompareTo", 1560, 2160, 3495, 975}};
    for (int i = 0; i < 3; ++i) {
        frames[i] = new QGroupBox(QString::fromLatin1(frameDesign[i].caption), this);
        frames[i]->setObjectName(QLatin1String(frameDesign[i].name));
        Place(frames[i], frameDesign[i].left, frameDesign[i].top, frameDesign[i].width, frameDesign[i].height);
    }
    for (const ListPlace &p : kPlaces) {
        QWidget *parent = frames[p.frame];
        GreyLabel(QString::fromLatin1(p.label), p.labelName, parent, 120, p.top + 30, 1400);
        auto *box = new QComboBox(parent);
        box->setObjectName(QLatin1String(p.name));
        box->setEditable(p.editable);
        Place(box, 1560, p.top, p.width, 315);
        m_lists[size_t(p.id)] = box;
    }
    GreyLabel(QStringLiteral("Value:"), "Label6_1", frames[0], 120, 1350, 1400);
    // "9" is the starting moving-average value; Reset and the textChanged guard also put it back.
    txtMaval = new QLineEdit(QStringLiteral("9"), frames[0]);
    txtMaval->setObjectName(QStringLiteral("txtMaval"));
    txtMaval->setAlignment(Qt::AlignCenter);
    Place(txtMaval, 1560, 1320, 615, 285);
    GreyLabel(QStringLiteral("Symbol:"), "Label9", frames[2], 120, 630, 1400);
    txtSbl = new QLineEdit(frames[2]);
    txtSbl->setObjectName(QStringLiteral("txtSbl"));
    Place(txtSbl, 1560, 600, 1695, 285);

    GreyLabel(QStringLiteral("Frequency:"), "Label7", this, 5280, 2430, 1100);
    auto *frq = new QComboBox(this);
    frq->setObjectName(QStringLiteral("cboFrq"));
    Place(frq, 6480, 2400, 2175, 315);
    m_lists[size_t(ChartListId::Frq)] = frq;

    struct Button
    {
        // A reference to the member pointer, so the loop below creates cmdQuery, cmdSave, cmdReset
        // and cmdCancel in place; cmdSave must exist before any list signal fires, since those
        // handlers use it.
        QPushButton *&button;
        const char *name, *caption, *tip;
        int left, width, height;
        void (BigChart::*click)();
    };
    const Button buttons[] = {
        {cmdQuery, "cmdQuery", "&Query", "Qlick To Generate Graph", 1560, 855, 310, &BigChart::cmdQuery_Click},
        {cmdSave, "cmdSave", "&Save Option", nullptr, 2640, 1335, 300, &BigChart::cmdSave_Click},
        {cmdReset, "cmdReset", "&Reset", nullptr, 4200, 1215, 300, &BigChart::ResetChartOptions},
        {cmdCancel, "cmdCancel", "&Cancel", "Close Window", 7800, 855, 310, &BigChart::cmdCancel_Click},
    };
    for (const Button &b : buttons) {
        b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        b.button->setObjectName(QLatin1String(b.name));
        if (b.tip)
            b.button->setToolTip(QString::fromLatin1(b.tip));
        // Turned off on each button so that Enter goes to cmdQuery, the default set below, and not
        // to whichever button has focus.
        b.button->setAutoDefault(false);
        Place(b.button, b.left, 3240, b.width, b.height);
        connect(b.button, &QPushButton::clicked, this, b.click);
    }
    cmdQuery->setDefault(true);

    // Any choice in a list, by the user or the program, may be saved.
    for (QComboBox *box : m_lists) {
        // activated fires even when the user picks the entry already chosen, which changes no
        // index.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { cmdSave->setEnabled(true); });
        connect(box, &QComboBox::activated, this, [this] { cmdSave->setEnabled(true); });
    }
    // Focus entering either text box turns Save on, through eventFilter.
    txtMaval->installEventFilter(this);
    txtSbl->installEventFilter(this);
    // Any non-numeric text, including an emptied box, is replaced by "9" at once, so typing "1x"
    // gives "9"; setText re-emits textChanged with numeric text, so the guard stops there.
    connect(txtMaval, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!IsNumeric(text))
            txtMaval->setText(QStringLiteral("9"));
    });
    FixTwipsSize(this, 8730, 3705);
    FitCaptions(this);

    // Load.
    FillChartLists();
    cmdSave->setEnabled(false);
}

bool BigChart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtMaval || watched == txtSbl))
        cmdSave->setEnabled(true);
    return QDialog::eventFilter(watched, event);
}

void BigChart::FillChartLists()
{
    // List i is filled from ChartLists(ChartListId(i)), so the order of m_lists must match the
    // ChartListId numbering.
    for (size_t i = 0; i < m_lists.size(); ++i) {
        QComboBox *box = m_lists[i];
        box->clear();
        for (const ChartItem &item : ChartLists(ChartListId(i)).items)
            box->addItem(QString::fromLatin1(item.caption));
    }
    // Saved options are applied only after every list has its items, because an index beyond a
    // list's count is ignored.
    LoadChartOptions();
}

void BigChart::FillFrequencies(bool intraday)
{
    QComboBox *frq = List(ChartListId::Frq);
    const QSignalBlocker quiet(frq); // emptying the list is no choice
    frq->clear();
    for (const ChartItem &item : intraday ? ChartLists(ChartListId::Frq).items : DailyFrequencies())
        frq->addItem(QString::fromLatin1(item.caption));
    // No entry is chosen until the caller sets one, and this index change is not signalled either,
    // since the blocker is still in scope.
    frq->setCurrentIndex(-1);
}

void BigChart::ApplyShownPeriod(int frequency)
{
    // The period the slider shows decides whether the frequency list is refilled; Unchanged keeps
    // the list as it is.
    const FrequencySet set = ChartPeriods()[size_t(std::clamp(Slider1->value(), 0, 14))].set;
    if (set != FrequencySet::Unchanged)
        FillFrequencies(set == FrequencySet::Intraday);
    QComboBox *frq = List(ChartListId::Frq);
    // A frequency outside the current list falls back to 0: a saved 5 in a list of only three
    // entries chooses the first.
    frq->setCurrentIndex(frequency >= 0 && frequency < frq->count() ? frequency : 0);
}

void BigChart::LoadChartOptions()
{
    const QString saved = QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), QStringLiteral("ChartOpt")).ToText();
    // A missing or empty ChartOpt value gives the default choices.
    if (saved.isEmpty()) {
        ResetChartOptions();
        return;
    }
    const std::vector<std::optional<int>> fields = ParseChartOpt(saved);
    // For field k, 0 to 7 are list indexes in m_lists order, 8 is the moving-average value and any
    // later field is the slider position; a missing field is skipped.
    for (size_t k = 0; k < fields.size(); ++k) {
        if (!fields[k])
            continue;
        const int v = *fields[k];
        if (k < 8) {
            QComboBox *box = m_lists[k];
            // -1 leaves the list with nothing chosen; an index beyond the end of the list is
            // ignored.
            if (v >= -1 && v < box->count())
                box->setCurrentIndex(v);
        } else if (k == 8) {
            txtMaval->setText(QString::number(v));
        } else if (v >= 0 && v <= 14) {
            Slider1->setValue(v); // moves the thumb only: no user move
        }
    }
    // Passes the frequency index that the fields set, so the choice is kept when the list is
    // refilled for the slider's period.
    ApplyShownPeriod(List(ChartListId::Frq)->currentIndex());
}

// Also the Reset button's handler; the index changes it makes turn Save on, so the defaults can be
// stored.
void BigChart::ResetChartOptions()
{
    List(ChartListId::Disp)->setCurrentIndex(2);
    List(ChartListId::Back)->setCurrentIndex(0);
    List(ChartListId::Size)->setCurrentIndex(1);
    List(ChartListId::Low)->setCurrentIndex(0);
    List(ChartListId::Move)->setCurrentIndex(0);
    List(ChartListId::Up)->setCurrentIndex(0);
    List(ChartListId::Frq)->setCurrentIndex(0);
    List(ChartListId::Index)->setCurrentIndex(3);
    txtMaval->setText(QStringLiteral("9"));
    Slider1->setValue(0);
    ApplyShownPeriod(0);
}

void BigChart::Slider1_Scroll(int position)
{
    const PeriodRow &row = ChartPeriods()[size_t(std::clamp(position, 0, 14))];
    m_tip = QString::fromLatin1(row.tip);
    if (row.set != FrequencySet::Unchanged)
        FillFrequencies(row.set == FrequencySet::Intraday);
    // A user move always resets the frequency to the first entry, even when the list was kept.
    List(ChartListId::Frq)->setCurrentIndex(0);
    cmdSave->setEnabled(true);
}

// Sends the lists' caption texts, not their indexes, together with the current symbol and the
// comparison symbol as typed.
QString BigChart::ChartQueryAddress() const
{
    auto text = [this](ChartListId id) { return List(id)->currentText(); };
    ChartChoice c;
    c.symbol = CurrentSymbol;
    // The period the thumb shows, whether the user or the saved options put it there.
    c.periodPosition = Slider1->sliderPosition();
    c.disp = text(ChartListId::Disp);
    c.back = text(ChartListId::Back);
    c.size = text(ChartListId::Size);
    c.move = text(ChartListId::Move);
    c.up = text(ChartListId::Up);
    c.low = text(ChartListId::Low);
    c.index = text(ChartListId::Index);
    c.freq = text(ChartListId::Frq);
    c.compareSymbol = txtSbl->text();
    c.maval = txtMaval->text();
    return ChartAddress(c);
}

void BigChart::QueryChart()
{
    OpenInBrowser(ChartQueryAddress());
}

void BigChart::cmdQuery_Click()
{
    QueryChart();
    RollAndClose(this);
}

void BigChart::cmdSave_Click()
{
    ChartOptions o;
    // Stores indexes in m_lists order, which LoadChartOptions reads back by position; a list with
    // nothing chosen stores -1.
    for (size_t i = 0; i < m_lists.size(); ++i)
        o.lists[i] = m_lists[i]->currentIndex();
    o.maval = txtMaval->text();
    o.slider = Slider1->value();
    // Refused, the choices stay on screen for this chart and Save stays on for another try.
    if (!StoreUserSetting(QStringLiteral("ChartOpt"), FormatChartOpt(o), QStringLiteral("the chart options")))
        return;
    cmdSave->setEnabled(false);
}

void BigChart::cmdCancel_Click()
{
    RollAndClose(this);
}

// Escape and closing the window run the same steps as Cancel, not QDialog's own reject.
void BigChart::reject()
{
    cmdCancel_Click();
}

void BigChart::closeEvent(QCloseEvent *event)
{
    event->accept();
}

BigChart *ShowBigChart(QWidget *owner)
{
    // g_chart and the lambda go to OpenOrNew; whichever window comes back is shown, raised and
    // activated.
    BigChart *chart = OpenOrNew(g_chart, [owner] { return new BigChart(owner); });
    chart->show();
    chart->raise();
    chart->activateWindow();
    return chart;
}

BigChart *ChartExplorer()
{
    return OpenOne(g_chart);
}
