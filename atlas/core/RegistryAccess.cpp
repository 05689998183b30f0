/*
 * Gives RegistryStore an interface in the style of open, use and close. The store itself keeps no
 * key open, so m_key is just this object's record of one, and root and path are passed anew with
 * each store call. Reads go through readInto and writes through setValue; both open the key, do
 * the work, close it again and leave the size and result in m_dataSize and m_lastError. Text from
 * readString lives in m_buffer and lasts until the next readString on the same object. The free
 * functions at the end need no object and convert between QString and Windows-1252 bytes.
 */
#include "core/RegistryAccess.h"

#include <QTextCodec>

#include <cstring>

namespace {

QByteArray ansi(const QString &text)
{
    // Looked up once and kept; the codec belongs to Qt and must not be deleted. The Latin-1
    // fallback has no euro sign, which Windows-1252 stores as 0x80.
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->fromUnicode(text) : text.toLatin1();
}

QString fromAnsi(const QByteArray &bytes)
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

// Null and empty text give the same result: as a path it means the root of the hive, as a value
// name the entry whose name is empty.
QByteArray bytes(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

} // namespace

long RegistryAccess::open(RegistryRoot root, const char *subKey, bool forWriting)
{
    const long result = RegistryStore::openKey(root, bytes(subKey), forWriting);
    // A failed attempt leaves m_key as it was, so a key opened earlier still counts as open.
    if (result == RegistryStore::Success) {
        m_key.open = true;
        m_key.root = root;
        m_key.path = bytes(subKey);
    }
    return result;
}

bool RegistryAccess::openForReading(RegistryRoot root, const char *subKey)
{
    return open(root, subKey, false) == RegistryStore::Success;
}

bool RegistryAccess::openForAllAccess(RegistryRoot root, const char *subKey)
{
    return open(root, subKey, true) == RegistryStore::Success;
}

long RegistryAccess::close()
{
    // A second close in a row gives InvalidHandle, because the first one has reset the record.
    if (!m_key.open)
        return RegistryStore::InvalidHandle;
    m_key = Key();
    return RegistryStore::Success;
}

bool RegistryAccess::createKey(RegistryRoot root, const char *subKey)
{
    return RegistryStore::createKey(root, bytes(subKey)) == RegistryStore::Success;
}

long RegistryAccess::deleteKey(RegistryRoot root, const char *subKey, const char *name)
{
    const long opened = open(root, subKey, true);
    if (opened != RegistryStore::Success)
        return opened;
    // The key to delete is named relative to subKey: "A" and "B" give "A\B", while an empty subKey
    // gives "B" without a leading separator.
    QByteArray path = bytes(subKey);
    if (!path.isEmpty())
        path += '\\';
    path += bytes(name);
    // An empty name must not reach the store: "A\" would be normalised to "A", and the parent key
    // itself would be deleted.
    const long result
        = name && *name ? RegistryStore::deleteKey(root, path) : long(RegistryStore::AccessDenied);
    close();
    return result;
}

bool RegistryAccess::readInto(
    RegistryRoot root, const char *subKey, const char *valueName, char *place, quint32 capacity)
{
    // If the key cannot be opened, m_dataSize and m_lastError keep the values of the previous
    // call.
    if (!openForReading(root, subKey))
        return false;
    m_dataSize = capacity;
    RegistryStore::Value value;
    long result = RegistryStore::readValue(root, bytes(subKey), bytes(valueName), &value);
    if (result == RegistryStore::Success) {
        m_valueType = value.type;
        // A value that does not fit is not copied in part. With a capacity of 256 and 300 stored
        // bytes the result is MoreData, the target stays untouched and dataSize() gives 300, the
        // size needed.
        if (quint32(value.data.size()) > capacity) {
            result = RegistryStore::MoreData;
        } else if (place) {
            std::memcpy(place, value.data.constData(), size_t(value.data.size()));
        }
        m_dataSize = quint32(value.data.size());
    }
    m_lastError = qint32(result);
    close();
    return result == RegistryStore::Success;
}

const char *RegistryAccess::readString(RegistryRoot root, const char *subKey, const char *valueName)
{
    if (!readInto(root, subKey, valueName, m_buffer, BufferSize))
        return nullptr;
    // The index is at most 256, the extra last byte of m_buffer, because readInto refuses longer
    // values. Stored text normally brings its own zero, which is counted in m_dataSize.
    m_buffer[m_dataSize] = '\0';
    return m_buffer;
}

bool RegistryAccess::readNumber(
    RegistryRoot root, const char *subKey, const char *valueName, quint32 *value)
{
    // The capacity of 4 makes a longer value fail, and then the caller's number is not changed.
    // The stored type is not checked here; valueType() tells it afterwards.
    char place[4];
    if (!readInto(root, subKey, valueName, place, sizeof place))
        return false;
    // Only the bytes the value holds are written, as the system does.
    std::memcpy(value, place, m_dataSize);
    return true;
}

bool RegistryAccess::readBinary(
    RegistryRoot root, const char *subKey, const char *valueName, void *buffer, quint32 size)
{
    // No zero is added to the data; dataSize() tells how many bytes of the buffer were filled.
    return readInto(root, subKey, valueName, static_cast<char *>(buffer), size);
}

long RegistryAccess::setValue(
    RegistryRoot root, const char *subKey, const char *valueName, const RegistryStore::Value &value)
{
    const long opened = open(root, subKey, true);
    if (opened != RegistryStore::Success)
        return opened;
    m_dataSize = quint32(value.data.size());
    // The result is kept before close() runs, so that a failed write is not hidden by a successful
    // close.
    m_lastError = qint32(RegistryStore::writeValue(root, bytes(subKey), bytes(valueName), value));
    const long closed = close();
    // A value that could not be stored (a full disk) is reported, not taken for written.
    return m_lastError != RegistryStore::Success ? m_lastError : closed;
}

long RegistryAccess::writeString(
    RegistryRoot root, const char *subKey, const char *valueName, const char *text)
{
    RegistryStore::Value value;
    value.type = RegistryStore::TypeString;
    value.data = bytes(text);
    // The terminating zero is part of the stored data: "abc" takes 4 bytes, and null or empty text
    // takes 1.
    value.data.append('\0');
    return setValue(root, subKey, valueName, value);
}

long RegistryAccess::writeNumber(
    RegistryRoot root, const char *subKey, const char *valueName, quint32 number)
{
    RegistryStore::Value value;
    value.type = RegistryStore::TypeNumber;
    value.data.resize(4);
    std::memcpy(value.data.data(), &number, 4);
    return setValue(root, subKey, valueName, value);
}

bool RegistryAccess::valueNames(RegistryRoot root, const char *subKey, QList<QByteArray> &names)
{
    // The names are appended, so a list that already holds entries keeps them.
    if (!openForReading(root, subKey))
        return false;
    RegistryStore::valueNames(root, bytes(subKey), &names);
    close();
    return true;
}

bool RegistryAccess::subKeyNames(RegistryRoot root, const char *subKey, QList<QByteArray> &names)
{
    if (!openForReading(root, subKey))
        return false;
    RegistryStore::subKeyNames(root, bytes(subKey), &names);
    close();
    return true;
}

QString readUserString(const QString &subKey, const QString &valueName)
{
    // A null string is returned for a missing key, a missing value and one of more than 255 bytes
    // alike; the caller cannot tell these apart. With its terminating zero, the longest text that
    // can be read has 254 bytes.
    const QByteArray key = ansi(subKey);
    if (RegistryStore::openKey(HKEY_CURRENT_USER, key, false) != RegistryStore::Success)
        return QString();
    RegistryStore::Value value;
    // 255 of 256 bytes are offered, so the text always ends in a zero.
    if (RegistryStore::readValue(HKEY_CURRENT_USER, key, ansi(valueName), &value)
            != RegistryStore::Success
        || value.data.size() > RegistryAccess::BufferSize - 1)
        return QString();
    // The text ends at the first zero; without one, the whole data is taken.
    const int end = value.data.indexOf('\0');
    // Read in the code page it was written in: as Latin-1 the euro sign and the curly quotes
    // would come back as control characters.
    return fromAnsi(end < 0 ? value.data : value.data.left(end));
}

long writeUserString(const QString &subKey, const QString &valueName, const QString &value)
{
    const QByteArray key = ansi(subKey);
    // Opening fails for a missing key as well as for a hive that cannot be written. Creating the
    // key settles both cases: it adds a missing key with its parents, and for an existing one it
    // reports the denied access.
    if (RegistryStore::openKey(HKEY_CURRENT_USER, key, true) != RegistryStore::Success) {
        const long created = RegistryStore::createKey(HKEY_CURRENT_USER, key);
        if (created != RegistryStore::Success)
            return created;
    }
    RegistryStore::Value stored;
    stored.type = RegistryStore::TypeString;
    stored.data = ansi(value);
    stored.data.append('\0');
    // A value that could not be stored (a full disk) is reported, not taken for written.
    return RegistryStore::writeValue(HKEY_CURRENT_USER, key, ansi(valueName), stored);
}

long deleteUserValue(const QString &subKey, const QString &valueName)
{
    const QByteArray key = ansi(subKey);
    // Opening for writing reports a missing key or a write-protected hive before anything is
    // removed.
    const long opened = RegistryStore::openKey(HKEY_CURRENT_USER, key, true);
    if (opened != RegistryStore::Success)
        return opened;
    RegistryStore::deleteValue(HKEY_CURRENT_USER, key, ansi(valueName));
    return RegistryStore::Success;
}
