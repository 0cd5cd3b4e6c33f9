// The technical-graph explorer window.
#include "webtools/TechGraph.h"

#include "core/Connection.h"
#include "core/settings/DialogFont.h"
#include "core/SharedState.h"
#include "core/ui/FitText.h"
#include "core/WebQueries.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/OneWindow.h"
#include "webtools/WebToolUi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace WebUi;

// Key of the chosen graph, set by ChooseGraph from its table row and read by BuildGraphIndicator.
QString GraphName;
// Time span for the query, set at load from span row 0 and again by each slider move.
int GraphTimespan = 0;

namespace {
// Empties when the window deletes itself on close, so ShowTechGraph then builds a new one.
QPointer<TechGraph> g_graph;
}

TechGraph::TechGraph(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TechGraph"));
    setAttribute(Qt::WA_DeleteOnClose);
    UseDialogFont(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *title = new QLabel(QStringLiteral("Technical Graph Explorer"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Times New Roman"), 12);
    UseTitleFace(f);
    f.setItalic(true);
    f.setUnderline(true);
    title->setFont(f);
    SetTextColour(title, QColor(0, 0, 128));
    Place(title, 1560, 0, 3495, 375);

    auto *frame = new QGroupBox(QStringLiteral("Options"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Place(frame, 120, 480, 2775, 4215);
    // Eleven options, one per GraphTable row and 360 apart; clicking one calls ChooseGraph with
    // its index, so option order must match the table.
    for (int i = 0; i < 11; ++i) {
        optGraph[size_t(i)] = new QRadioButton(QString::fromLatin1(GraphTable()[size_t(i)].caption), frame);
        optGraph[size_t(i)]->setObjectName(QStringLiteral("optGraph_%1").arg(i));
        SetTextColour(optGraph[size_t(i)], Grey);
        Place(optGraph[size_t(i)], 120, 240 + 360 * i, 2535, 255);
        ShrinkTextToFit(optGraph[size_t(i)]);
        // clicked fires only on user clicks, not on setChecked, so checking option 0 below does
        // not run ChooseGraph; the constructor calls it directly.
        connect(optGraph[size_t(i)], &QRadioButton::clicked, this, [this, i] { ChooseGraph(i); });
    }
    optGraph[0]->setChecked(true);

    auto *period = new QLabel(QStringLiteral("Period"), this);
    period->setObjectName(QStringLiteral("Label6"));
    period->setAlignment(Qt::AlignCenter);
    SetTextColour(period, Grey);
    Place(period, 3000, 480, 495, 255);

    Slider1 = new QSlider(Qt::Vertical, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // Positions 0 to 10 pick one of the 11 GraphSpans rows. Inverted appearance puts 0 at the top,
    // level with lblTime_0 at 840 and each later label 360 lower, and inverted controls make keys
    // and wheel move the same way as the drawing.
    Slider1->setRange(0, 10);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setInvertedAppearance(true);
    Slider1->setInvertedControls(true);
    Slider1->setTickPosition(QSlider::TicksRight);
    Place(Slider1, 3000, 840, 375, 3855);
    for (int i = 0; i < 11; ++i) {
        auto *l = new QLabel(QString::fromLatin1(GraphSpans()[size_t(i)].label), this);
        l->setObjectName(QStringLiteral("lblTime_%1").arg(i));
        SetTextColour(l, Grey);
        Place(l, 3480, 840 + 360 * i, 975, 255);
    }
    // The tip text clamps the position to 0..10 before indexing GraphSpans, as Slider1_Scroll
    // does.
    OnUserScroll(
        Slider1, [](int p) { return QString::fromLatin1(GraphSpans()[size_t(std::clamp(p, 0, 10))].tip); },
        [this](int p) { Slider1_Scroll(p); });

    // Five parameter rows, each a label and a box, 480 apart and hidden until ChooseGraph shows
    // the ones its row needs.
    for (int i = 0; i < 5; ++i) {
        lbl[size_t(i)] = new QLabel(QStringLiteral("----"), this);
        lbl[size_t(i)]->setObjectName(QStringLiteral("lbl_%1").arg(i));
        SetTextColour(lbl[size_t(i)], Grey);
        Place(lbl[size_t(i)], 4560, 840 + 480 * i, 855, 255);
        lbl[size_t(i)]->hide();
        D[size_t(i)] = new QLineEdit(this);
        D[size_t(i)]->setObjectName(QStringLiteral("D_%1").arg(i));
        Place(D[size_t(i)], 5520, 840 + 480 * i, 1095, 285);
        D[size_t(i)]->hide();
    }
    // Three check boxes below the parameter rows, also hidden until a graph needs them.
    for (int i = 0; i < 3; ++i) {
        chk[size_t(i)] = new QCheckBox(this);
        chk[size_t(i)]->setObjectName(QStringLiteral("chk_%1").arg(i));
        Place(chk[size_t(i)], 4560, 3240 + 360 * i, 2055, 255);
        chk[size_t(i)]->hide();
    }

    cmdQuery = new QPushButton(QStringLiteral("Query"), this);
    cmdQuery->setObjectName(QStringLiteral("cmdQuery"));
    cmdQuery->setDefault(true);
    Place(cmdQuery, 120, 4800, 975, 255);
    connect(cmdQuery, &QPushButton::clicked, this, &TechGraph::cmdQuery_Click);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    Place(cmdCancel, 5520, 4800, 1095, 255);
    connect(cmdCancel, &QPushButton::clicked, this, &TechGraph::cmdCancel_Click);
    FixTwipsSize(this, 6690, 5100);
    // The options start below their frame's title, and no caption runs into the next control.
    FitCaptions(this);

    // Load: Bollinger Bands, and the time span the thumb shows.
    GraphName = QStringLiteral("Bollinger");
    ChooseGraph(0);
    // The slider starts at 0, so the span of row 0 matches the thumb; m_tip stays empty until the
    // user moves it.
    GraphTimespan = GraphSpans()[0].span;
}

void TechGraph::ShowParameter(int index, const QString &text, const QString &caption)
{
    // The box takes the row's default text, so switching graphs resets the shown parameters.
    D[size_t(index)]->setText(text);
    D[size_t(index)]->show();
    lbl[size_t(index)]->setText(caption);
    lbl[size_t(index)]->show();
}

void TechGraph::ShowOption(int index, const QString &caption, bool ticked)
{
    chk[size_t(index)]->setText(caption);
    chk[size_t(index)]->setChecked(ticked);
    chk[size_t(index)]->show();
}

void TechGraph::ChooseGraph(int index)
{
    // An out-of-range index leaves the window unchanged.
    if (index < 0 || index >= int(GraphTable().size()))
        return;
    // Boxes 0 to 3 and every check box are hidden, then the row shows its own boxes and checks
    // from index 0 up.
    for (int i = 0; i < 4; ++i) {
        D[size_t(i)]->hide();
        lbl[size_t(i)]->hide();
    }
    for (QCheckBox *c : chk)
        c->hide();
    const GraphRow &row = GraphTable()[size_t(index)];
    GraphName = QLatin1String(row.key);
    // For example, a row with two boxes and one check shows D_0, D_1 and chk_0, and the rest stay
    // hidden.
    for (size_t i = 0; i < row.boxes.size(); ++i)
        ShowParameter(int(i), QString::fromLatin1(row.boxes[i].text), QString::fromLatin1(row.boxes[i].caption));
    for (size_t i = 0; i < row.checks.size(); ++i)
        ShowOption(int(i), QString::fromLatin1(row.checks[i].caption), row.checks[i].ticked);
}

void TechGraph::Slider1_Scroll(int position)
{
    // Out-of-range positions are clamped: 12 uses row 10 and -1 uses row 0.
    const SpanRow &row = GraphSpans()[size_t(std::clamp(position, 0, 10))];
    m_tip = QString::fromLatin1(row.tip);
    GraphTimespan = row.span;
}

QString TechGraph::BuildGraphIndicator() const
{
    // Reads the first three boxes and all three checks whether shown or hidden, together with
    // CurrentSymbol.
    return GraphIndicator(GraphName, CurrentSymbol, {D[0]->text(), D[1]->text(), D[2]->text()},
                     {chk[0]->isChecked(), chk[1]->isChecked(), chk[2]->isChecked()});
}

QString TechGraph::GraphQueryAddress() const
{
    // The span is whatever the last slider move or the load set.
    return GraphAddress(BuildGraphIndicator(), GraphTimespan);
}

void TechGraph::cmdQuery_Click()
{
    // Opens with no connection check, then closes the window.
    OpenInBrowser(GraphQueryAddress());
    cmdCancel_Click();
}

void TechGraph::cmdCancel_Click()
{
    RollAndClose(this);
}

void TechGraph::reject()
{
    // Esc closes through the same path as Cancel.
    cmdCancel_Click();
}

void TechGraph::closeEvent(QCloseEvent *event)
{
    // The title-bar close accepts at once, without RollAndClose.
    event->accept();
}

TechGraph *ShowTechGraph(QWidget *owner)
{
    // An open explorer is reused and keeps its owner; `owner` is used only for a new one.
    TechGraph *graph = OpenOrNew(g_graph, [owner] { return new TechGraph(owner); });
    graph->show();
    graph->raise();
    graph->activateWindow();
    return graph;
}

TechGraph *GraphExplorer()
{
    // Never builds a window.
    return OpenOne(g_graph);
}
