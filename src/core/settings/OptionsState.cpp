// Loading, changing and storing the settings window's live values.
#include "core/settings/OptionsState.h"

#include "core/ErrorLog.h"
#include "core/mdlRegistry.h"
#include "core/settings/OptionsLists.h"
#include "core/settings/SettingsChange.h"
#include "core/settings/SettingsHooks.h"
#include "core/SharedState.h"
#include "core/ui/Skins.h"
#include "platform/events/DoEvents.h"
#include "platform/MousePointers.h"
#include "platform/MsgBox.h"
#include "platform/runtime/VbError.h"

#include <QScopedValueRollback>

namespace {

// An absent value reads as empty text, which every caller here takes as "nothing stored".
Variant Stored(const QString& name)
{
    return QueryValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name);
}

// Returns whether the write was taken; the loader's default writes ignore it.
bool Store(const QString& name, const QString& text)
{
    return SetKeyValue(HKEY_CURRENT_USER, QString::fromLatin1(SettingsKey), name, Variant(text), REG_SZ);
}

// What the user knows each setting by: its control's label.
const QString VoiceName = QStringLiteral("\"Select Broadcaster\"");
const QString PromptName = QStringLiteral("\"Prompt me to dial when connection is neaded\"");
const QString ShutDownName = QStringLiteral("\"Confirm on exit\"");
const QString SkinName = QStringLiteral("\"Select Bar Style\"");
const QString IntervalName = QStringLiteral("\"Update Prices Every\"");

// An update box by its caption; a box of the exchange grid by its row's caption and its
// column's exchange.
QString UpdateBoxName(int index)
{
    QString caption = UpdateBox(index).Caption;
    QString exchange;
    // Boxes 20..49 form ten rows of three, and the row's caption comes from its third box. Index
    // 20 gives row 0, caption of box 22, exchange column 2; index 25 gives row 1, caption of box
    // 25, column 0, so columns count down.
    if (index >= 20 && index < 50) {
        const int row = (index - 20) / 3;
        caption = UpdateBox(22 + 3 * row).Caption;
        exchange = QStringLiteral(" (") + ExchangeCaption(2 - (index - 20) % 3) + QLatin1Char(')');
    }
    // A doubled ampersand in a caption is shown as a single one.
    caption = caption.trimmed().replace(QStringLiteral("&&"), QStringLiteral("&"));
    return QLatin1Char('"') + caption + QLatin1Char('"') + exchange;
}

// A check box's stored value: its number when a text is stored, ticked when none is.
// A text that is not a number raises, as the box cannot take it.
int CheckValue(const QString& name)
{
    const Variant v = Stored(name);
    // Nothing stored means ticked, so a fresh settings file opens with every box set.
    if (v.ToText().isEmpty())
        return 1;
    // 0..2 passes and the fraction is cut off, so "1.7" gives 1 and "2" stays 2.
    const double d = v.ToDouble();
    if (d < 0 || d > 2)
        RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Options"));
    return int(d);
}


} // namespace

// One value OK stores: its name, its text and what the user knows it by.
struct OptionsState::OkValue
{
    QString name;
    QString text;
    QString shown;
};

OptionsState& OptionsState::Instance()
{
    // Made on the first call and never deleted, so it lives until the program ends.
    static OptionsState* state = new OptionsState;
    return *state;
}

void OptionsState::EnsureLoaded()
{
    if (m_loaded)
        return;
    // Set before loading so that any EnsureLoaded reached during the load returns at once instead
    // of loading again.
    m_loaded = true;
    RunLoadSequence();
    emit Changed();
}

void OptionsState::Unload()
{
    // Only the flag is cleared; the next read through EnsureLoaded runs the whole load again over
    // these values.
    m_loaded = false;
}

