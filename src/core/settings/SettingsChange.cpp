// Storing the user's settings with every refusal put back and said.
#include "core/settings/SettingsChange.h"

#include "core/mdlRegistry.h"
#include "core/settings/SettingsNotSaved.h"

namespace {

// A box names this many settings at most; the rest are counted.
constexpr qsizetype NamesShown = 8;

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
    const QString key = QString::fromLatin1(SettingsKey);
    const Variant before = QueryValue(HKEY_CURRENT_USER, key, name);
    // Writing what is there already changes nothing and costs a whole file on the disk.
    if (!before.IsEmpty() && before.ToText() == text)
        return true;
    if (SetKeyValue(HKEY_CURRENT_USER, key, name, Variant(text), REG_SZ))
        return true;
    // A value that reads the same either way lost nothing the user would miss.
    if (changed && before.ToText() != text && !m_refused.contains(shown))
        m_refused << shown;
    return false;
}

bool SettingsChange::SayIfRefused(const QString& also) const
{
    if (m_refused.isEmpty())
        return true;
    QString kept = KeptText(m_refused);
    if (!also.isEmpty())
        kept += QLatin1Char(' ') + also;
    SaySettingsNotSaved(kept);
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
