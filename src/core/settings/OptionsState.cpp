// Loading, changing and storing the settings window's live values.
#include "core/settings/OptionsState.h"

#include "core/ErrorLog.h"
#include "core/SharedState.h"
#include "core/mdlRegistry.h"
#include "core/settings/OptionsLists.h"
#include "core/settings/SettingsHooks.h"
#include "core/settings/SettingsNotSaved.h"
#include "core/ui/Skins.h"
#include "platform/DoEvents.h"
#include "platform/MsgBox.h"
#include "platform/MousePointers.h"
#include "platform/VbError.h"


namespace {

Variant Stored(const QString& name)
{
    return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name);
}

bool Store(const QString& name, const QString& text)
{
    return SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name, Variant(text), REG_SZ);
}

// A check box's stored value: its number when a text is stored, ticked when none is.
// A text that is not a number raises, as the box cannot take it.
int CheckValue(const QString& name)
{
    const Variant v = Stored(name);
    if (v.ToText().isEmpty())
        return 1;
    const double d = v.ToDouble();
    if (d < 0 || d > 2)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Options"));
    return int(d);
}


} // namespace

OptionsState& OptionsState::Instance()
{
    static OptionsState* state = new OptionsState;
    return *state;
}

void OptionsState::EnsureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    RunLoadSequence();
    emit Changed();
}

void OptionsState::Unload()
{
    m_loaded = false;
}

void OptionsState::RunLoadSequence()
{
    // The window's design values; the stored ones replace them step by step.
    m_boxes.fill(1);
    m_prompt = m_shutDown = Fractions = Volume = 0;
    m_skin = m_interval = m_voice = -1;
    m_exchangeToggle = 0;
    SplashDelay = QStringLiteral("5");
    SaverDelay = QStringLiteral("12");
    CurrentPage = 0;
    NewsServer.clear();
    EmailServer.clear();
    EmailAddress.clear();

    const WaitPointer busy;
    try {
        SplashDelay = Stored(QStringLiteral("SplashDelay")).ToText();
        if (SplashDelay.isEmpty()) {
            Store(QStringLiteral("SplashDelay"), QStringLiteral("5"));
            SplashDelay = QStringLiteral("5");
        }
        SaverDelay = Stored(QStringLiteral("SaverDelay")).ToText();
        if (SaverDelay.isEmpty()) {
            Store(QStringLiteral("SaverDelay"), QStringLiteral("12"));
            SaverDelay = QStringLiteral("12");
        }
        SetPrompt(CheckValue(QStringLiteral("Prompt")));
        for (int i = 0; i < OptionsBoxCount; ++i)
            m_boxes[size_t(i)] = CheckValue(QStringLiteral("Update") + QString::number(i));
        Fractions = CheckValue(QStringLiteral("Fractions"));
        Volume = CheckValue(QStringLiteral("Volume"));
        SetShutDown(CheckValue(QStringLiteral("ShutDown")));

        const Variant bar = Stored(QStringLiteral("PicBar"));
        if (!bar.ToText().isEmpty()) {
            const double index = bar.ToDouble();
            if (index < 0 || index >= SkinEntries().size() || index != int(index))
                RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Options"));
            SelectSkin(int(index));
        }

        const Variant update = Stored(QStringLiteral("AutoUpdate"));
        if (update.ToText().isEmpty())
            SelectInterval(0);
        else if (update.IsNumeric())
            if (const int entry = IntervalIndexOfMinutes(update.ToDouble()); entry >= 0)
                SelectInterval(entry);

        const Variant voice = Stored(QStringLiteral("VoiceMode"));
        const double voiceIndex = voice.ToText().isEmpty() ? 0 : voice.ToDouble();
        if (voiceIndex < 0 || voiceIndex >= VoiceEntries().size() || voiceIndex != int(voiceIndex))
            RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Options"));
        SelectVoice(int(voiceIndex));

        const Variant page = Stored(QStringLiteral("FrmNav"));
        CurrentPage = page.ToText().isEmpty() ? 0 : int(page.ToDouble());
        if (CurrentPage < 0 || CurrentPage > 5)
            RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("Options"));

        NewsServer = Stored(QStringLiteral("NewsServer")).ToText();
        EmailServer = Stored(QStringLiteral("EmailServer")).ToText();
        EmailAddress = Stored(QStringLiteral("Email")).ToText();
    } catch (const VbError& e) {
        // The window opens with what was filled so far.
        if (CurrentPage < 0 || CurrentPage > 5)
            CurrentPage = 0;
        LogError(e, QStringLiteral("Option_Form_Load"));
    }
}

