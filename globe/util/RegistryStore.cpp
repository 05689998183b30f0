/*
 * Keeps keys and values in one text file, read afresh for each query or change and rewritten as a
 * whole when something changed. An open handle holds just root, path and access, so it sees values
 * written after it was opened. Paths lose their outer backslashes, get the root name in front and
 * are then looked up in the loaded list. The usual order is CreateKey, OpenKey, queries or
 * changes, and CloseKey, which frees the handle.
 */
#include "util/RegistryStore.h"

#include "util/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <cstring>
#include <vector>

// What a handle points to. mRoot indexes gRoots and kRootNames; mPath is relative to that root.
struct SRegistryKey
{
    int mRoot;
    QString mPath;
    bool mWrite;
};

namespace {

// The predefined handles are static objects, so they must not reach the delete in CloseKey. Their
// order must match kRootNames.
SRegistryKey gRoots[]
    = {{0, QString(), false}, {1, QString(), false}, {2, QString(), false}, {3, QString(), false}};
const char *const kRootNames[]
    = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
QString gFolder;

struct SValue
{
    QString mName;
    DWORD mType;
    QByteArray mData;
};

struct SKeyEntry
{
    QString mPath; // root name, backslash, key path
    std::vector<SValue> mValues;
};

// Tells the predefined roots by their address. Creating and opening start from a root, while
// querying, setting and closing take only handles made by OpenKey.
bool isRoot(HKEY key)
{
    return key >= &gRoots[0] && key <= &gRoots[3];
}

QString encodePart(const QString &text)
{
    // Spaces and backslashes stay readable. The characters load splits on, such as '=', ':',
    // brackets and line breaks, are encoded: the name "a=b" is stored as "a%3Db".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " \\"));
}

QString decodePart(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toLatin1());
}

