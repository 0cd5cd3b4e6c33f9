// What the user sets, stored and checked: a value the settings file refuses is neither kept
// nor acted on, the control shows the stored value again, and the "Settings not saved" box
// names what kept its earlier value, once for all the writes of one action of the user.
#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <functional>

// The writes of one action of the user under the program's settings key.
class SettingsChange
{
public:
    // Stores `text` as the setting `name`; `shown` is what the user knows it by (a control's
    // label). A value that already reads as `text` is not written again. False when the file
    // refused the value: the setting then reads as before (the error log says why). A text
    // the file cannot hold (a character windows-1252 has not) is refused before anything is
    // written, and the box names those characters. A refusal is named in the box unless the
    // value reads the same either way or `changed` says the user left it as it was (a
    // default that is not stored reads as that default again).
    bool Store(const QString& name, const QString& text, const QString& shown, bool changed = true);
    // The same under another key of the program's (the set names' key), made when missing.
    bool StoreUnder(const QString& key, const QString& name, const QString& text, const QString& shown,
                    bool changed = true);
    // The shown names of the refused writes that would have changed a value, in their order.
    const QStringList& Refused() const { return m_refused; }
    // When a change was refused, the box naming what kept its earlier value and why the file
    // refused it, with `also` (what the refusal means for the action under way) after the
    // names. True when none was.
    bool SayIfRefused(const QString& also = {}) const;

private:
    QStringList m_refused;
    // For each refused text the file cannot hold, the characters it lacks.
    QList<QStringList> m_unheld;
    // Why the settings file refused the last write named (RegistryStore::LastSaveProblem).
    QString m_cause;
};

// One setting changed by one control. When the file refuses it, `putBack` shows the stored
// value in the control again, and then the box says so. True when stored.
bool StoreUserSetting(const QString& name, const QString& text, const QString& shown,
                      const std::function<void()>& putBack = {});