void OptionsState::RunLoadSequence()
{
    // The window's design values; the stored ones replace them step by step.
    m_boxes.fill(1);
    m_prompt = m_shutDown = Fractions = Volume = 0;
    // -1 means no entry is selected. The skin stays -1 when no PicBar is stored, and the interval
    // stays -1 when AutoUpdate is stored but matches no entry. The zeroed prompt and shutdown
    // values make a stored or defaulted 1 count as a change, so the setters below write it back.
    m_skin = m_interval = m_voice = -1;
    m_exchangeToggle = 0;
    SplashDelay = QStringLiteral("5");
    SaverDelay = QStringLiteral("12");
    CurrentPage = 0;
    NewsServer.clear();
    EmailServer.clear();
    EmailAddress.clear();

    const WaitPointer busy;
    // The stored values are put back in force, not chosen anew: a default the file does not
    // take reads as missing, which is the same default again.
    const QScopedValueRollback<bool> loading(m_loading, true);
    try {
        SplashDelay = Stored(QStringLiteral("SplashDelay")).ToText();
        if (SplashDelay.isEmpty()) {
            // A missing delay is written back with its default, so the file holds it from now on.
            Store(QStringLiteral("SplashDelay"), QStringLiteral("5"));
            SplashDelay = QStringLiteral("5");
        }
        SaverDelay = Stored(QStringLiteral("SaverDelay")).ToText();
        if (SaverDelay.isEmpty()) {
            Store(QStringLiteral("SaverDelay"), QStringLiteral("12"));
            SaverDelay = QStringLiteral("12");
        }
        // With nothing stored, CheckValue gives 1; SetPrompt sees 0 to 1 as a change and stores
        // "1". A stored 0 is no change and writes nothing.
        SetPrompt(CheckValue(QStringLiteral("Prompt")));
        for (int i = 0; i < OptionsBoxCount; ++i)
            m_boxes[size_t(i)] = CheckValue(QStringLiteral("Update") + QString::number(i));
        Fractions = CheckValue(QStringLiteral("Fractions"));
        Volume = CheckValue(QStringLiteral("Volume"));
        SetShutDown(CheckValue(QStringLiteral("ShutDown")));

        const Variant bar = Stored(QStringLiteral("PicBar"));
        if (!bar.ToText().isEmpty()) {
            const double index = bar.ToDouble();
            // With 11 entries, "10" passes; "11", "-1" or "2.5" raise.
            if (index < 0 || index >= SkinEntries().size() || index != int(index))
                RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Options"));
            SelectSkin(int(index));
        }

        const Variant update = Stored(QStringLiteral("AutoUpdate"));
        // Nothing stored selects "Manually" and stores 0. A stored value that is not a number, or
        // minutes with no entry such as 7, leaves the interval unselected and UpdateInterval
        // untouched.
        if (update.ToText().isEmpty())
            SelectInterval(0);
        else if (update.IsNumeric())
            if (const int entry = IntervalIndexOfMinutes(update.ToDouble()); entry >= 0)
                SelectInterval(entry);

        const Variant voice = Stored(QStringLiteral("VoiceMode"));
        // A missing voice means entry 0.
        const double voiceIndex = voice.ToText().isEmpty() ? 0 : voice.ToDouble();
        if (voiceIndex < 0 || voiceIndex >= VoiceEntries().size() || voiceIndex != int(voiceIndex))
            RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Options"));
        SelectVoice(int(voiceIndex));

        const Variant page = Stored(QStringLiteral("FrmNav"));
        // int() cuts off any fraction, so "5.9" opens page 5, and "6" raises and falls back to
        // page 0.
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
        // Values not reached before the error keep the design values set above.
        LogError(e, QStringLiteral("Option_Form_Load"));
    }
    // Taken even after an error, so StoreAll measures changes against what the window opened with.
    m_asLoaded.clear();
    for (const OkValue& value : OkValues())
        m_asLoaded.insert(value.name, value.text);
}

int OptionsState::Box(int index)
{
    EnsureLoaded();
    // An index outside the boxes reads as 0.
    return index >= 0 && index < OptionsBoxCount ? m_boxes[size_t(index)] : 0;
}

void OptionsState::SetBox(int index, int value)
{
    EnsureLoaded();
    // Out-of-range or unchanged values emit nothing.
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
    // Boxes still sum to zero, so box 0 is ticked again and false tells the caller not to go on.
    if (sum != 0)
        return true;
    SetBox(0, 1);
    MsgBox(QStringLiteral("You have to select at least one option"), vbOKOnly | vbInformation, QString());
    return false;
}

void OptionsState::ApplySelectButton(int button)
{
    // EnsureLoaded runs inside each SetBox, so the state is loaded before the first box changes.
    const SelectButtonInfo& info = SelectButton(button);
    for (int box : info.Boxes)
        SetBox(box, info.Value);
}