QString normalise(const QString &path)
{
    QString p = path;
    while (p.startsWith(QLatin1Char('\\')))
        p.remove(0, 1);
    while (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

// Root 1 with the path "\Software\Test\" gives "HKEY_CURRENT_USER\Software\Test"; an empty path
// gives the root name alone.
QString fullPath(int root, const QString &path)
{
    const QString p = normalise(path);
    const QString rootName = QString::fromLatin1(kRootNames[root]);
    return p.isEmpty() ? rootName : rootName + QLatin1Char('\\') + p;
}

std::vector<SKeyEntry> load()
{
    std::vector<SKeyEntry> keys;
    QFile file(RegistryStore::FilePath());
    // A file that is missing or cannot be opened counts as an empty store.
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // A bracketed line starts a key, and the value lines below it belong to that key until the
        // next such line.
        if (line.startsWith('[') && line.endsWith(']')) {
            keys.push_back({decodePart(QString::fromUtf8(line.mid(1, line.size() - 2))), {}});
            continue;
        }
        const int eq = line.indexOf('=');
        // The search starts behind the '='. "Size=4:0a000000" gives the name Size, type 4 and the
        // bytes 0a 00 00 00.
        const int colon = line.indexOf(':', eq + 1);
        // Lines without both separators, and values before the first key, are skipped.
        if (keys.empty() || eq < 0 || colon < 0)
            continue;
        SValue v;
        v.mName = decodePart(QString::fromUtf8(line.left(eq)));
        v.mType = DWORD(line.mid(eq + 1, colon - eq - 1).toUInt());
        v.mData = QByteArray::fromHex(line.mid(colon + 1));
        keys.back().mValues.push_back(v);
    }
    return keys;
}

// Replaces the whole file, so keys must be the complete list from load, not only the changed
// entries.
bool save(const std::vector<SKeyEntry> &keys)
{
    QByteArray text;
    for (const SKeyEntry &k : keys) {
        text += '[' + encodePart(k.mPath).toUtf8() + "]\n";
        for (const SValue &v : k.mValues) {
            text += encodePart(v.mName).toUtf8() + '=' + QByteArray::number(v.mType) + ':'
                + v.mData.toHex() + '\n';
        }
    }
    // On the first save the folder may not exist yet.
    QDir().mkpath(QFileInfo(RegistryStore::FilePath()).absolutePath());
    return WriteFileAtomically(RegistryStore::FilePath(), text.constData(), text.size());
}

// The result points into the vector and is valid only until keys are added to it.
SKeyEntry *findKey(std::vector<SKeyEntry> &keys, const QString &path)
{
    for (SKeyEntry &k : keys) {
        if (k.mPath.compare(path, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

} // namespace

const HKEY HKEY_CLASSES_ROOT = &gRoots[0];
const HKEY HKEY_CURRENT_USER = &gRoots[1];
const HKEY HKEY_LOCAL_MACHINE = &gRoots[2];
const HKEY HKEY_USERS = &gRoots[3];

namespace RegistryStore {

void SetFolder(const QString &folder)
{
    gFolder = folder;
}

QString FilePath()
{
    const QString folder = gFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/sphaerix-registry")
        : gFolder;
    return folder + QStringLiteral("/registry.ini");
}

bool CreateKey(HKEY root, const std::u16string &path)
{
    if (!isRoot(root))
        return false;
    std::vector<SKeyEntry> keys = load();
    const QStringList parts
        = normalise(QString::fromStdU16String(path)).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString current;
    bool changed = false;
    // Parents come before children: "Software\Test" first adds "Software", then "Software\Test".
    // Keys already there keep their values.
    for (const QString &part : parts) {
        current = current.isEmpty() ? part : current + QLatin1Char('\\') + part;
        const QString full = fullPath(root->mRoot, current);
        if (!findKey(keys, full)) {
            keys.push_back({full, {}});
            changed = true;
        }
    }
    // When nothing was added the file is not touched, and the call succeeds.
    return !changed || save(keys);
}

// On success the caller owns *key and must pass it to CloseKey; on an error *key is left as it
// was.
LONG OpenKey(HKEY root, const std::u16string &path, bool write, HKEY *key)
{
    if (!isRoot(root))
        return ERROR_INVALID_HANDLE;
    const QString p = normalise(QString::fromStdU16String(path));
    // An empty path means the root itself, which opens without an entry in the file.
    if (!p.isEmpty()) {
        std::vector<SKeyEntry> keys = load();
        if (!findKey(keys, fullPath(root->mRoot, p)))
            return ERROR_FILE_NOT_FOUND;
    }
    *key = new SRegistryKey {root->mRoot, p, write};
    return ERROR_SUCCESS;
}

LONG CloseKey(HKEY key)
{
    if (!key || isRoot(key))
        return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

// A caller can pass null data with a size to learn the length, then call again with a buffer of
// that length.
LONG QueryValue(HKEY key, const std::u16string &name, DWORD *type, uint8_t *data, DWORD *size)
{
    if (!key || isRoot(key))
        return ERROR_INVALID_HANDLE;
    std::vector<SKeyEntry> keys = load();
    SKeyEntry *entry = findKey(keys, fullPath(key->mRoot, key->mPath));
    if (!entry)
        return ERROR_FILE_NOT_FOUND;
    const QString valueName = QString::fromStdU16String(name);
    for (const SValue &v : entry->mValues) {
        if (v.mName.compare(valueName, Qt::CaseInsensitive) != 0)
            continue;
        if (type)
            *type = v.mType;
        const DWORD needed = DWORD(v.mData.size());
        // Without a size, data has no known room and is refused. With neither, the call only tests
        // for the value and gives its type.
        if (!size)
            return data ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
        // For a value of 4 bytes and room for 2, *size becomes 4 and nothing is copied; *type is
        // already set.
        if (data && *size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (data)
            std::memcpy(data, v.mData.constData(), needed);
        *size = needed;
        return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
}

LONG SetValue(HKEY key, const std::u16string &name, DWORD type, const uint8_t *data, DWORD size)
{
    if (!key || isRoot(key))
        return ERROR_INVALID_HANDLE;
    // The access was fixed when OpenKey made the handle.
    if (!key->mWrite)
        return ERROR_ACCESS_DENIED;
    std::vector<SKeyEntry> keys = load();
    SKeyEntry *entry = findKey(keys, fullPath(key->mRoot, key->mPath));
    // Only values are created here; a key that is not in the file needs CreateKey first.
    if (!entry)
        return ERROR_FILE_NOT_FOUND;
    const QString valueName = QString::fromStdU16String(name);
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    bool replaced = false;
    for (SValue &v : entry->mValues) {
        // A replaced value keeps the spelling of its stored name, since only type and data change.
        if (v.mName.compare(valueName, Qt::CaseInsensitive) == 0) {
            v.mType = type;
            v.mData = bytes;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        entry->mValues.push_back({valueName, type, bytes});
    // A failed write is reported as denied access.
    return save(keys) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

} // namespace RegistryStore
