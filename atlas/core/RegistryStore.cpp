/*
 * Keeps registry hives as text files, one .ini file per hive, in the folder given to setLocation
 * or in a default one. A function that works on keys or values takes storeMutex, lets loadHive
 * parse the whole file into a KeyMap, and after a change lets saveHive write the whole file anew;
 * nothing is cached between calls. The helpers in the unnamed namespace take no lock, since
 * storeMutex is not recursive and a second lock in the same thread would hang. Keys and value
 * names are compared in lower case but keep their spelling. The empty path is the root, which
 * exists even without an entry.
 */
#include "core/RegistryStore.h"
#include "core/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

namespace {

// All hive files go through one lock: the free registry functions run in any thread.
QMutex storeMutex;
// Empty means the default folder. Read and written under storeMutex.
QString storeFolder;

struct Key
{
    QByteArray path; // as first written
    // In file order; names are matched without regard to ASCII case.
    QList<QPair<QByteArray, RegistryStore::Value>> values;
};

// Keys by their lower-cased path.
using KeyMap = QMap<QByteArray, Key>;

// Indexed by the Hive value, so the order must follow that enumeration. The names are also the
// file names, and changing one would cut off the data already stored.
const char *const hiveNames[]
    = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// Folds A to Z only, independent of the locale. Bytes above 0x7F stay as they are, so names that
// differ in the case of an umlaut are different names.
QByteArray lowered(const QByteArray &text)
{
    QByteArray result = text;
    for (char &c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return result;
}

// Drops empty parts, so that "\A\\B\" and "A\B" name the same key. A path of nothing but
// separators becomes the empty path, the root.
QByteArray normalisedPath(const QByteArray &path)
{
    const QList<QByteArray> parts = path.split('\\');
    QList<QByteArray> kept;
    for (const QByteArray &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.isEmpty() ? QByteArray() : [&] {
        QByteArray joinedPath = kept.first();
        for (int i = 1; i < kept.size(); ++i)
            joinedPath += '\\' + kept.at(i);
        return joinedPath;
    }();
}

// "A\B\C" gives "A\B"; a top-level key such as "A" gives the empty path of the root.
QByteArray parentOf(const QByteArray &path)
{
    const int cut = path.lastIndexOf('\\');
    return cut < 0 ? QByteArray() : path.left(cut);
}

// Printable ASCII stays readable; everything else, and the quoting characters, as %HH.
QByteArray escaped(const QByteArray &bytes, const char *special)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // The percent sign is escaped too, or a literal "%41" would come back as "A". Line breaks
        // become %0A and %0D, which keeps an entry on one line. The range test comes before strchr
        // because strchr would also find the zero byte, at the end of the special characters.
        if (u < 0x20 || u > 0x7E || c == '%' || std::strchr(special, c))
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

QByteArray unescaped(const QByteArray &text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it is taken literally, so "50%" stays "50%".
        if (text.at(i) == '%' && i + 2 < text.size()) {
            bool ok = false;
            const int value = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// Tells whether the quoted form can give the data back exactly. parseValue adds one zero at the
// end, so the data must end in a zero and hold no other; text with umlauts or line breaks also
// goes to the hex form.
bool isPlainText(const QByteArray &data)
{
    if (data.isEmpty() || data.at(data.size() - 1) != '\0')
        return false;
    for (int i = 0; i + 1 < data.size(); ++i) {
        const auto u = static_cast<unsigned char>(data.at(i));
        if (u < 0x20 || u > 0x7E)
            return false;
    }
    return true;
}

QByteArray formatValue(const RegistryStore::Value &value)
{
    if (value.type == RegistryStore::TypeNumber && value.data.size() == 4) {
        quint32 number = 0;
        // Puts the number together from the lowest byte first, whatever the byte order of the
        // machine: the bytes 2C 01 00 00 give 0x12C, written as "dword:0000012c".
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<unsigned char>(value.data.at(i));
        return "dword:" + QByteArray::number(number, 16).rightJustified(8, '0');
    }
    if (value.type == RegistryStore::TypeString && isPlainText(value.data))
        return '"' + escaped(value.data.left(value.data.size() - 1), "\"") + '"';
    // The general form carries the type and the raw bytes, such as "hex(3):01,ff". It also takes
    // numbers that are not 4 bytes long and strings that are not plain text.
    QByteArray out = "hex(" + QByteArray::number(value.type) + "):";
    out += value.data.toHex(',');
    return out;
}

// The inverse of formatValue; both must change together, or stored values are lost on the next
// load. False means that the text has none of the three forms, and loadHive then skips the entry.
bool parseValue(const QByteArray &text, RegistryStore::Value *value)
{
    if (text.startsWith("dword:")) {
        bool ok = false;
        const quint32 number = text.mid(6).toUInt(&ok, 16);
        if (!ok)
            return false;
        value->type = RegistryStore::TypeNumber;
        value->data.resize(4);
        for (int i = 0; i < 4; ++i)
            value->data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"')) {
        value->type = RegistryStore::TypeString;
        value->data = unescaped(text.mid(1, text.size() - 2));
        // formatValue cut the terminating zero off before quoting; here it is put back.
        value->data.append('\0');
        return true;
    }
    if (text.startsWith("hex(")) {
        const int close = text.indexOf("):");
        bool ok = false;
        const quint32 type = text.mid(4, close - 4).toUInt(&ok);
        if (close < 0 || !ok)
            return false;
        value->type = type;
        value->data = QByteArray::fromHex(text.mid(close + 2).replace(',', ""));
        return true;
    }
    return false;
}

// The caller holds storeMutex, since storeFolder may be changed from another thread.
QString folderLocked()
{
    if (!storeFolder.isEmpty())
        return storeFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kartovia/registry");
}

QString hivePathLocked(RegistryStore::Hive hive)
{
    return folderLocked() + QLatin1Char('/') + QLatin1String(hiveNames[hive])
        + QStringLiteral(".ini");
}

KeyMap loadHive(RegistryStore::Hive which)
{
    KeyMap hive;
    QFile file(hivePathLocked(which));
    // A hive whose file does not exist yet is an empty one, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return hive;
    Key *current = nullptr;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Blank lines and lines starting with a semicolon are not kept in the map, so they are
        // gone after the next save.
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QByteArray path = normalisedPath(unescaped(line.mid(1, line.size() - 2)));
            // Sections whose paths differ only in case or in extra separators fall into one key;
            // their values are collected and the last spelling of the path remains.
            Key &key = hive[lowered(path)];
            key.path = path;
            current = &key;
            continue;
        }
        if (!current || !line.startsWith('"'))
            continue;
        // The first quote followed by an equals sign ends the name, because saveHive writes these
        // characters inside names as %22 and %3D. The search starts at 1 to pass the opening
        // quote, which also makes an empty name work: in a line starting with ""= the end is 1 and
        // the name has length 0.
        const int end = line.indexOf("\"=", 1);
        if (end < 0)
            continue;
        RegistryStore::Value value;
        if (parseValue(line.mid(end + 2), &value))
            current->values.append({unescaped(line.mid(1, end - 1)), value});
    }
    return hive;
}

// Answers for the file if it exists, else for the folder it would be created in. If the folder is
// missing too, it is created here, so even this check can change the disk.
bool hiveWritable(RegistryStore::Hive which)
{
    const QFileInfo info(hivePathLocked(which));
    if (info.exists())
        return info.isWritable();
    const QFileInfo folder(info.absolutePath());
    if (folder.exists())
        return folder.isWritable();
    return QDir().mkpath(info.absolutePath());
}

long saveHive(RegistryStore::Hive which, const KeyMap &hive)
{
    const QString path = hivePathLocked(which);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return RegistryStore::AccessDenied;
    // QSaveFile writes to a temporary file and replaces the old one on commit, so an interrupted
    // save leaves the previous hive in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return RegistryStore::AccessDenied;
    for (const Key &key : hive) {
        // Written for keys without values too; the section line is all that records an empty key.
        file.write('[' + escaped(key.path, "[]") + "]\n");
        for (const auto &entry : key.values)
            file.write(
                '"' + escaped(entry.first, "\"=") + "\"=" + formatValue(entry.second) + '\n');
        file.write("\n");
    }
    return commitSaveFile(file) ? RegistryStore::Success : RegistryStore::AccessDenied;
}

bool keyExists(const KeyMap &hive, const QByteArray &path)
{
    // The root counts as existing although it has no entry until a value is stored in it.
    return path.isEmpty() || hive.contains(lowered(path));
}

int valueIndex(const Key &key, const QByteArray &name)
{
    const QByteArray wanted = lowered(name);
    // If a file holds the same name twice, the first entry is the one read, replaced or deleted.
    for (int i = 0; i < key.values.size(); ++i) {
        if (lowered(key.values.at(i).first) == wanted)
            return i;
    }
    return -1;
}

void ensureKey(KeyMap &hive, const QByteArray &path)
{
    if (path.isEmpty())
        return;
    // Parents come first: "A\B\C" creates "A", then "A\B", then the key itself. subKeyNames relies
    // on this, as it finds a key only through an entry of its own.
    ensureKey(hive, parentOf(path));
    Key &key = hive[lowered(path)];
    // A key that is already there keeps its first spelling.
    if (key.path.isEmpty())
        key.path = path;
}

} // namespace

namespace RegistryStore {

void setLocation(const QString &folder)
{
    QMutexLocker lock(&storeMutex);
    // Applies from the next call on, as each one loads its file anew. Hive files in the former
    // folder are not moved.
    storeFolder = folder;
}

QString location()
{
    QMutexLocker lock(&storeMutex);
    return folderLocked();
}

QString hiveFilePath(Hive hive)
{
    QMutexLocker lock(&storeMutex);
    return hivePathLocked(hive);
}

long openKey(Hive hive, const QByteArray &path, bool forWriting)
{
    QMutexLocker lock(&storeMutex);
    // Opening is just a check at this moment; nothing stays reserved, and later calls look the key
    // up again.
    if (!keyExists(loadHive(hive), normalisedPath(path)))
        return FileNotFound;
    if (forWriting && !hiveWritable(hive))
        return AccessDenied;
    return Success;
}

long createKey(Hive which, const QByteArray &path)
{
    QMutexLocker lock(&storeMutex);
    KeyMap hive = loadHive(which);
    const QByteArray key = normalisedPath(path);
    // An existing key is not an error and its values stay; the file is not rewritten, but the hive
    // must still be writable.
    if (keyExists(hive, key))
        return hiveWritable(which) ? Success : AccessDenied;
    ensureKey(hive, key);
    return saveHive(which, hive);
}

long deleteKey(Hive which, const QByteArray &path)
{
    QMutexLocker lock(&storeMutex);
    KeyMap hive = loadHive(which);
    const QByteArray key = lowered(normalisedPath(path));
    // The root cannot be deleted.
    if (key.isEmpty())
        return AccessDenied;
    if (!hive.contains(key))
        return FileNotFound;
    // A key with subkeys is refused, so a tree has to be deleted from its leaves upwards. The
    // separator belongs to the prefix: without it "a\bc" would pass for a subkey of "a\b".
    const QByteArray prefix = key + '\\';
    for (auto it = hive.constBegin(); it != hive.constEnd(); ++it) {
        if (it.key().startsWith(prefix))
            return AccessDenied;
    }
    hive.remove(key);
    return saveHive(which, hive);
}

long readValue(Hive which, const QByteArray &path, const QByteArray &name, Value *value)
{
    QMutexLocker lock(&storeMutex);
    const KeyMap hive = loadHive(which);
    const QByteArray key = lowered(normalisedPath(path));
    if (!key.isEmpty() && !hive.contains(key))
        return FileNotFound;
    // For a root without an entry this yields an empty key, and the search below then ends in
    // FileNotFound. On failure the caller's value is not touched.
    const Key entry = hive.value(key);
    const int index = valueIndex(entry, name);
    if (index < 0)
        return FileNotFound;
    *value = entry.values.at(index).second;
    return Success;
}

long writeValue(Hive which, const QByteArray &path, const QByteArray &name, const Value &value)
{
    QMutexLocker lock(&storeMutex);
    KeyMap hive = loadHive(which);
    const QByteArray keyPath = normalisedPath(path);
    // Keys are not created on the way; createKey has to come first, except for the root.
    if (!keyExists(hive, keyPath))
        return FileNotFound;
    Key &key = hive[lowered(keyPath)];
    if (key.path.isEmpty())
        key.path = keyPath;
    // Replacing keeps the place in the list and the first spelling of the name.
    const int index = valueIndex(key, name);
    if (index < 0)
        key.values.append({name, value});
    else
        key.values[index].second = value;
    return saveHive(which, hive);
}

long deleteValue(Hive which, const QByteArray &path, const QByteArray &name)
{
    QMutexLocker lock(&storeMutex);
    KeyMap hive = loadHive(which);
    const QByteArray key = lowered(normalisedPath(path));
    if (!key.isEmpty() && !hive.contains(key))
        return FileNotFound;
    // May add an empty entry for the root, but just in this local map: without a value to remove,
    // the function returns before saving.
    Key &entry = hive[key];
    const int index = valueIndex(entry, name);
    if (index < 0)
        return FileNotFound;
    entry.values.removeAt(index);
    return saveHive(which, hive);
}

long valueNames(Hive which, const QByteArray &path, QList<QByteArray> *names)
{
    QMutexLocker lock(&storeMutex);
    const KeyMap hive = loadHive(which);
    const QByteArray key = lowered(normalisedPath(path));
    if (!key.isEmpty() && !hive.contains(key))
        return FileNotFound;
    // Appends in file order and does not clear the caller's list.
    for (const auto &entry : hive.value(key).values)
        names->append(entry.first);
    return Success;
}

long subKeyNames(Hive which, const QByteArray &path, QList<QByteArray> *names)
{
    QMutexLocker lock(&storeMutex);
    const KeyMap hive = loadHive(which);
    const QByteArray key = lowered(normalisedPath(path));
    if (!key.isEmpty() && !hive.contains(key))
        return FileNotFound;
    QList<QByteArray> found;
    for (const Key &entry : hive) {
        // Takes direct children only: for "a", the key "A\B" is listed as "B" and "A\B\C" is not.
        // The root entry is left out because its parent is the empty path as well, and it would be
        // listed as its own child.
        if (!entry.path.isEmpty() && lowered(parentOf(entry.path)) == key)
            found << entry.path.mid(entry.path.lastIndexOf('\\') + 1);
    }
    std::sort(found.begin(), found.end(),
        [](const QByteArray &a, const QByteArray &b) { return lowered(a) < lowered(b); });
    names->append(found);
    return Success;
}

} // namespace RegistryStore
