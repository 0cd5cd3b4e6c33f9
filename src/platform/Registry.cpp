// The REGEDIT4-file registry store: parse, look up, change, and save atomically.
#include "platform/Registry.h"

#include "platform/AnsiText.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
constexpr qint64 kMaxRegistryBytes = 16 * 1024 * 1024;

const char *const kRoots[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT",
                              "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

// Puts a backslash before each backslash and double quote, so a"b becomes a\"b; ReadQuoted undoes
// this.
QString Escape(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    for (QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Reads a quoted text at s[i] == '"'; on success i is just past the closing quote.
bool ReadQuoted(const QString &s, qsizetype &i, QString &out)
{
    // A backslash takes the next character as it stands, so \" does not close the text. A
    // backslash as the last character is kept. Returns false, with i at the end, when no closing
    // quote comes.
    if (i >= s.size() || s[i] != QLatin1Char('"'))
        return false;
    out.clear();
    for (++i; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            out += s[++i];
            continue;
        }
        if (c == QLatin1Char('"')) {
            ++i;
            return true;
        }
        out += c;
    }
    return false;
}

// Two lowercase hex digits per byte, separated by commas: bytes 0x0a, 0xff give "0a,ff". No bytes
// give "".
QString HexBytes(const QByteArray &data)
{
    QString out;
    out.reserve(data.size() * 3);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += QString::number(static_cast<unsigned char>(data[i]), 16).rightJustified(2, QLatin1Char('0'));
    }
    return out;
}

// Blank text is zero bytes and succeeds. Each comma-separated part must be hex no larger than ff,
// so an empty part fails, as after a trailing comma. On failure out keeps the bytes read so far.
bool ParseHexBytes(const QString &s, QByteArray &out)
{
    out.clear();
    const QString t = s.trimmed();
    if (t.isEmpty())
        return true;
    for (const QString &part : t.split(QLatin1Char(','))) {
        bool ok = false;
        const uint b = part.trimmed().toUInt(&ok, 16);
        if (!ok || b > 255)
            return false;
        out += char(b);
    }
    return true;
}

// A text that the quoted form can carry: no control characters (line breaks of a
// several-line text go to the hex form, which the registry editor imports as the same text).
bool QuotableText(const QByteArray &data)
{
    // Rejects bytes below 0x20 and 0x7f. Such a REG_SZ is then written by ToRegText's last branch
    // as hex(type) with its bytes.
    for (char c : data)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}
// The data of a value line after its "=": a quoted text, dword:, hex: or hex(n):.
bool ParseValueData(const QString &data, RegistryValue &v)
{
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype j = 0;
        QString s;
        if (!ReadQuoted(data, j, s))
            return false;
        v.type = REG_SZ;
        v.data = EncodeAnsi(s);
        return true;
    }
    // At most eight hex digits; a ninth, even a leading zero, fails. The number is stored as four
    // little-endian bytes: dword:00000102 gives 02 01 00 00.
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        const QString hex = data.mid(6).trimmed();
        const uint n = hex.toUInt(&ok, 16);
        if (!ok || hex.size() > 8)
            return false;
        v.type = REG_DWORD;
        v.data = QByteArray(4, '\0');
        for (int b = 0; b < 4; ++b)
            v.data[b] = char((n >> (8 * b)) & 0xff);
        return true;
    }
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        v.type = REG_BINARY;
        return ParseHexBytes(data.mid(4), v.data);
    }
    // The type is the hex between "hex(" and "):", and close > 4 needs at least one digit:
    // hex(7):61,00 gives type 7 and bytes 61 00. Without "):" ok stays false, so close + 2 is
    // never used.
    if (data.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
        const qsizetype close = data.indexOf(QLatin1String("):"));
        bool ok = false;
        const uint type = close > 4 ? data.mid(4, close - 4).toUInt(&ok, 16) : 0;
        if (!ok || !ParseHexBytes(data.mid(close + 2), v.data))
            return false;
        v.type = type;
        return true;
    }
    return false;
}
} // namespace

RegistryStore::RegistryStore() = default;

// Only the first call opens the default file. Later calls return the same store as it stands, so
// changes made to the file from outside are seen only after Reload.
RegistryStore &RegistryStore::Instance()
{
    static RegistryStore store;
    static bool opened = false;
    if (!opened) {
        opened = true;
        store.Open(DefaultFilePath());
    }
    return store;
}

