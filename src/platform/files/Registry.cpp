// The REGEDIT4-file registry store: parse, look up, change, and save atomically.
#include "platform/files/Registry.h"

#include "platform/files/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace {
constexpr qint64 kMaxRegistryBytes = RegistryStore::MaxFileBytes;

const char *const kRoots[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT",
                              "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

// Most lines carry nothing to escape and are appended whole.
void AppendEscaped(QString &out, QStringView s)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            out += s.mid(from, i - from);
            out += QLatin1Char('\\');
            from = i;
        }
    }
    out += s.mid(from);
}

// Reads a quoted text at s[i] == '"'; on success i is just past the closing quote.
bool ReadQuoted(QStringView s, qsizetype &i, QString &out)
{
    if (i >= s.size() || s[i] != QLatin1Char('"'))
        return false;
    out.clear();
    qsizetype from = ++i;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            out += s.mid(from, i - from);
            from = ++i;  // the escaped character is taken with the next run
            continue;
        }
        if (c == QLatin1Char('"')) {
            out += s.mid(from, i - from);
            ++i;
            return true;
        }
    }
    return false;
}

void AppendHexBytes(QString &out, const QByteArray &data)
{
    static const char digits[] = "0123456789abcdef";
    const qsizetype start = out.size();
    out.resize(start + (data.isEmpty() ? 0 : data.size() * 3 - 1));
    QChar *d = out.data() + start;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (i)
            *d++ = QLatin1Char(',');
        *d++ = QLatin1Char(digits[b >> 4]);
        *d++ = QLatin1Char(digits[b & 15]);
    }
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Comma-separated hex bytes; each may have blanks around it and leading zeros.
bool ParseHexBytes(QStringView s, QByteArray &out)
{
    out.clear();
    const QStringView t = s.trimmed();
    if (t.isEmpty())
        return true;
    out.reserve(t.size() / 3 + 1);
    qsizetype i = 0;
    for (;;) {
        while (i < t.size() && t[i].isSpace())
            ++i;
        uint b = 0;
        qsizetype digits = 0;
        int d = 0;
        while (i < t.size() && (d = HexDigit(t[i])) >= 0) {
            b = b * 16 + uint(d);
            if (b > 255)
                return false;
            ++digits;
            ++i;
        }
        while (i < t.size() && t[i].isSpace())
            ++i;
        if (!digits)
            return false;
        out += char(b);
        if (i == t.size())
            return true;
        if (t[i] != QLatin1Char(','))
            return false;
        ++i;
    }
}

