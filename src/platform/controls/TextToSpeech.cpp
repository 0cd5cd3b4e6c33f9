// TextToSpeech on QTextToSpeech: sentence-by-sentence speaking with rewind and forward.
#include "platform/controls/TextToSpeech.h"

#include <QRegularExpression>
#include <QTextToSpeech>
#include <QVoice>

TextToSpeech::TextToSpeech(QObject* parent, const QString& engine) : QObject(parent)
{
    QString name = engine;
    if (qEnvironmentVariableIsSet("BRIX_TTS_ENGINE"))
        name = qEnvironmentVariable("BRIX_TTS_ENGINE");
    if (name == QLatin1String("none"))
        return;
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty() || (!name.isEmpty() && !engines.contains(name)))
        return;
    auto* speech = new QTextToSpeech(name.isEmpty() ? engines.first() : name, this);
    if (speech->state() == QTextToSpeech::Error) {
        delete speech;
        return;
    }
    m_speech = speech;
    if (!Voices().isEmpty())
        m_mode = 1;
    connect(m_speech, &QTextToSpeech::stateChanged, this, &TextToSpeech::onStateChanged);
}

TextToSpeech::~TextToSpeech()
{
    if (m_speech) {
        disconnect(m_speech, nullptr, this, nullptr);
        m_speech->stop();
    }
}

QStringList TextToSpeech::SplitSentences(const QString& text)
{
    static const QRegularExpression end(QStringLiteral("(?<=[.!?;])\\s+|[\\r\\n]+"));
    QStringList out;
    for (const QString& part : text.split(end)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

void TextToSpeech::speakCurrent()
{
    if (!m_speech || m_current < 0 || m_current >= m_sentences.size()) {
        m_active = false;
        return;
    }
    m_speech->say(m_sentences[m_current]);
}

static bool busy(const QTextToSpeech* s)
{
    return s->state() == QTextToSpeech::Speaking || s->state() == QTextToSpeech::Paused;
}

// Starts the current sentence, stopping what is being spoken first; when the stop only
// takes effect later, its Ready state starts the sentence.
void TextToSpeech::restartCurrent()
{
    m_paused = false;
    m_active = true;
    if (!busy(m_speech)) {
        speakCurrent();
        return;
    }
    m_restarting = true;
    m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    if (m_restarting && !busy(m_speech)) {
        m_restarting = false;
        speakCurrent();
    }
}

void TextToSpeech::TtsSpeak(const QString& text)
{
    if (!m_speech)
        return;
    m_sentences = SplitSentences(text);
    m_current = 0;
    if (m_sentences.isEmpty()) {
        TtsStop();
        return;
    }
    restartCurrent();
}

void TextToSpeech::TtsStop()
{
    if (!m_speech)
        return;
    m_active = false;
    m_paused = false;
    m_restarting = false;
    m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void TextToSpeech::TtsPause()
{
    if (!m_speech || !m_active || m_paused)
        return;
    m_paused = true;
    m_speech->pause(QTextToSpeech::BoundaryHint::Immediate);
}

void TextToSpeech::TtsResume()
{
    if (!m_speech || !m_paused)
        return;
    m_paused = false;
    m_speech->resume();
}

void TextToSpeech::TtsRewind()
{
    if (!m_speech || !m_active)
        return;
    m_current = std::max(0, m_current - 1);
    restartCurrent();
}

void TextToSpeech::TtsForward()
{
    if (!m_speech || !m_active)
        return;
    if (m_current + 1 >= m_sentences.size()) {
        TtsStop();
        return;
    }
    ++m_current;
    restartCurrent();
}

int TextToSpeech::TtsIsSpeaking() const
{
    return (m_speech && m_active && !m_paused) ? -1 : 0;
}

QStringList TextToSpeech::Voices() const
{
    QStringList names;
    if (m_speech)
        for (const QVoice& v : m_speech->availableVoices())
            names << v.name();
    return names;
}

void TextToSpeech::setTtsMode(int mode)
{
    if (!m_speech)
        return;
    const QList<QVoice> voices = m_speech->availableVoices();
    if (mode < 1 || mode > voices.size())
        return;
    m_mode = mode;
    m_speech->setVoice(voices[mode - 1]);
}

int TextToSpeech::TtsModeQuery(int mode) const
{
    return (m_speech && mode >= 1 && mode <= m_speech->availableVoices().size()) ? 1 : 0;
}

void TextToSpeech::onStateChanged()
{
    const QTextToSpeech::State state = m_speech->state();
    if (state == QTextToSpeech::Error) {
        m_active = false;
        m_paused = false;
        m_restarting = false;
    } else if (state == QTextToSpeech::Ready && m_active && !m_paused) {
        if (m_restarting) {
            m_restarting = false;
        } else {
            ++m_current;
        }
        speakCurrent();
    }
    emit Notify();
}
