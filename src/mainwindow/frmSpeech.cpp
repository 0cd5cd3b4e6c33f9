// The speech player window and the adapter from the speech control to its engine.
#include "mainwindow/frmSpeech.h"

#include "core/ErrorLog.h"
#include "platform/controls/TextToSpeech.h"
#include "platform/controls/Twips.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/OneWindow.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace {

// Wraps a TextToSpeech control as a SpeechEngine and forwards each call unchanged. The control
// gets the given QObject parent, which owns it; the engine keeps only a plain pointer.
class ControlEngine : public SpeechEngine
{
public:
    explicit ControlEngine(QObject *parent) : m_tts(new TextToSpeech(parent)) {}
    void TtsSpeak(const QString &text) override { m_tts->TtsSpeak(text); }
    void TtsStop() override { m_tts->TtsStop(); }
    void TtsPause() override { m_tts->TtsPause(); }
    void TtsResume() override { m_tts->TtsResume(); }
    void TtsRewind() override { m_tts->TtsRewind(); }
    void TtsForward() override { m_tts->TtsForward(); }
    int TtsIsSpeaking() const override { return m_tts->TtsIsSpeaking(); }
    int TtsMode() const override { return m_tts->TtsMode(); }
    void SetTtsMode(int mode) override { m_tts->setTtsMode(mode); }
    int TtsModeQuery(int mode) const override { return m_tts->TtsModeQuery(mode); }
    void SetTtsModeSwitch(int value) override { m_tts->setTtsModeSwitch(value); }
    void SetTtsLoadSetting(int value) override { m_tts->setTtsLoadSetting(value); }
    // Exposes the control so the window can connect to its Notify signal.
    TextToSpeech *Control() const { return m_tts; }

private:
    TextToSpeech *m_tts;
};

// The current player; the QPointer turns null once the window is destroyed.
QPointer<frmSpeech> g_speech;
// An engine set aside for the next player. Moving it into the constructor leaves it empty, so
// later players get a ControlEngine.
std::unique_ptr<SpeechEngine> g_nextEngine;

const QColor BackColor(129, 217, 239);

} // namespace

frmSpeech::frmSpeech(QWidget *owner, std::unique_ptr<SpeechEngine> engine)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSpeech"));
    setMouseTracking(true);
    resize(TwipsToPixels(4680), TwipsToPixels(3495));
    // A supplied engine is used as it is. Otherwise a ControlEngine parented to this window is
    // made, and each Notify from its control applies the same load setting of 10 that is set just
    // below.
    if (engine) {
        m_engine = std::move(engine);
    } else {
        auto control = std::make_unique<ControlEngine>(this);
        connect(control->Control(), &TextToSpeech::Notify, this, [this] { m_engine->SetTtsLoadSetting(10); });
        m_engine = std::move(control);
    }
    m_engine->SetTtsLoadSetting(10);

    m_lblWait = new QLabel(QStringLiteral("Please Wait.."), this);
    m_lblWait->setObjectName(QStringLiteral("lblWait"));
    MoveTwips(m_lblWait, 240, 1320, 4215, 255);
    m_lblWait->setAlignment(Qt::AlignCenter);
    m_lblWait->hide();

    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setAutoFillBackground(true);
    QPalette pal = m_picture1->palette();
    pal.setColor(QPalette::Window, QColor(242, 242, 242));
    m_picture1->setPalette(pal);
    m_picture1->setMouseTracking(true);
    m_picture1->installEventFilter(this);
    // The link strip fills the bottom 255 twips of the window across its full width.
    m_picture1->setGeometry(0, height() - TwipsToPixels(255), width(), TwipsToPixels(255));

    // The highlight shown behind the hovered link: yellow at rest and green while pressed. As a
    // child of the strip, it can be lowered under the labels.
    m_shape1 = new QFrame(m_picture1);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #FFFF00; border-radius: 5px; }"));
    m_shape1->hide();

    // Left to right: Close, Hide, Rewind, Pause, Resume, Stop, Forward.
    const int order[7] = {Close, Hide, Rewind, Pause, Resume, Stop, Forward};
    // captions is indexed by the enum value, not by position in order, so its entries follow the
    // enum's value order; order alone sets the left-to-right placement.
    const char *const captions[7] = {"Resume", "Pause", "Stop", "Rewind", "Forward", "Close", "Hide"};
    for (int index : order) {
        auto *l = new QLabel(QString::fromLatin1(captions[index]), m_picture1);
        l->setObjectName(QStringLiteral("lblNav_%1").arg(index));
        l->setStyleSheet(QStringLiteral("QLabel { color: blue; background: transparent; } QLabel:disabled { color: gray; }"));
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        m_lblNav[index] = l;
    }
    // Every caption whole inside the strip: the gaps shrink first, then the font.
    QFont font = m_picture1->font();
    // Up to eight tries, each 0.5 points smaller; six gaps sit between the seven labels. With room
    // 304 and labels totalling 250, the gap is 9 and the row starts at 4. With a total of 300 the
    // gap is 0, so the font shrinks. At 6 points or below, the gap is held at 3 whatever the room.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int total = 0;
        for (QLabel *l : m_lblNav) {
            l->setFont(font);
            l->adjustSize();
            total += l->width();
        }
        const int room = m_picture1->width() - 8;
        const int gap = (room - total) / 6;
        if (gap >= 3 || font.pointSizeF() <= 6) {
            // The leftover from integer division, or from raising the gap to 3, is halved to
            // centre the row; a negative leftover starts the row at 4.
            int x = 4 + std::max(0, (room - total - 6 * std::max(gap, 3)) / 2);
            for (int index : order) {
                QLabel *l = m_lblNav[index];
                l->move(x, (m_picture1->height() - l->height()) / 2);
                x += l->width() + std::max(gap, 3);
            }
            break;
        }
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    // Nothing is speaking yet, so Resume starts disabled; RefreshLinks enables it later whenever
    // the engine reports no speech.
    m_lblNav[Resume]->setEnabled(false);
}