// A non-empty BRIX_REGISTRY names the file outright. Otherwise registry.reg goes in the
// application's config folder, or in a folder under the home folder when Qt reports none.
QString RegistryStore::DefaultFilePath()
{
    const QString env = qEnvironmentVariable("BRIX_REGISTRY");
    if (!env.isEmpty())
        return env;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config/Brixantello");
    return dir + QStringLiteral("/registry.reg");
}

void RegistryStore::Open(const QString &filePath)
{
    m_filePath = filePath;
    Reload();
}

// Everything parsed before is dropped first, because ParseRegText only adds to the maps and lists.
void RegistryStore::Reload()
{
    m_keys.clear();
    m_keyOrder.clear();
    m_preamble.clear();
    m_parseNotes.clear();
    m_loadProblem.clear();
    m_lastSaveOk = true;
    FileReadError error = FileReadError::None;
    const auto bytes = ReadFileBytes(m_filePath, kMaxRegistryBytes, &error);
    if (bytes) {
        ParseRegText(DecodeAnsi(*bytes));
        return;
    }
    // A missing file whose path is a symbolic link counts as a load problem, and Save refuses to
    // write while one is recorded.
    const QFileInfo info(m_filePath);
    if (error == FileReadError::NotFound && !info.isSymLink())
        return;  // no settings yet: the first save creates the file
    if (info.isDir())
        m_loadProblem = QStringLiteral("it is a folder");
    else if (error == FileReadError::TooLarge)
        m_loadProblem = QStringLiteral("it is larger than %1 MB").arg(kMaxRegistryBytes / (1024 * 1024));
    else
        m_loadProblem = QStringLiteral("it cannot be read");
}

QString RegistryStore::NormaliseKey(const QString &fullKey)
{
    QString k = fullKey.trimmed();
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    const QStringList parts = k.split(QLatin1Char('\\'));
    if (parts.isEmpty() || parts.contains(QString()))
        return QString();
    bool rootOk = false;
    for (const char *r : kRoots)
        if (parts[0].compare(QLatin1String(r), Qt::CaseInsensitive) == 0)
            rootOk = true;
    if (!rootOk)
        return QString();
    // The root is always spelled in capitals.
    return parts[0].toUpper() + k.mid(parts[0].size());
}

// The case-folded form is the key of m_keys. An invalid key folds to "", which is never stored,
// because only paths with a backslash are inserted.
QString RegistryStore::FoldKey(const QString &fullKey)
{
    return NormaliseKey(fullKey).toLower();
}

bool RegistryStore::KeyExists(const QString &fullKey) const
{
    const QString n = NormaliseKey(fullKey);
    if (n.isEmpty())
        return false;
    // A root alone always exists, though no entry is stored for it.
    if (!n.contains(QLatin1Char('\\')))
        return true; // a root
    return m_keys.contains(n.toLower());
}

// Expects a normalised key. It adds each missing prefix in turn: HKEY_CURRENT_USER\A\B adds ...\A,
// then ...\A\B. Parents therefore come first in m_keyOrder and are written before their children.
// An existing key keeps the spelling it was first added with.
bool RegistryStore::AddKeyWithParents(const QString &normalised)
{
    const QStringList parts = normalised.split(QLatin1Char('\\'));
    bool added = false;
    QString path = parts[0];
    for (qsizetype i = 1; i < parts.size(); ++i) {
        path += QLatin1Char('\\') + parts[i];
        const QString fold = path.toLower();
        if (!m_keys.contains(fold)) {
            Key k;
            k.name = path;
            m_keys.insert(fold, k);
            m_keyOrder.append(fold);
            added = true;
        }
    }
    return added;
}

bool RegistryStore::CreateKey(const QString &fullKey)
{
    const QString n = NormaliseKey(fullKey);
    if (n.isEmpty())
        return false;
    // Writes only when a key was added. An existing key, or a root alone, returns true without
    // saving.
    return AddKeyWithParents(n) ? Save() : true;
}