// A text that the quoted form can carry: no control characters (line breaks of a
// several-line text go to the hex form, which the registry editor imports as the same text).
bool QuotableText(const QByteArray &data)
{
    for (char c : data)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// The data of a value line after its "=": a quoted text, dword:, hex: or hex(n):.
bool ParseValueData(QStringView data, RegistryValue &v)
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
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        const QStringView hex = data.mid(6).trimmed();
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

// A kept line that looks like the start of continued hex data gets a blank line after it,
// so that reading the file again does not join it with the line that follows.
void AppendRawLine(QString &out, const QString &line)
{
    out += line;
    out += QLatin1String("\r\n");
    if (line.endsWith(QLatin1Char('\\')) && line.contains(QLatin1String("=hex")))
        out += QLatin1String("\r\n");
}

void AppendValueLine(QString &out, const QString &name, const RegistryValue &v)
{
    if (name.isEmpty()) {
        out += QLatin1Char('@');
    } else {
        out += QLatin1Char('"');
        AppendEscaped(out, name);
        out += QLatin1Char('"');
    }
    out += QLatin1Char('=');
    if (v.type == REG_SZ && QuotableText(v.data)) {
        out += QLatin1Char('"');
        AppendEscaped(out, DecodeAnsi(v.data));
        out += QLatin1Char('"');
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        const quint32 n = quint32(static_cast<unsigned char>(v.data[0]))
                          | quint32(static_cast<unsigned char>(v.data[1])) << 8
                          | quint32(static_cast<unsigned char>(v.data[2])) << 16
                          | quint32(static_cast<unsigned char>(v.data[3])) << 24;
        out += QLatin1String("dword:");
        out += QString::number(n, 16).rightJustified(8, QLatin1Char('0'));
    } else if (v.type == REG_BINARY) {
        out += QLatin1String("hex:");
        AppendHexBytes(out, v.data);
    } else {
        out += QLatin1String("hex(");
        out += QString::number(v.type, 16);
        out += QLatin1String("):");
        AppendHexBytes(out, v.data);
    }
    out += QLatin1String("\r\n");
}

qsizetype EscapedSize(QStringView s)
{
    return s.size() + s.count(QLatin1Char('\\')) + s.count(QLatin1Char('"'));
}

qsizetype HexBytesSize(const QByteArray &data)
{
    return data.isEmpty() ? 0 : data.size() * 3 - 1;
}

// The length of what AppendValueLine writes.
qsizetype ValueLineSize(const QString &name, const RegistryValue &v)
{
    qsizetype n = (name.isEmpty() ? 1 : 2 + EscapedSize(name)) + 1 + 2;
    if (v.type == REG_SZ && QuotableText(v.data))
        n += 2 + v.data.size() + v.data.count('\\') + v.data.count('"');
    else if (v.type == REG_DWORD && v.data.size() == 4)
        n += 6 + 8;
    else if (v.type == REG_BINARY)
        n += 4 + HexBytesSize(v.data);
    else
        n += 4 + QString::number(v.type, 16).size() + 2 + HexBytesSize(v.data);
    return n;
}

qsizetype RawLineSize(const QString &line)
{
    return line.size() + 2 + (line.endsWith(QLatin1Char('\\')) && line.contains(QLatin1String("=hex")) ? 2 : 0);
}

// Why the settings file at path could not be read, in words that follow "cannot be read: ";
// "" when there is no file yet, a link to a file not made yet included (dotfiles linked
// before the first run): the first save makes it, at the link's target. A path no file can
// have (a name too long), or whose link the system does not follow, is no first run: nothing
// could ever be saved there.
QString LoadProblemOf(const QString &path, FileReadError error)
{
    if (error == FileReadError::NotFound && !FinalLinkTarget(path).isEmpty())
        return QString();
    return FileReadProblem(path, error, kMaxRegistryBytes);
}

// Makes the folder a first save writes into. FinalLinkTarget gives it as the system resolves
// it, as far as it exists; a path whose missing part the system could not follow (a ".."
// after a missing folder) gets no folder, whose making by text would be another folder.
void MakeFolderFor(const QString &target)
{
    if (target.isEmpty() || QDir::cleanPath(target) != target)
        return;
    QDir().mkpath(QFileInfo(target).absolutePath());
}

// A root's place as a key's parent (-1 - its number); 0 for a name that is no root.
qsizetype RootPlace(const QString &spelledInCapitals)
{
    for (qsizetype r = 0; r < qsizetype(std::size(kRoots)); ++r)
        if (spelledInCapitals == QLatin1String(kRoots[r]))
            return -1 - r;
    return 0;
}

// Malformed lines noted one by one; a file of nothing else is summed up after these.
constexpr qsizetype kMaxNotes = 100;
// A key of more entries than this keeps a table of its value names.
constexpr qsizetype kScanLimit = 16;
} // namespace

RegistryStore::RegistryStore() = default;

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

void RegistryStore::Reload()
{
    m_keys.clear();
    m_keyIndex.clear();
    m_preamble.clear();
    m_parseNotes.clear();
    m_loadProblem.clear();
    m_loadError = FileReadError::None;
    m_setAsideCopy.clear();
    m_lastSaveOk = true;
    m_lastSaveError = FileWriteError::None;
    m_lastSaveProblem.clear();
    FileReadError error = FileReadError::None;
    const auto bytes = ReadFileBytes(m_filePath, kMaxRegistryBytes, &error);
    if (bytes) {
        ParseRegText(DecodeAnsi(*bytes));
        SetAsideToFit();
        return;
    }
    m_loadProblem = LoadProblemOf(m_filePath, error);
    if (!m_loadProblem.isEmpty())
        m_loadError = error;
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

qsizetype RegistryStore::FindKey(const QString &normalised) const
{
    const QStringList parts = normalised.split(QLatin1Char('\\'));
    qsizetype at = RootPlace(parts[0]);
    if (at >= 0 || parts.size() < 2)
        return -1;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const auto found = m_keyIndex.constFind({at, parts[i].toLower()});
        if (found == m_keyIndex.constEnd())
            return -1;
        at = *found;
    }
    return at;
}

QString RegistryStore::KeyName(qsizetype key) const
{
    QStringList parts;
    for (; key >= 0; key = m_keys[key].parent)
        parts.prepend(m_keys[key].leaf);
    parts.prepend(QLatin1String(kRoots[-1 - key]));
    return parts.join(QLatin1Char('\\'));
}

