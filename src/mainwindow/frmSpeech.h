// The speech player: a small borderless window with the speech control and link-style
// buttons to pause, resume, stop, rewind, forward, hide and close.
#pragma once

#include <optional>

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QFrame;
class TextToSpeech;

// What the player needs of a speech engine; the program's speech control serves, tests
// use a fake.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;
    virtual void TtsSpeak(const QString &text) = 0;
    virtual void TtsStop() = 0;
    virtual void TtsPause() = 0;
    virtual void TtsResume() = 0;
    virtual void TtsRewind() = 0;
    virtual void TtsForward() = 0;
    virtual int TtsIsSpeaking() const = 0;
    virtual int TtsMode() const = 0;
    virtual void SetTtsMode(int mode) = 0;
    virtual int TtsModeQuery(int mode) const = 0;
    virtual void SetTtsModeSwitch(int value) = 0;
    virtual void SetTtsLoadSetting(int value) = 0;
};

class frmSpeech : public QWidget
{
    Q_OBJECT
public:
    // Without an engine the window makes the program's speech control.
    explicit frmSpeech(QWidget *owner, std::unique_ptr<SpeechEngine> engine = {});
    ~frmSpeech() override;

    enum Link { Resume = 0, Pause = 1, Stop = 2, Rewind = 3, Forward = 4, Close = 5, Hide = 6 };

    SpeechEngine &Engine() { return *m_engine; }
    QLabel *NavLink(int index) const { return m_lblNav[index]; }
    QLabel *WaitLabel() const { return m_lblWait; }
    void lblNav_Click(int index);
    void RefreshLinks();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<SpeechEngine> m_engine;
    QLabel *m_lblWait = nullptr;
    QWidget *m_picture1 = nullptr;
    QFrame *m_shape1 = nullptr;
    std::array<QLabel *, 7> m_lblNav{};
    std::optional<QPoint> m_dragFrom; // pointer offset while the body is dragged
    bool m_closing = false;           // Close is yielding before the window goes
};

// The one speech window (null until the first Speak or after Close).
frmSpeech *SpeechWindow(QWidget *owner, bool create);
// Tests: the engine the next created window gets.
void SetNextSpeechEngine(std::unique_ptr<SpeechEngine> engine);
