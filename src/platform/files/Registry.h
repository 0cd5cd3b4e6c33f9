// The current user's registry: typed values under real keys, kept in one REGEDIT4 text file
// that is replaced atomically on every write. Key names are case-insensitive and a trailing
// backslash is ignored; a value cannot be stored into a key that was never created.
#pragma once

#include "platform/files/AnsiText.h"
#include "platform/files/FileReplace.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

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
    // Every change is saved at once. A change the file does not take (it could not be written,
    // or would grow past MaxFileBytes) is undone: the store stays as the file has it, so that
    // nothing reads the change back and no later save writes it. LastSaveOk is then false.
    // Creates the key and any missing parent; true when it exists afterwards and was saved.
    bool CreateKey(const QString &fullKey);
    bool KeyExists(const QString &fullKey) const;
    // Stores into an existing key only; false when the key is missing or the change was not
    // saved (nothing stored either way).
    bool SetValue(const QString &fullKey, const QString &name, const RegistryValue &value);
    std::optional<RegistryValue> Value(const QString &fullKey, const QString &name) const;
    // False when there is no such value, or when its removal was not saved (the value stays).
    bool DeleteValue(const QString &fullKey, const QString &name);

    // The store as REGEDIT4 text (CR LF, windows-1252 when encoded) and its parser. A parse
    // takes every well-formed line; a line it does not understand (a comment included) is
    // kept as it stands, in its place, and written back by the next save; a malformed line
    // is noted in ParseNotes (the first hundred one by one, the rest counted). A key line
    // missing its "]" is taken as that key.
    // The store never writes a file larger than MaxFileBytes, which it could not read again.
    // When a loaded file would be written back larger (line ends made CR LF, short forms
    // written in full, parent keys added), the file is kept byte for byte as
    // "<file>.damaged-<yyyyMMdd>", the lines not understood and then the largest values are
    // left out until the rest fits, the rest is saved, and ParseNotes says what was left out.
    QString ToRegText() const;
    void ParseRegText(const QString &text);
    // What the last load found wrong, one text per line ("line 12: ...").
    const QStringList &ParseNotes() const { return m_parseNotes; }

    // Why the settings file could not be read in full, said once ("it is a folder"), for a
    // message that names the file; "" when it could, or when there is none yet (a link to a
    // file not made yet is a first run too: saves write the link's target). While set,
    // nothing is ever saved over the file, so no change is taken. A path no file can have (a
    // name on it longer than the system takes) is no first run: it is said too.
    QString LoadProblem() const { return m_loadProblem; }
    // The read's own error behind LoadProblem (None when there is none).
    FileReadError LoadError() const { return m_loadError; }

    // The copy the last load kept of a file it could not write back whole ("" when none):
    // the user is told, as for a damaged data file.
    QString SetAsideCopy() const { return m_setAsideCopy; }

    // False after the last write could not be saved (the change was undone).
    bool LastSaveOk() const { return m_lastSaveOk; }
    // Why the last save failed: the writer's cause (None after a save that succeeded; Failed
    // when the store refused it itself), and in words that follow "could not be saved: "
    // ("its folder may not be written to, ...", "it is a folder", "it would grow past 16 MB,
    // ..."); "" after a save that succeeded.
    FileWriteError LastSaveError() const { return m_lastSaveError; }
    QString LastSaveProblem() const { return m_lastSaveProblem; }

    // The largest settings file the store reads; it never writes a larger one.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

private:
    // One line of a key: a value, or a line kept as it stood (raw).
    struct Entry
    {
        QString name;        // the value name as first spelt; for a raw line, the line
        QString fold;        // folded value name
        RegistryValue value;
        bool raw = false;
    };
    // A key holds its own name only: a deep key costs memory in proportion to its line.
    struct Key
    {
        qsizetype parent = -1;              // place in m_keys, or -1 - the root's number
        QString leaf;                       // last part of the name, spelling of its creation
        QList<Entry> entries;               // in first-write order
        // Folded value name -> entry, kept only for a key of many entries: a short key is
        // searched line by line, which costs less than a table for each of many keys.
        QHash<QString, qsizetype> index;
        bool indexed = false;
    };

    RegistryStore();
    static QString NormaliseKey(const QString &fullKey);
    QString KeyName(qsizetype key) const;
    // The place in m_keys of a key by its normalised name; -1 when missing.
    qsizetype FindKey(const QString &normalised) const;
    static qsizetype FindEntry(const Key &key, const QString &fold);
    static void Reindex(Key &key);
    static void AppendValue(Key &key, const QString &name, const QString &fold, const RegistryValue &value);
    // The length of ToRegText(), worked out without writing it; of its key lines alone
    // (and the header) when keysOnly.
    qsizetype TextSize(bool keysOnly = false) const;
    bool Save();
    // Adds a normalised key and any missing parents; the key's place in m_keys.
    qsizetype AddKeyWithParents(const QString &normalised, bool *added = nullptr);
    // Drops the keys added from position `count` on (a change that could not be saved).
    void DropKeysFrom(qsizetype count);
    // After a load whose text would be written back larger than the reader takes: keeps the
    // file byte for byte beside it and leaves out of the store what cannot be kept.
    void SetAsideToFit();

    QString m_filePath;
    QStringList m_preamble;                  // lines kept as they stood before the first key
    QStringList m_parseNotes;
    QString m_loadProblem;
    FileReadError m_loadError = FileReadError::None;
    QString m_setAsideCopy;
    QList<Key> m_keys;                       // in creation order; parents before children
    QHash<std::pair<qsizetype, QString>, qsizetype> m_keyIndex;  // parent, folded leaf -> place
    bool m_lastSaveOk = true;
    FileWriteError m_lastSaveError = FileWriteError::None;
    QString m_lastSaveProblem;
};