int OptionsState::Box(int index)
{
    EnsureLoaded();
    return index >= 0 && index < OptionsBoxCount ? m_boxes[size_t(index)] : 0;
}

void OptionsState::SetBox(int index, int value)
{
    EnsureLoaded();
    if (index < 0 || index >= OptionsBoxCount || m_boxes[size_t(index)] == value)
        return;
    m_boxes[size_t(index)] = value;
    emit BoxChanged(index);
}

bool OptionsState::CheckSelection()
{
    EnsureLoaded();
    int sum = 0;
    for (int v : m_boxes)
        sum += v;
    if (sum != 0)
        return true;
    SetBox(0, 1);
    MsgBox(QStringLiteral("You have to select at least one option"), vbOKOnly | vbInformation, QString());
    return false;
}

void OptionsState::ApplySelectButton(int button)
{
    const SelectButtonInfo& info = SelectButton(button);
    for (int box : info.Boxes)
        SetBox(box, info.Value);
}

void OptionsState::ToggleExchange(int column)
{
    EnsureLoaded();
    m_exchangeToggle = m_exchangeToggle == 1 ? 0 : 1;
    for (int box : ExchangeBoxes(column))
        SetBox(box, m_exchangeToggle);
}

int OptionsState::Prompt()
{
    EnsureLoaded();
    return m_prompt;
}

int OptionsState::ShutDown()
{
    EnsureLoaded();
    return m_shutDown;
}

int OptionsState::SkinIndex()
{
    EnsureLoaded();
    return m_skin;
}

int OptionsState::IntervalIndex()
{
    EnsureLoaded();
    return m_interval;
}

int OptionsState::ExchangeToggle()
{
    EnsureLoaded();
    return m_exchangeToggle;
}

int OptionsState::VoiceIndex()
{
    EnsureLoaded();
    return m_voice;
}

void OptionsState::SelectVoice(int index)
{
    if (index < 0 || index >= VoiceEntries().size())
        return;
    const WaitPointer busy;
    m_voice = index;
    if (VoiceSelectedHook)
        VoiceSelectedHook(index);
    Store(QStringLiteral("VoiceMode"), QString::number(index));
    DoEvents();
    DoEvents();
    emit Changed();
}

void OptionsState::SetPrompt(int value)
{
    if (m_prompt == value)
        return;
    m_prompt = value;
    Store(QStringLiteral("Prompt"), QString::number(value));
    emit Changed();
}

void OptionsState::SetShutDown(int value)
{
    if (m_shutDown == value)
        return;
    m_shutDown = value;
    Store(QStringLiteral("ShutDown"), QString::number(value));
    emit Changed();
}

void OptionsState::SelectSkin(int index)
{
    if (index < 0 || index >= SkinEntries().size())
        return;
    m_skin = index;
    Store(QStringLiteral("PicBar"), QString::number(index));
    LoadSkin();
    DoEvents();
    emit Changed();
}

void OptionsState::SelectInterval(int index)
{
    if (index < 0 || index >= IntervalMinutes().size())
        return;
    m_interval = index;
    UpdateInterval = qint16(IntervalMinutes()[index]);
    Store(QStringLiteral("AutoUpdate"), QString::number(UpdateInterval));
    if (AutoUpdateTimerHook)
        AutoUpdateTimerHook(UpdateInterval != 0);
    emit Changed();
}

bool OptionsState::StoreAll()
{
    EnsureLoaded();
    // Each value the settings file does not take is logged; the user is told once.
    bool kept = true;
    try {
        kept &= Store(QStringLiteral("SplashDelay"), SplashDelay);
        kept &= Store(QStringLiteral("SaverDelay"), SaverDelay);
        DoEvents();
        for (int i = 0; i < OptionsBoxCount; ++i)
            kept &= Store(QStringLiteral("Update") + QString::number(i), QString::number(m_boxes[size_t(i)]));
        kept &= Store(QStringLiteral("Fractions"), Fractions == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        kept &= Store(QStringLiteral("Volume"), Volume == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        kept &= Store(QStringLiteral("FrmNav"), QString::number(CurrentPage));
        // Sheets built from now on use the new display choices.
        FractionsFlag = Stored(QStringLiteral("Fractions"));
        VolumeFlag = Stored(QStringLiteral("Volume"));
        kept &= Store(QStringLiteral("NewsServer"), NewsServer);
        kept &= Store(QStringLiteral("EmailServer"), EmailServer);
        kept &= Store(QStringLiteral("Email"), EmailAddress);
    } catch (const VbError&) {
        return false;
    }
    if (!kept)
        SaySettingsNotSaved(QStringLiteral("Some options keep their earlier values."));
    return true;
}
