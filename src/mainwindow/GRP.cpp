// The Relax window around the ripple effect.
#include "mainwindow/GRP.h"

#include "core/ui/Effects.h"
#include "core/ui/ProgramImages.h"

#include "platform/controls/Twips.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/OneWindow.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>

namespace {
QPointer<GRP> g_relax;
}

GRP::GRP(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_manip(std::make_unique<ClsManip>())
{
    setObjectName(QStringLiteral("GRP"));
    setFixedSize(TwipsToPixels(5685), TwipsToPixels(2715));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(247, 247, 247));
    setPalette(pal);

    m_pictbox = new QLabel(this);
    m_pictbox->setObjectName(QStringLiteral("Pictbox"));
    MoveTwips(m_pictbox, 120, 120, 5085, 2205);
    m_pictbox->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_slider1 = new QSlider(Qt::Vertical, this);
    m_slider1->setObjectName(QStringLiteral("Slider1"));
    m_slider1->setRange(0, 20);
    m_slider1->setValue(1);
    m_slider1->setSingleStep(1);
    m_slider1->setPageStep(5);
    MoveTwips(m_slider1, 5280, 120, 315, 2175);
    connect(m_slider1, &QSlider::valueChanged, this, [this](int v) { m_frequency = float(v) / 10; });
    connect(m_slider1, &QSlider::sliderMoved, this, [this] {
        if (m_manip->IsPlay() == QLatin1String("False")) {
            m_command1->setText(QStringLiteral("Start"));
            m_manip->DoRipple(m_frequency);
        }
    });

    m_command1 = new QPushButton(QStringLiteral("Start"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setToolTip(QStringLiteral("Start Relaxation"));
    m_command1->setDefault(true);
    MoveTwips(m_command1, 120, 2400, 975, 255);
    connect(m_command1, &QPushButton::clicked, this, &GRP::Command1_Click);

    m_cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setToolTip(QStringLiteral("Close"));
    MoveTwips(m_cmdClose, 4560, 2400, 975, 255);
    connect(m_cmdClose, &QPushButton::clicked, this, &GRP::cmdClose_Click);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &GRP::cmdClose_Click);

    m_manip->Display = [this](const QImage &frame) { m_pictbox->setPixmap(QPixmap::fromImage(frame)); };
    m_manip->Message = [this](const QString &text) { MsgBox(this, text, vbCritical | vbOKOnly); };
    m_frequency = 1.0f / 10;
    m_manip->IntCls(this);
    // The picture ships inside the program and goes to the program folder when missing.
    const QString picture = JoinPath(AppPath(), QStringLiteral("dollar.gif"));
    InstallResPicture(QStringLiteral("DOLLAR"), picture);
    m_manip->IntRipple(picture, m_frequency);
    if (!m_manip->Visible().isNull())
        m_pictbox->setPixmap(QPixmap::fromImage(m_manip->Visible()));

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

GRP::~GRP() = default;

void GRP::Command1_Click()
{
    if (m_closing)
        return; // Exit is letting the window go: no new animation
    if (m_manip->IsPlay() == QLatin1String("True")) {
        m_command1->setText(QStringLiteral("Stop"));
        m_inLoop = true;
        m_manip->DoRipple(m_frequency);
        m_inLoop = false;
        if (m_closing)
            deleteLater(); // Exit came during the animation
        else if (m_manip->IsPlay() == QLatin1String("True"))
            m_command1->setText(QStringLiteral("Start")); // ended with the program's quit
    } else {
        m_command1->setText(QStringLiteral("Start"));
        m_manip->DoRipple(m_frequency);
    }
}

void GRP::cmdClose_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    MarkLeaving(this);
    // A running animation stops at its next check; its loop, inside the Start click, ends
    // before the window is let go.
    if (m_manip->IsPlay() == QLatin1String("False"))
        m_manip->DoRipple(m_frequency);
    if (!RollUp(this))
        return;
    hide();
    // While the frame loop runs, the Start click that runs it releases the window.
    if (!m_inLoop)
        deleteLater();
}

void GRP::closeEvent(QCloseEvent *event)
{
    // A close by any other route (the title bar, Alt+F4, a screen reader) is Exit.
    event->ignore();
    cmdClose_Click();
}

GRP *ShowRelaxWindow()
{
    // A window on its way out (Exit given) is not brought back: a new one opens.
    GRP *relax = OpenOrNew(g_relax, [] { return new GRP(); });
    relax->show();
    relax->raise();
    return relax;
}
