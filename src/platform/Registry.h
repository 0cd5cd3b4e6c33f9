// The current user's registry: typed values under real keys, kept in one REGEDIT4 text file
// that is replaced atomically on every write. Key names are case-insensitive and a trailing
// backslash is ignored; a value cannot be stored into a key that was never created.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

constexpr quint32 REG_NONE = 0;
constexpr quint32 REG_SZ = 1;
constexpr quint32 REG_EXPAND_SZ = 2;
constexpr quint32 REG_BINARY = 3;
constexpr quint32 REG_DWORD = 4;

struct RegistryValue
{
    quint32 type = REG_NONE;
    QByteArray data;   // REG_SZ: the text's windows-1252 bytes, no terminating zero
};

class RegistryStore
{
public:
    // The one store of the program, loaded from RegistryFilePath() on first use.
    static RegistryStore &Instance();

    // The settings file: $BRIX_REGISTRY, else "registry.reg" in the user's config folder.
    static QString DefaultFilePath();

    // Points the store at another file and loads it (tests use a temporary folder).
    void Open(const QString &filePath);
    // Drops what is in memory and reads the current file again.
    void Reload();
    QString FilePath() const { return m_filePath; }

    // Full key names start with the root, e.g. "HKEY_CURRENT_USER\Software\Telvor\Brixantello5".
    // Creates the key and any missing parent; true when it exists afterwards and was saved.
    bool CreateKey(const QString &fullKey);
    bool KeyExists(const QString &fullKey) const;
    // Stores into an existing key only; false (and nothing stored) when the key is missing
    // or the file could not be written.
    bool SetValue(const QString &fullKey, const QString &name, const RegistryValue &value);
    std::optional<RegistryValue> Value(const QString &fullKey, const QString &name) const;
    bool DeleteValue(const QString &fullKey, const QString &name);

    // The store as REGEDIT4 text (CR LF, windows-1252 when encoded) and its parser. A parse
    // takes every well-formed line; a line it does not understand (a comment included) is
    // kept as it stands, in its place, and written back by the next save; a malformed line
    // is noted in ParseNotes. A key line missing its "]" is taken as that key.
    QString ToRegText() const;
    void ParseRegText(const QString &text);
    // What the last load found wrong, one text per line ("line 12: ...").
    const QStringList &ParseNotes() const { return m_parseNotes; }

    // Why the settings file could not be read in full ("" when it could, or when there is
    // none yet). While set, nothing is ever saved over the file: the values live in memory.
    QString LoadProblem() const { return m_loadProblem; }

    // False after the last write could not be saved (the value is kept in memory).
    bool LastSaveOk() const { return m_lastSaveOk; }

private:
    struct Key
    {
        QString name;                        // spelling of its creation
        QList<QString> valueOrder;           // names in first-write order; "\n<n>" stands for raw line n
        QStringList raw;                     // lines kept as they stood
        QHash<QString, QString> spelling;    // folded name -> spelling
        QHash<QString, RegistryValue> values; // folded name -> value
    };

    RegistryStore();
    static QString FoldKey(const QString &fullKey);
    static QString NormaliseKey(const QString &fullKey);
    bool Save();
    // Adds a normalised key and any missing parents; true when something was added.
    bool AddKeyWithParents(const QString &normalised);

    QString m_filePath;
    QStringList m_preamble;                  // lines kept as they stood before the first key
    QStringList m_parseNotes;
    QString m_loadProblem;
    QList<QString> m_keyOrder;               // folded names
    QHash<QString, Key> m_keys;              // folded name -> key
    bool m_lastSaveOk = true;
};