frmSpeech::~frmSpeech() = default;

// Resume is offered only when the engine is not speaking; Pause, Stop, Rewind and Forward only
// while it is; Close and Hide always.
void frmSpeech::RefreshLinks()
{
    const bool speaking = m_engine->TtsIsSpeaking() != 0;
    m_lblNav[Resume]->setEnabled(!speaking);
    for (int i : {Pause, Stop, Rewind, Forward})
        m_lblNav[i]->setEnabled(speaking);
    m_lblNav[Close]->setEnabled(true);
    m_lblNav[Hide]->setEnabled(true);
}

void frmSpeech::lblNav_Click(int index)
{
    try {
        switch (index) {
        case Resume:
            m_engine->TtsResume();
            break;
        case Pause:
            m_engine->TtsPause();
            break;
        case Stop:
            m_engine->TtsStop();
            break;
        case Rewind:
            m_engine->TtsRewind();
            break;
        case Forward:
            m_engine->TtsForward();
            break;
        case Close: {
            // Close yields once: a second Close meanwhile is refused, a window freed meanwhile
            // is not touched, and a Speak meanwhile gets a new player, not this one.
            if (m_closing)
                return;
            m_closing = true;
            MarkLeaving(this);
            QPointer<frmSpeech> self(this);
            m_engine->TtsStop();
            DoEvents();
            if (Gone(self))
                return;
            hide();
            // The window is freed from the event loop, after this handler has returned.
            deleteLater();
            return;
        }
        case Hide:
            hide();
            break;
        default:
            return;
        }
        // Reached after each playback command and after Hide, so the links follow the engine's new
        // state. Close and unknown indices return before it.
        RefreshLinks();
    } catch (const std::exception &e) {
        // Any standard exception from the engine is logged under this routine's name and not
        // rethrown.
        LogError(QString::fromLocal8Bit(e.what()), 0, QString(), QStringLiteral("frmSpeech_lblNav_Click"));
    }
}

bool frmSpeech::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture1) {
        if (event->type() == QEvent::MouseMove && m_shape1->isVisible())
            m_shape1->hide();
        // A press on the strip is consumed so it never reaches the window's own drag handling.
        // Moves hide the highlight but are passed on.
        return event->type() == QEvent::MouseButtonPress; // the link strip is no drag handle
    }
    for (int i = 0; i < 7; ++i) {
        QLabel *l = m_lblNav[i];
        if (watched != l)
            continue;
        switch (event->type()) {
        case QEvent::MouseMove:
            // The highlight moves only when the pointer reaches another link or the highlight was
            // hidden, so repeated moves over one link leave it alone. lower keeps it beneath the
            // labels.
            if (m_shape1->x() != l->x() || !m_shape1->isVisible()) {
                m_shape1->setGeometry(l->x() - 3, 1, l->width() + 6, m_picture1->height() - 2);
                m_shape1->show();
                m_shape1->lower();
            }
            break;
        case QEvent::MouseButtonPress:
            m_shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #00FF00; border-radius: 5px; }"));
            return true; // a link is no handle for dragging the window
        case QEvent::MouseButtonRelease:
            m_shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: #FFFF00; border-radius: 5px; }"));
            // A command runs only if the link is enabled and the button is released inside it; a
            // release elsewhere cancels the click.
            if (l->isEnabled() && l->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                lblNav_Click(i);
            return true;
        default:
            break;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// Stores the offset from the window's corner to the press point; mouseMoveEvent keeps the window
// at that offset from the pointer.
void frmSpeech::mousePressEvent(QMouseEvent *event)
{
    // A press on the window's body drags it like a title bar would, for as long as the
    // button is held; the drag is the window's own, so it cannot outlive the button.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr)
        m_dragFrom = event->globalPosition().toPoint() - pos();
}

void frmSpeech::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (m_shape1->isVisible())
        m_shape1->hide();
    // A move with the left button held keeps the window at the press offset. A move without it
    // ends the drag, so a release the window did not see cannot leave a drag running.
    if (m_dragFrom && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *m_dragFrom);
    else
        m_dragFrom.reset();
}

void frmSpeech::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Every release ends a drag.
    m_dragFrom.reset();
}

void frmSpeech::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The whole window is filled with BackColor, and the child widgets paint over it.
    p.fillRect(rect(), BackColor);
}

frmSpeech *SpeechWindow(QWidget *owner, bool create)
{
    // A player closed while some handler still runs stays until that handler returns; it is
    // no longer the player.
    if (!create)
        return OpenOne(g_speech);
    // With create set, a new player built by this factory takes the engine set aside by
    // SetNextSpeechEngine, if there is one.
    return OpenOrNew(g_speech, [owner] { return new frmSpeech(owner, std::move(g_nextEngine)); });
}

void SetNextSpeechEngine(std::unique_ptr<SpeechEngine> engine)
{
    // Replaces any engine already waiting; the next player created takes it, and it is empty again
    // after that.
    g_nextEngine = std::move(engine);
}
