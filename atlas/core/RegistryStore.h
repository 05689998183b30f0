#ifndef REGISTRYSTORE_H
#define REGISTRYSTORE_H

#include <QByteArray>
#include <QList>
#include <QString>

// Stands in for the system registry: on Linux every hive is one INI-style text file in a
// folder (by default "Kartovia/registry" below $XDG_CONFIG_HOME); key paths use "\" and,
// like value names, compare without regard to case. Results are the system's error codes.
namespace RegistryStore {

enum Hive { ClassesRoot, CurrentUser, LocalMachine, Users };

enum Result : long {
    Success = 0,
    FileNotFound = 2,
    AccessDenied = 5,
    InvalidHandle = 6,
    MoreData = 234,
    NoMoreItems = 259
};

enum ValueType : quint32 {
    TypeNone = 0,
    TypeString = 1,
    TypeExpandString = 2,
    TypeBinary = 3,
    TypeNumber = 4
};

struct Value
{
    quint32 type = TypeNone;
    QByteArray data;
};

// The folder of the hive files; tests point it at a temporary folder.
void setLocation(const QString &folder);
QString location();
QString hiveFilePath(Hive hive);

// Success when the key exists (the empty path is the hive itself).
long openKey(Hive hive, const QByteArray &path, bool forWriting);
// Creates the key and its missing parents.
long createKey(Hive hive, const QByteArray &path);
// Removes a key without subkeys.
long deleteKey(Hive hive, const QByteArray &path);

long readValue(Hive hive, const QByteArray &path, const QByteArray &name, Value *value);
long writeValue(Hive hive, const QByteArray &path, const QByteArray &name, const Value &value);
long deleteValue(Hive hive, const QByteArray &path, const QByteArray &name);

long valueNames(Hive hive, const QByteArray &path, QList<QByteArray> *names);
long subKeyNames(Hive hive, const QByteArray &path, QList<QByteArray> *names);

} // namespace RegistryStore

#endif // REGISTRYSTORE_H