qsizetype RegistryStore::FindEntry(const Key &key, const QString &fold)
{
    if (key.indexed)
        return key.index.value(fold, -1);
    for (qsizetype i = 0; i < key.entries.size(); ++i)
        if (!key.entries[i].raw && key.entries[i].fold == fold)
            return i;
    return -1;
}

void RegistryStore::Reindex(Key &key)
{
    key.index.clear();
    key.indexed = key.entries.size() > kScanLimit;
    if (!key.indexed)
        return;
    key.index.reserve(key.entries.size());
    for (qsizetype i = 0; i < key.entries.size(); ++i)
        if (!key.entries[i].raw)
            key.index.insert(key.entries[i].fold, i);
}

void RegistryStore::AppendValue(Key &key, const QString &name, const QString &fold, const RegistryValue &value)
{
    key.entries.append(Entry{name, fold, value, false});
    if (key.indexed)
        key.index.insert(fold, key.entries.size() - 1);
    else if (key.entries.size() > kScanLimit)
        Reindex(key);
}

bool RegistryStore::KeyExists(const QString &fullKey) const
{
    const QString n = NormaliseKey(fullKey);
    if (n.isEmpty())
        return false;
    if (!n.contains(QLatin1Char('\\')))
        return true; // a root
    return FindKey(n) >= 0;
}

qsizetype RegistryStore::AddKeyWithParents(const QString &normalised, bool *added)
{
    const QStringList parts = normalised.split(QLatin1Char('\\'));
    qsizetype at = RootPlace(parts[0]);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        std::pair<qsizetype, QString> id{at, parts[i].toLower()};
        const auto found = m_keyIndex.constFind(id);
        if (found != m_keyIndex.constEnd()) {
            at = *found;
            continue;
        }
        Key k;
        k.parent = at;
        k.leaf = parts[i];
        m_keys.append(std::move(k));
        at = m_keys.size() - 1;
        m_keyIndex.insert(std::move(id), at);
        if (added)
            *added = true;
    }
    return at;
}

void RegistryStore::DropKeysFrom(qsizetype count)
{
    for (qsizetype i = count; i < m_keys.size(); ++i)
        m_keyIndex.remove({m_keys[i].parent, m_keys[i].leaf.toLower()});
    m_keys.resize(count);
}

bool RegistryStore::CreateKey(const QString &fullKey)
{
    const QString n = NormaliseKey(fullKey);
    if (n.isEmpty() || !n.contains(QLatin1Char('\\')))
        return !n.isEmpty();  // a root always exists
    const qsizetype before = m_keys.size();
    bool added = false;
    AddKeyWithParents(n, &added);
    if (!added || Save())
        return true;
    DropKeysFrom(before);  // the store stays as the file has it
    return false;
}

bool RegistryStore::SetValue(const QString &fullKey, const QString &name, const RegistryValue &value)
{
    const QString n = NormaliseKey(fullKey);
    const qsizetype keyAt = n.isEmpty() ? -1 : FindKey(n);
    if (keyAt < 0)
        return false;
    Key *key = &m_keys[keyAt];
    const QString fold = name.toLower();
    qsizetype at = FindEntry(*key, fold);
    const bool isNew = at < 0;
    RegistryValue previous;
    if (isNew) {
        // Before a kept key line that was not understood: what follows such a line is
        // read back as part of it.
        at = key->entries.size();
        for (qsizetype i = 0; i < key->entries.size(); ++i) {
            const Entry &e = key->entries[i];
            if (e.raw && e.name.trimmed().startsWith(QLatin1Char('['))) {
                at = i;
                break;
            }
        }
        if (at == key->entries.size()) {
            AppendValue(*key, name, fold, value);
        } else {
            key->entries.insert(at, Entry{name, fold, value, false});
            Reindex(*key);
        }
    } else {
        previous = key->entries[at].value;
        key->entries[at].value = value;
    }
    if (Save())
        return true;
    // Whatever stopped the write, the store stays as the file has it: a refused change
    // must not be read back now, nor written by the next save that succeeds.
    key = &m_keys[keyAt];
    if (isNew) {
        key->entries.removeAt(at);
        Reindex(*key);
    } else {
        key->entries[at].value = previous;
    }
    return false;
}

