// TextToSpeech: the speech control on QTextToSpeech. Where no speech engine can be loaded
// every operation does nothing and TtsIsSpeaking reads 0. Text is spoken sentence by
// sentence so that TtsRewind and TtsForward can step back and on.
//
// Every control of the program speaks through one engine, made on first need and kept for
// the whole run: the voice library behind it is not safe against an engine that goes, or a
// second one that starts, while it synthesises. A control that goes stops the engine only
// when the text being spoken is its own; the engine itself goes at the very end, once the
// application object is being taken down.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QTextToSpeech;

class TextToSpeech : public QObject
{
    Q_OBJECT
public:
    // engine: a QTextToSpeech engine name, empty for the first available; the environment
    // variable BRIX_TTS_ENGINE overrides it ("none" gives a control without an engine).
    explicit TextToSpeech(QObject* parent = nullptr, const QString& engine = {});
    ~TextToSpeech() override;

    // Speaks the text and returns at once while speaking goes on. The engine takes this
    // control's text from then on: another control speaking through it stops.
    void TtsSpeak(const QString& text);
    void TtsStop();
    void TtsPause();
    void TtsResume();
    // Restart the sentence before / after the one being spoken.
    void TtsRewind();
    void TtsForward();
    // -1 while speaking (paused counts as not speaking), else 0.
    int TtsIsSpeaking() const;

    // Voice mode, 1-based into Voices(); 0 when there are no voices.
    int TtsMode() const { return m_mode; }
    void setTtsMode(int mode);
    // 1 when the mode names an available voice, else 0.
    int TtsModeQuery(int mode) const;
    int TtsModeSwitch() const { return m_modeSwitch; }
    void setTtsModeSwitch(int value) { m_modeSwitch = value; }
    int TtsLoadSetting() const { return m_loadSetting; }
    void setTtsLoadSetting(int value) { m_loadSetting = value; }

    bool HasEngine() const;
    QStringList Voices() const;
    // Sentences of the text being spoken and the one now spoken (0-based).
    QStringList Sentences() const { return m_sentences; }
    int CurrentSentence() const { return m_current; }

    // Splits a text into the sentences spoken one by one.
    static QStringList SplitSentences(const QString& text);

signals:
    // The engine's state changed (speaking began, ended, paused ...).
    void Notify();

private:
    bool OwnsEngine() const;
    void TakeEngine();
    void LetGo();
    void speakCurrent();
    void restartCurrent();
    void onStateChanged();

    QPointer<QTextToSpeech> m_speech; // the program's engine, shared; not ours to free
    QStringList m_sentences;
    int m_current = -1;
    bool m_active = false;   // a text is being worked through
    bool m_paused = false;
    bool m_restarting = false;
    int m_mode = 0;
    int m_modeSwitch = 0;
    int m_loadSetting = 0;
};