void OptionsState::ToggleExchange(int column)
{
    EnsureLoaded();
    // Flips on every call, so starting from 0 the first call ticks the column's boxes and the next
    // clears them, whatever they held in between.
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

bool OptionsState::Keep(const QString& name, const QString& text, const QString& shown)
{
    // While loading, the write goes straight to the file and counts as kept even when it fails, so
    // no box appears during the load.
    if (m_loading) {
        Store(name, text);
        return true;
    }
    // Refused: the window shows the values in force again, then the box comes.
    return StoreUserSetting(name, text, shown, [this] { emit Changed(); });
}

void OptionsState::SelectVoice(int index)
{
    if (index < 0 || index >= VoiceEntries().size())
        return;
    const WaitPointer busy;
    // The stored value is the list index itself; the selection only changes if the store is kept.
    if (!Keep(QStringLiteral("VoiceMode"), QString::number(index), VoiceName))
        return;
    m_voice = index;
    if (VoiceSelectedHook)
        VoiceSelectedHook(index);
    DoEvents();
    DoEvents();
    emit Changed();
}

void OptionsState::SetPrompt(int value)
{
    // An unchanged value writes nothing and emits nothing.
    if (m_prompt == value)
        return;
    if (!Keep(QStringLiteral("Prompt"), QString::number(value), PromptName))
        return;
    m_prompt = value;
    emit Changed();
}

void OptionsState::SetShutDown(int value)
{
    if (m_shutDown == value)
        return;
    if (!Keep(QStringLiteral("ShutDown"), QString::number(value), ShutDownName))
        return;
    m_shutDown = value;
    emit Changed();
}

void OptionsState::SelectSkin(int index)
{
    if (index < 0 || index >= SkinEntries().size())
        return;
    // The skin is applied only after the file took the new index; a refused store leaves the old
    // skin and index.
    if (!Keep(QStringLiteral("PicBar"), QString::number(index), SkinName))
        return;
    m_skin = index;
    LoadSkin();
    DoEvents();
    emit Changed();
}

void OptionsState::SelectInterval(int index)
{
    if (index < 0 || index >= IntervalMinutes().size())
        return;
    // The store holds minutes, not the index: entry 7 writes "60", and the loader maps 60 back to
    // entry 7.
    if (!Keep(QStringLiteral("AutoUpdate"), QString::number(IntervalMinutes()[index]), IntervalName))
        return;
    m_interval = index;
    // 1440 is the largest entry, so the qint16 holds every value; the timer hook gets false only
    // for "Manually".
    UpdateInterval = qint16(IntervalMinutes()[index]);
    if (AutoUpdateTimerHook)
        AutoUpdateTimerHook(UpdateInterval != 0);
    emit Changed();
}

QList<OptionsState::OkValue> OptionsState::OkValues() const
{
    auto label = [](const char* text) { return QLatin1Char('"') + QString::fromLatin1(text) + QLatin1Char('"'); };
    // Any value other than 1 is written as "0", so a stored 2 for Fractions or Volume goes back as
    // "0", while boxes keep their number, 2 included.
    auto flag = [](int value) { return value == 1 ? QStringLiteral("1") : QStringLiteral("0"); };
    // StoreAll writes in this order: delays, then the boxes, then the remaining values.
    QList<OkValue> values = {
        {QStringLiteral("SplashDelay"), SplashDelay, label("Set Splash Delay")},
        {QStringLiteral("SaverDelay"), SaverDelay, label("Set Screen Saver Delay")},
    };
    for (int i = 0; i < OptionsBoxCount; ++i)
        values.append({QStringLiteral("Update") + QString::number(i), QString::number(m_boxes[size_t(i)]),
                       UpdateBoxName(i)});
    values.append({
        {QStringLiteral("Fractions"), flag(Fractions), label("Display as fractions")},
        {QStringLiteral("Volume"), flag(Volume), label("Volume in 100's")},
        {QStringLiteral("FrmNav"), QString::number(CurrentPage), QStringLiteral("the page the window opens at")},
        {QStringLiteral("NewsServer"), NewsServer, label("News server address")},
        {QStringLiteral("EmailServer"), EmailServer, label("Email server address")},
        {QStringLiteral("Email"), EmailAddress, label("Email")},
    });
    return values;
}

bool OptionsState::StoreAll()
{
    EnsureLoaded();
    // Each value the settings file does not take is logged and kept as before; one box names
    // those the user changed (a value left as loaded loses nothing when it is refused).
    SettingsChange change;
    try {
        DoEvents();   // the window shows the hourglass before the writes
        // A value counts as changed by the user only when its text differs from the loaded
        // snapshot.
        for (const OkValue& value : OkValues())
            change.Store(value.name, value.text, value.shown, value.text != m_asLoaded.value(value.name));
        // Sheets built from now on use the display choices the file holds.
        FractionsFlag = Stored(QStringLiteral("Fractions"));
        VolumeFlag = Stored(QStringLiteral("Volume"));
    } catch (const VbError&) {
        return false;
    }
    // The box for refused changes comes once, after every value has been tried.
    change.SayIfRefused();
    return true;
}