std::optional<RegistryValue> RegistryStore::Value(const QString &fullKey, const QString &name) const
{
    const QString n = NormaliseKey(fullKey);
    const qsizetype keyAt = n.isEmpty() ? -1 : FindKey(n);
    if (keyAt < 0)
        return std::nullopt;
    const Key &key = m_keys[keyAt];
    const qsizetype at = FindEntry(key, name.toLower());
    if (at < 0)
        return std::nullopt;
    return key.entries[at].value;
}

bool RegistryStore::DeleteValue(const QString &fullKey, const QString &name)
{
    const QString n = NormaliseKey(fullKey);
    const qsizetype keyAt = n.isEmpty() ? -1 : FindKey(n);
    if (keyAt < 0)
        return false;
    Key &key = m_keys[keyAt];
    const qsizetype at = FindEntry(key, name.toLower());
    if (at < 0)
        return false;
    Entry removed = key.entries.takeAt(at);
    Reindex(key);
    if (Save())
        return true;
    // The file keeps the value, and so does the store.
    key.entries.insert(at, std::move(removed));
    Reindex(key);
    return false;
}

QString RegistryStore::ToRegText() const
{
    QString out;
    out.reserve(TextSize());
    out += QLatin1String("REGEDIT4\r\n\r\n");
    for (const QString &line : m_preamble)
        AppendRawLine(out, line);
    if (!m_preamble.isEmpty())
        out += QLatin1String("\r\n");
    // A key's name is its parent's (written just before it, or earlier) and its own part.
    std::vector<std::pair<qsizetype, qsizetype>> names(m_keys.size());  // where in out, length
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const Key &k = m_keys[i];
        out += QLatin1Char('[');
        const qsizetype start = out.size();
        if (k.parent >= 0)
            out += QStringView(out).mid(names[k.parent].first, names[k.parent].second);
        else
            out += QLatin1String(kRoots[-1 - k.parent]);
        out += QLatin1Char('\\');
        out += k.leaf;
        names[i] = {start, out.size() - start};
        out += QLatin1String("]\r\n");
        for (const Entry &e : k.entries) {
            if (e.raw)
                AppendRawLine(out, e.name);
            else
                AppendValueLine(out, e.name, e.value);
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

qsizetype RegistryStore::TextSize(bool keysOnly) const
{
    qsizetype n = 12;  // REGEDIT4 and a blank line
    if (!keysOnly) {
        for (const QString &line : m_preamble)
            n += RawLineSize(line);
        if (!m_preamble.isEmpty())
            n += 2;
    }
    std::vector<qsizetype> nameSize(m_keys.size());
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const Key &k = m_keys[i];
        nameSize[i] = (k.parent >= 0 ? nameSize[k.parent] : qsizetype(qstrlen(kRoots[-1 - k.parent]))) + 1 + k.leaf.size();
        n += 1 + nameSize[i] + 3 + 2;
        if (keysOnly)
            continue;
        for (const Entry &e : k.entries)
            n += e.raw ? RawLineSize(e.name) : ValueLineSize(e.name, e.value);
    }
    return n;
}

void RegistryStore::ParseRegText(const QString &text)
{
    // Current key and the key that takes lines that are not understood (or the preamble
    // while there is none): under a key line that is not understood, lines stay raw until
    // the next key.
    qsizetype current = -1;
    qsizetype rawKey = -1;
    auto keepRaw = [&](QString line) {
        if (rawKey >= 0) {
            // A run of such lines is kept as one entry, written back line by line as before:
            // a file of short junk lines costs one text, not an entry a line. A kept key line
            // starts an entry (values stored later go before it), and a line ending in "\"
            // stands alone (it may be written with a blank line after it).
            Key &k = m_keys[rawKey];
            if (!k.entries.isEmpty() && k.entries.last().raw && !k.entries.last().name.endsWith(QLatin1Char('\\'))
                && !line.endsWith(QLatin1Char('\\')) && !QStringView(line).trimmed().startsWith(QLatin1Char('['))) {
                QString &run = k.entries.last().name;
                run += QLatin1String("\r\n");
                run += line;
            } else {
                k.entries.append(Entry{std::move(line), QString(), RegistryValue(), true});
            }
        } else {
            m_preamble.append(std::move(line));
        }
    };
    qsizetype unnoted = 0;
    auto note = [&](qsizetype lineIndex, const QString &what) {
        if (m_parseNotes.size() < kMaxNotes)
            m_parseNotes.append(QStringLiteral("line %1: %2").arg(lineIndex + 1).arg(what));
        else
            ++unnoted;
    };
    // The lines of the text, cut at "\n", each without a "\r" before it.
    const QStringView all(text);
    qsizetype pos = 0;
    qsizetype lineNo = -1;
    auto nextLine = [&]() {
        qsizetype end = all.indexOf(QLatin1Char('\n'), pos);
        const bool last = end < 0;
        if (last)
            end = all.size();
        QStringView line = all.mid(pos, end - pos);
        pos = last ? all.size() + 1 : end + 1;
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line;
    };
    auto hasNextLine = [&]() { return pos <= all.size(); };

    bool headerSeen = false;
    QString joined;
    while (hasNextLine()) {
        const qsizetype firstLine = lineNo + 1;
        QStringView line = nextLine();
        QString original;
        // Hex data may continue on the next lines after a trailing backslash.
        if (line.endsWith(QLatin1Char('\\')) && line.contains(QLatin1String("=hex"))) {
            joined = line.toString();
            original = joined;
            while (joined.endsWith(QLatin1Char('\\')) && joined.contains(QLatin1String("=hex")) && hasNextLine()) {
                const qsizetype end = all.indexOf(QLatin1Char('\n'), pos);
                if (all.mid(pos, (end < 0 ? all.size() : end) - pos).trimmed().isEmpty())
                    break;
                joined.chop(1);
                const QStringView next = nextLine();
                original += QLatin1String("\r\n");
                original += next;
                joined += next.trimmed();
            }
            line = joined;
        }
        const QStringView t = line.trimmed();
        if (t.isEmpty())
            continue;
        auto kept = [&]() { return original.isNull() ? line.toString() : original; };
        if (!headerSeen && current < 0 && rawKey < 0 && t == QLatin1String("REGEDIT4")) {
            headerSeen = true;
            continue;
        }
        if (t.startsWith(QLatin1Char(';'))) {
            keepRaw(kept());
            continue;
        }
        if (t.startsWith(QLatin1Char('['))) {
            QStringView inner = t.mid(1);
            const bool closed = inner.endsWith(QLatin1Char(']'));
            if (closed)
                inner.chop(1);
            const QString n = t.startsWith(QLatin1String("[-")) ? QString() : NormaliseKey(inner.toString());
            if (n.isEmpty() || !n.contains(QLatin1Char('\\'))) {
                note(firstLine, QStringLiteral("key line not understood, kept with the lines under it"));
                current = -1;
                keepRaw(kept());
                continue;
            }
            if (!closed)
                note(firstLine, QStringLiteral("key line without its closing \"]\", taken as [%1]").arg(n));
            // Parents exist whenever a child does.
            current = AddKeyWithParents(n);
            rawKey = current;
            continue;
        }
        if (current < 0) {
            keepRaw(kept());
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
            keepRaw(kept());
            continue;
        }
        Key &key = m_keys[current];
        const QString fold = name.toLower();
        const qsizetype at = FindEntry(key, fold);
        if (at < 0)
            AppendValue(key, name, fold, v);
        else
            key.entries[at].value = std::move(v);
    }
    if (unnoted)
        m_parseNotes.append(QStringLiteral("%1 more lines noted as above, not listed one by one").arg(unnoted));
}

void RegistryStore::SetAsideToFit()
{
    qsizetype size = TextSize();  // one byte a character once encoded
    if (size <= kMaxRegistryBytes)
        return;
    const QString mb = QString::number(kMaxRegistryBytes / (1024 * 1024));
    if (TextSize(true) > kMaxRegistryBytes) {
        // Leaving lines out cannot help; every save is refused for its size.
        m_parseNotes.append(QStringLiteral("the file would be written back larger than %1 MB even without its "
                                           "values: it is not saved over")
                                .arg(mb));
        return;
    }
    // Kept as a damaged data file is, under a name of its own.
    QString copy;
    if (!KeepCopyAside(m_filePath, &copy)) {
        // Every save is refused for its size, so the file stays as it is.
        m_parseNotes.append(QStringLiteral("the file would be written back larger than %1 MB, and no copy of it "
                                           "could be kept beside it: it is not saved over")
                                .arg(mb));
        return;
    }
    m_setAsideCopy = copy;

    // First what was not understood, all of it.
    qsizetype rawLines = m_preamble.size();
    m_preamble.clear();
    for (Key &k : m_keys) {
        const qsizetype before = k.entries.size();
        for (const Entry &e : k.entries)
            if (e.raw)
                rawLines += e.name.count(QLatin1Char('\n')) + 1;
        k.entries.removeIf([](const Entry &e) { return e.raw; });
        if (k.entries.size() != before)
            Reindex(k);
    }
    size = TextSize();

    // Then the largest values, until the rest fits.
    QStringList droppedValues;
    if (size > kMaxRegistryBytes) {
        struct Line
        {
            qsizetype key;
            qsizetype entry;
            qsizetype bytes;
        };
        std::vector<Line> lines;
        for (qsizetype k = 0; k < m_keys.size(); ++k)
            for (qsizetype e = 0; e < m_keys[k].entries.size(); ++e)
                lines.push_back({k, e, ValueLineSize(m_keys[k].entries[e].name, m_keys[k].entries[e].value)});
        std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.bytes > b.bytes; });
        qsizetype taken = 0;
        while (taken < qsizetype(lines.size()) && size > kMaxRegistryBytes)
            size -= lines[taken++].bytes;
        lines.resize(taken);
        for (const Line &l : lines)
            if (droppedValues.size() < 5)
                droppedValues.append(QStringLiteral("\"%1\" in [%2], %3 bytes")
                                         .arg(m_keys[l.key].entries[l.entry].name, KeyName(l.key))
                                         .arg(l.bytes));
        // Each key that loses values is rebuilt once, without them.
        std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
            return a.key != b.key ? a.key < b.key : a.entry < b.entry;
        });
        for (size_t i = 0; i < lines.size();) {
            Key &k = m_keys[lines[i].key];
            QList<Entry> kept;
            kept.reserve(k.entries.size());
            for (qsizetype e = 0; e < k.entries.size(); ++e) {
                if (i < lines.size() && lines[i].key == &k - m_keys.data() && lines[i].entry == e)
                    ++i;
                else
                    kept.append(std::move(k.entries[e]));
            }
            k.entries = std::move(kept);
            Reindex(k);
        }
        if (qsizetype(lines.size()) > droppedValues.size())
            droppedValues.append(QStringLiteral("%1 more").arg(qsizetype(lines.size()) - droppedValues.size()));
        if (!lines.empty())
            droppedValues.prepend(QString::number(lines.size()) + (lines.size() == 1 ? QStringLiteral(" value")
                                                                                      : QStringLiteral(" values")));
    }

    QStringList what;
    if (rawLines)
        what.append(QStringLiteral("%1 %2 not understood").arg(rawLines).arg(rawLines == 1 ? QStringLiteral("line")
                                                                                            : QStringLiteral("lines")));
    if (!droppedValues.isEmpty()) {
        const QString count = droppedValues.takeFirst();
        what.append(count + QStringLiteral(" (") + droppedValues.join(QStringLiteral("; ")) + QLatin1Char(')'));
    }
    QString text = QStringLiteral("the file would be written back larger than %1 MB; the file as it was is kept as %2")
                       .arg(mb, QDir::toNativeSeparators(copy));
    if (!what.isEmpty())
        text += QStringLiteral(", and the settings go on without ") + what.join(QStringLiteral(" and "));
    if (!Save())
        text += QStringLiteral("; even so they could not be saved, so the file is not saved over");
    m_parseNotes.append(text);
}

