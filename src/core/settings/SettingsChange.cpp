// Storing the user's settings with every refusal put back and said.
#include "core/settings/SettingsChange.h"

#include "core/mdlRegistry.h"
#include "core/settings/SettingsNotSaved.h"
#include "platform/files/AnsiText.h"
#include "platform/files/Registry.h"

namespace {

// A box names this many settings at most; the rest are counted.
constexpr qsizetype NamesShown = 8;

// "a", "a and b", "a, b and c".
QString Listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// Each named character set apart from the sentence and from its neighbours: a right-to-left
// letter would otherwise take the quotes and commas around it into its own direction and
// show the list reordered.
QStringList Isolated(const QStringList& characters)
{
    QStringList out;
    for (const QString& character : characters)
        out << QChar(0x2068) + character + QChar(0x2069);  // first strong isolate ... pop
    return out;
}

QString KeptText(const QStringList& names)
{
    QStringList shown = names.mid(0, NamesShown);
    if (names.size() > NamesShown)
        shown << QStringLiteral("%1 more").arg(names.size() - NamesShown);
    return QStringLiteral("Not saved, so kept as before: %1.").arg(shown.join(QStringLiteral(", ")));
}

} // namespace

bool SettingsChange::Store(const QString& name, const QString& text, const QString& shown, bool changed)
{
    return StoreUnder(QString::fromLatin1(SettingsKey), name, text, shown, changed);
}

bool SettingsChange::StoreUnder(const QString& key, const QString& name, const QString& text, const QString& shown,
                                bool changed)
{
    const Variant before = QueryValue(HKEY_CURRENT_USER, key, name);
    // Writing what is there already changes nothing and costs a whole file on the disk.
    if (!before.IsEmpty() && before.ToText() == text)
        return true;
    // Stored as it cannot be read back, the text would come back changed without a word.
    const QStringList outside = CharactersOutsideAnsi(text);
    if (!outside.isEmpty()) {
        if (changed && !m_refused.contains(shown)) {
            m_refused << shown;
            m_unheld << outside;
        }
        return false;
    }
    // A settings file may lack a key of the program's (written or trimmed by hand): the
    // change makes it, as a value needs its key.
    if (key != QString::fromLatin1(SettingsKey))
        CreateNewKey(HKEY_CURRENT_USER, key);
    if (SetKeyValue(HKEY_CURRENT_USER, key, name, Variant(text), REG_SZ))
        return true;
    // A value that reads the same either way lost nothing the user would miss.
    if (changed && before.ToText() != text && !m_refused.contains(shown)) {
        m_refused << shown;
        m_unheld << QStringList();
        // Why, taken now: a later write of the same action may go through and clear it.
        const RegistryStore& store = RegistryStore::Instance();
        if (!store.LastSaveOk())
            m_cause = store.LastSaveProblem();
    }
    return false;
}

bool SettingsChange::SayIfRefused(const QString& also) const
{
    if (m_refused.isEmpty())
        return true;
    QStringList written;
    QString kept;
    for (qsizetype i = 0; i < m_refused.size(); ++i) {
        if (m_unheld[i].isEmpty()) {
            written << m_refused[i];
            continue;
        }
        kept += QStringLiteral("The settings file holds windows-1252 text, which has no %1, so this is kept as "
                               "before: %2.")
                    .arg(Listed(Isolated(m_unheld[i])), m_refused[i]);
        kept += QLatin1Char(' ');
    }
    if (!written.isEmpty())
        kept += KeptText(written) + QLatin1Char(' ');
    kept.chop(1);
    if (!also.isEmpty())
        kept += QLatin1Char(' ') + also;
    // The file's cause heads the box only when the file refused a write; a text it cannot
    // hold is said with the characters it lacks.
    SaySettingsNotSaved(kept, written.isEmpty() ? QString() : m_cause);
    return false;
}

bool StoreUserSetting(const QString& name, const QString& text, const QString& shown,
                      const std::function<void()>& putBack)
{
    SettingsChange change;
    if (change.Store(name, text, shown))
        return true;
    if (putBack)
        putBack();
    change.SayIfRefused();
    return false;
}
