// TextToSpeech on QTextToSpeech: sentence-by-sentence speaking with rewind and forward, every
// control through the program's one engine.
#include "platform/controls/TextToSpeech.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTextToSpeech>
#include <QVoice>

#include <map>
#include <utility>

namespace {

struct Engine
{
    QTextToSpeech* speech = nullptr; // null: no engine of that name can be loaded
    TextToSpeech* speaker = nullptr; // the control whose text it works through
};

// The engines by name: in practice one, made on first need.
std::map<QString, Engine>& Engines()
{
    static std::map<QString, Engine> engines;
    return engines;
}

// The very end of the run: no window and no handler is left to speak. Each engine is told
// to stop and freed; freeing waits for its worker thread to finish the sentence it may still
// be synthesising, so nothing of the voice library is torn down under it.
void EndEngines()
{
    const std::map<QString, Engine> engines = std::exchange(Engines(), {});
    for (const auto& [name, engine] : engines) {
        if (!engine.speech)
            continue;
        engine.speech->stop(QTextToSpeech::BoundaryHint::Immediate);
        delete engine.speech;
    }
}

Engine& EngineNamed(const QString& name)
{
    std::map<QString, Engine>& engines = Engines();
    const auto found = engines.find(name);
    if (found != engines.end())
        return found->second;
    if (engines.empty())
        qAddPostRoutine(EndEngines);
    Engine made;
    auto* speech = new QTextToSpeech(name);
    if (speech->state() == QTextToSpeech::Error)
        delete speech; // it never spoke, and is the only one of its name
    else
        made.speech = speech;
    return engines.emplace(name, made).first->second;
}

// The control whose text the engine works through (none once the program's end freed it).
TextToSpeech** SpeakerOf(const QTextToSpeech* speech)
{
    for (auto& [name, engine] : Engines())
        if (engine.speech && engine.speech == speech)
            return &engine.speaker;
    return nullptr;
}

} // namespace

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
    m_speech = EngineNamed(name.isEmpty() ? engines.first() : name).speech;
    if (!m_speech)
        return;
    if (!Voices().isEmpty())
        m_mode = 1;
    connect(m_speech, &QTextToSpeech::stateChanged, this, &TextToSpeech::onStateChanged);
}

TextToSpeech::~TextToSpeech()
{
    // The engine stays for the next control; only our own text ends.
    if (OwnsEngine()) {
        *SpeakerOf(m_speech) = nullptr;
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    }
}

bool TextToSpeech::HasEngine() const
{
    return !m_speech.isNull();
}

bool TextToSpeech::OwnsEngine() const
{
    TextToSpeech* const* speaker = m_speech ? SpeakerOf(m_speech) : nullptr;
    return speaker && *speaker == this;
}

// The engine says one text at a time: a control that starts speaking takes it over, and the
// control that spoke before learns that its text ended.
void TextToSpeech::TakeEngine()
{
    TextToSpeech** speaker = SpeakerOf(m_speech);
    if (!speaker || *speaker == this)
        return;
    if (TextToSpeech* previous = std::exchange(*speaker, this))
        previous->LetGo();
}

void TextToSpeech::LetGo()
{
    m_active = false;
    m_paused = false;
    m_restarting = false;
    emit Notify();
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
    TakeEngine();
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
    // Another control's text is not ours to stop.
    if (OwnsEngine())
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
    // The engine's states belong to the control whose text it speaks.
    if (!OwnsEngine())
        return;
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