// The key must already exist; this never creates it. Names compare without case, and the first
// spelling is kept.
bool RegistryStore::SetValue(const QString &fullKey, const QString &name, const RegistryValue &value)
{
    auto it = m_keys.find(FoldKey(fullKey));
    if (it == m_keys.end())
        return false;
    const QString fold = name.toLower();
    if (!it->values.contains(fold)) {
        // Before a kept key line that was not understood: what follows such a line is
        // read back as part of it.
        qsizetype at = it->valueOrder.size();
        // Kept raw lines appear in valueOrder as "\n" followed by their index in raw.
        for (qsizetype i = 0; i < it->valueOrder.size(); ++i) {
            const QString &entry = it->valueOrder[i];
            if (entry.startsWith(QLatin1Char('\n'))
                && it->raw.value(entry.mid(1).toInt()).trimmed().startsWith(QLatin1Char('['))) {
                at = i;
                break;
            }
        }
        it->valueOrder.insert(at, fold);
        it->spelling.insert(fold, name);
    }
    it->values.insert(fold, value);
    // A failed save returns false, but the change stays in memory.
    return Save();
}

std::optional<RegistryValue> RegistryStore::Value(const QString &fullKey, const QString &name) const
{
    const auto it = m_keys.constFind(FoldKey(fullKey));
    if (it == m_keys.constEnd())
        return std::nullopt;
    const auto v = it->values.constFind(name.toLower());
    if (v == it->values.constEnd())
        return std::nullopt;
    return *v;
}

// Returns false, with nothing written, when either the key or the value is absent.
bool RegistryStore::DeleteValue(const QString &fullKey, const QString &name)
{
    auto it = m_keys.find(FoldKey(fullKey));
    if (it == m_keys.end())
        return false;
    const QString fold = name.toLower();
    if (!it->values.remove(fold))
        return false;
    it->valueOrder.removeAll(fold);
    it->spelling.remove(fold);
    return Save();
}

// Lines end in CRLF. A REGEDIT4 header and blank line come first, then the kept preamble, then the
// keys in m_keyOrder, each followed by a blank line.
QString RegistryStore::ToRegText() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = QStringLiteral("REGEDIT4") + crlf + crlf;
    // A kept line that looks like the start of continued hex data gets a blank line after
    // it, so that reading the file again does not join it with the line that follows.
    auto raw = [&out, &crlf](const QString &line) {
        out += line + crlf;
        if (line.endsWith(QLatin1Char('\\')) && line.contains(QLatin1String("=hex")))
            out += crlf;
    };
    for (const QString &line : m_preamble)
        raw(line);
    if (!m_preamble.isEmpty())
        out += crlf;
    for (const QString &fold : m_keyOrder) {
        const Key &k = m_keys[fold];
        out += QLatin1Char('[') + k.name + QLatin1Char(']') + crlf;
        for (const QString &vf : k.valueOrder) {
            if (vf.startsWith(QLatin1Char('\n'))) {
                raw(k.raw.value(vf.mid(1).toInt()));
                continue;
            }
            const QString name = k.spelling.value(vf);
            const RegistryValue &v = k.values[vf];
            // The empty name is the key's default value, written as @.
            out += name.isEmpty() ? QStringLiteral("@") : QLatin1Char('"') + Escape(name) + QLatin1Char('"');
            out += QLatin1Char('=');
            // A DWORD whose data is not four bytes, like an unquotable text, falls through to the
            // hex(type) form.
            if (v.type == REG_SZ && QuotableText(v.data)) {
                out += QLatin1Char('"') + Escape(DecodeAnsi(v.data)) + QLatin1Char('"');
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                // Reassembles the little-endian bytes; the number is written as eight zero-padded
                // hex digits, e.g. dword:00000102.
                const quint32 n = quint32(static_cast<unsigned char>(v.data[0]))
                                  | quint32(static_cast<unsigned char>(v.data[1])) << 8
                                  | quint32(static_cast<unsigned char>(v.data[2])) << 16
                                  | quint32(static_cast<unsigned char>(v.data[3])) << 24;
                out += QStringLiteral("dword:") + QString::number(n, 16).rightJustified(8, QLatin1Char('0'));
            } else if (v.type == REG_BINARY) {
                out += QStringLiteral("hex:") + HexBytes(v.data);
            } else {
                out += QStringLiteral("hex(") + QString::number(v.type, 16) + QStringLiteral("):") + HexBytes(v.data);
            }
            out += crlf;
        }
        out += crlf;
    }
    return out;
}

