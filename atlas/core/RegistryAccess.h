#ifndef REGISTRYACCESS_H
#define REGISTRYACCESS_H

#include "core/RegistryStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

using RegistryRoot = RegistryStore::Hive;

// The predefined roots under their usual names.
constexpr RegistryRoot HKEY_CLASSES_ROOT = RegistryStore::ClassesRoot;
constexpr RegistryRoot HKEY_CURRENT_USER = RegistryStore::CurrentUser;
constexpr RegistryRoot HKEY_LOCAL_MACHINE = RegistryStore::LocalMachine;
constexpr RegistryRoot HKEY_USERS = RegistryStore::Users;

// Opens registry keys, reads and writes string and 32-bit values and lists names. One
// object holds one key at a time and belongs to one thread.
class RegistryAccess
{
public:
    enum { BufferSize = 256 };

    bool openForReading(RegistryRoot root, const char *subKey);
    bool openForAllAccess(RegistryRoot root, const char *subKey);
    long close();

    static bool createKey(RegistryRoot root, const char *subKey);
    long deleteKey(RegistryRoot root, const char *subKey, const char *name);

    // The value's bytes in the object's buffer, always followed by a zero; null on failure.
    const char *readString(RegistryRoot root, const char *subKey, const char *valueName);
    bool readNumber(RegistryRoot root, const char *subKey, const char *valueName, quint32 *value);
    bool readBinary(
        RegistryRoot root, const char *subKey, const char *valueName, void *buffer, quint32 size);

    // Result code 0 when the value is stored; the store's error when it could not be written,
    // else the result of closing the key.
    long writeString(
        RegistryRoot root, const char *subKey, const char *valueName, const char *text);
    long writeNumber(RegistryRoot root, const char *subKey, const char *valueName, quint32 value);

    bool valueNames(RegistryRoot root, const char *subKey, QList<QByteArray> &names);
    bool subKeyNames(RegistryRoot root, const char *subKey, QList<QByteArray> &names);

    quint32 valueType() const { return m_valueType; }
    quint32 dataSize() const { return m_dataSize; }
    long lastError() const { return m_lastError; }

private:
    long open(RegistryRoot root, const char *subKey, bool forWriting);
    bool readInto(RegistryRoot root, const char *subKey, const char *valueName, char *place,
        quint32 capacity);
    long setValue(RegistryRoot root, const char *subKey, const char *valueName,
        const RegistryStore::Value &value);

    struct Key
    {
        bool open = false;
        RegistryRoot root = RegistryStore::CurrentUser;
        QByteArray path;
    };

    Key m_key;
    quint32 m_valueType = 0;
    // One byte beyond the capacity keeps a full-length value terminated.
    char m_buffer[BufferSize + 1] = {};
    quint32 m_dataSize = 0;
    qint32 m_lastError = 0;
};

// String values below the current user's root; names and values in the ANSI code page.
QString readUserString(const QString &subKey, const QString &valueName);
long writeUserString(const QString &subKey, const QString &valueName, const QString &value);
long deleteUserValue(const QString &subKey, const QString &valueName);

#endif // REGISTRYACCESS_H
