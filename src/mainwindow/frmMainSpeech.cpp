// Speak: composes the text of a mode and hands it to the speech window.
#include "mainwindow/frmMain.h"

#include "mainwindow/frmSpeech.h"
#include "mainwindow/Hooks.h"
#include "mainwindow/SpeechText.h"
#include "platform/controls/NewsTicker.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"

#include <QLabel>
#include <QPointer>

void frmMain::Speak(int mode)
{
    bool noHeadlines = false;
    const QString text = SpeechText(mode, &noHeadlines);
    if (noHeadlines)
        SetTickerText(QString::fromLatin1(NoHeadlinesNotice));
    // Each yield may run the player's Close: nothing more is said to a closed player.
    const QPointer<frmSpeech> speech = SpeechWindow(this, true);
    speech->WaitLabel()->show();
    speech->move(x() + width() / 2 - speech->width() / 2, y() + TwipsToPixels(m_ticker->Top() + 700));
    speech->show();
    DoEvents();
    if (Gone(speech))
        return;
    const int voice = MainHooks().SelectedVoice ? MainHooks().SelectedVoice() : 0;
    speech->Engine().SetTtsMode(voice + 1);
    const int mode1 = speech->Engine().TtsMode();
    speech->Engine().SetTtsModeSwitch(speech->Engine().TtsModeQuery(mode1) == 1 ? 0 : 1);
    DoEvents();
    if (Gone(speech))
        return;
    speech->Engine().TtsSpeak(text);
    DoEvents();
    if (!Gone(speech))
        speech->WaitLabel()->hide();
}