// Expects the empty state that Reload leaves. Whatever is not understood is kept and recorded in
// m_parseNotes with its line number, so a save writes it back.
void RegistryStore::ParseRegText(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    Key *current = nullptr;
    // Where lines that are not understood go: the key they stand in, or the preamble.
    // Under a key line that is not understood, the lines stay raw until the next key.
    QStringList *rawSink = &m_preamble;
    Key *rawKey = nullptr;
    // Under a key, a raw line also gets an entry in valueOrder, so it is written back in the same
    // place among the values.
    auto keepRaw = [&](const QString &line) {
        if (rawKey) {
            rawKey->valueOrder.append(QLatin1Char('\n') + QString::number(rawKey->raw.size()));
            rawKey->raw.append(line);
        } else {
            rawSink->append(line);
        }
    };
    auto note = [this](qsizetype lineIndex, const QString &what) {
        m_parseNotes.append(QStringLiteral("line %1: %2").arg(lineIndex + 1).arg(what));
    };
    bool headerSeen = false;
    for (qsizetype li = 0; li < lines.size(); ++li) {
        const qsizetype firstLine = li;
        QString line = lines[li];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QString original = line;
        // Hex data may continue on the next lines after a trailing backslash.
        while (line.endsWith(QLatin1Char('\\')) && line.contains(QLatin1String("=hex")) && li + 1 < lines.size()
               && !lines[li + 1].trimmed().isEmpty()) {
            line.chop(1);
            QString next = lines[++li];
            if (next.endsWith(QLatin1Char('\r')))
                next.chop(1);
            original += QStringLiteral("\r\n") + next;
            line += next.trimmed();
        }
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        // The header is skipped once, and only before any key line. A later REGEDIT4 line goes
        // through the other cases.
        if (!headerSeen && !current && !rawKey && t == QLatin1String("REGEDIT4")) {
            headerSeen = true;
            continue;
        }
        if (t.startsWith(QLatin1Char(';'))) {
            keepRaw(original);
            continue;
        }
        if (t.startsWith(QLatin1Char('['))) {
            QString inner = t.mid(1);
            const bool closed = inner.endsWith(QLatin1Char(']'));
            if (closed)
                inner.chop(1);
            // Deletion lines "[-...]" and lines naming a root alone are not understood. rawKey
            // stays as it was, so the lines below them are kept raw under the previous key, or in
            // the preamble if no key came before.
            const QString n = t.startsWith(QLatin1String("[-")) ? QString() : NormaliseKey(inner);
            if (n.isEmpty() || !n.contains(QLatin1Char('\\'))) {
                note(firstLine, QStringLiteral("key line not understood, kept with the lines under it"));
                current = nullptr;
                keepRaw(original);
                continue;
            }
            if (!closed)
                note(firstLine, QStringLiteral("key line without its closing \"]\", taken as [%1]").arg(n));
            // Parents exist whenever a child does.
            AddKeyWithParents(n);
            current = &m_keys[n.toLower()];
            rawKey = current;
            continue;
        }
        if (!current) {
            keepRaw(original);
            continue;
        }
        qsizetype i = 0;
        QString name;
        bool ok = true;
        if (t[0] == QLatin1Char('@')) {
            i = 1;
        } else if (!ReadQuoted(t, i, name)) {
            ok = false;
        }
        while (ok && i < t.size() && t[i] == QLatin1Char(' '))
            ++i;
        if (ok && (i >= t.size() || t[i] != QLatin1Char('=')))
            ok = false;
        RegistryValue v;
        if (ok) {
            ++i;
            while (i < t.size() && t[i] == QLatin1Char(' '))
                ++i;
            ok = ParseValueData(t.mid(i), v);
        }
        if (!ok) {
            note(firstLine, QStringLiteral("value line not understood, kept as it stands"));
            keepRaw(original);
            continue;
        }
        // A name repeated later in the file replaces the value but keeps its first position and
        // spelling.
        const QString fold = name.toLower();
        if (!current->values.contains(fold)) {
            current->valueOrder.append(fold);
            current->spelling.insert(fold, name);
        }
        current->values.insert(fold, v);
    }
}

bool RegistryStore::Save()
{
    // With no path, or a file that could not be loaded, nothing is written, so that file is never
    // replaced by what little was parsed.
    if (m_filePath.isEmpty() || !m_loadProblem.isEmpty()) {
        m_lastSaveOk = false;
        return false;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    m_lastSaveOk = WriteFileAtomic(m_filePath, EncodeAnsi(ToRegText()));
    return m_lastSaveOk;
}