bool RegistryStore::Save()
{
    m_lastSaveError = FileWriteError::Failed;
    if (m_filePath.isEmpty() || !m_loadProblem.isEmpty()) {
        m_lastSaveProblem = m_loadProblem.isEmpty() ? QStringLiteral("no settings file is named") : m_loadProblem;
        m_lastSaveOk = false;
        return false;
    }
    // What is written must be read again at the next start: the file stays as it was.
    // The size is known before the text is made, which could be far larger.
    const QString tooLarge = QStringLiteral("it would grow past %1 MB, more than the program reads")
                                 .arg(kMaxRegistryBytes / (1024 * 1024));
    if (TextSize() > kMaxRegistryBytes) {
        m_lastSaveProblem = tooLarge;
        m_lastSaveOk = false;
        return false;
    }
    const QByteArray bytes = EncodeAnsi(ToRegText());
    if (bytes.size() > kMaxRegistryBytes) {
        m_lastSaveProblem = tooLarge;
        m_lastSaveOk = false;
        return false;
    }
    // The folder of the file, or of the file a link leads to, is made for the first save.
    MakeFolderFor(FinalLinkTarget(m_filePath));
    m_lastSaveOk = WriteFileAtomic(m_filePath, bytes, &m_lastSaveError);
    m_lastSaveProblem = m_lastSaveOk ? QString() : FileWriteErrorText(m_lastSaveError, m_filePath);
    return m_lastSaveOk;
}
