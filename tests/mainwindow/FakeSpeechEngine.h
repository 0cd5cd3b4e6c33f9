// A speech engine that says nothing and logs what it was asked.
#pragma once

#include "mainwindow/frmSpeech.h"

#include <QStringList>

class FakeSpeechEngine : public SpeechEngine
{
public:
    // Not owned; the test's list must outlive the engine.
    QStringList *log;
    int speaking = 0;
    int mode = 0;
    explicit FakeSpeechEngine(QStringList *l) : log(l) {}
    // `speaking` is -1 after speak or resume and 0 after stop or pause, and TtsIsSpeaking reports
    // it as it is.
    void TtsSpeak(const QString &text) override { *log << QStringLiteral("speak:") + text; speaking = -1; }
    void TtsStop() override { *log << QStringLiteral("stop"); speaking = 0; }
    void TtsPause() override { *log << QStringLiteral("pause"); speaking = 0; }
    void TtsResume() override { *log << QStringLiteral("resume"); speaking = -1; }
    void TtsRewind() override { *log << QStringLiteral("rewind"); }
    void TtsForward() override { *log << QStringLiteral("forward"); }
    int TtsIsSpeaking() const override { return speaking; }
    int TtsMode() const override { return mode; }
    void SetTtsMode(int m) override { mode = m; }
    // Every mode query answers 1, and the two setters below do nothing.
    int TtsModeQuery(int) const override { return 1; }
    void SetTtsModeSwitch(int) override {}
    void SetTtsLoadSetting(int) override {}
};
