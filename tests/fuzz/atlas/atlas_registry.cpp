// Hive files of the registry store: every key, value name and value below the root, read as
// the program reads them (breadth first, bounded).
#include "FuzzSupport.h"
#include "core/RegistryStore.h"

#include <QDir>
#include <QFile>

// Each input replaces the current user's hive file, which is then walked through the store's
// static calls. The walk starts at the root and feeds the subkeys it finds back into its own work
// list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Runs on the first input only; the store's location has to be set before the hive path is
    // asked for.
    static const QString folder = [] {
        const QString f = QString::fromStdString(fuzz::inputFolder()) + QStringLiteral("/hives");
        QDir().mkpath(f);
        RegistryStore::setLocation(f);
        return f;
    }();
    const QString hive = RegistryStore::hiveFilePath(RegistryStore::CurrentUser);
    {
        // The inner block closes the file, so its buffered bytes are on disk before the store
        // reads it.
        QFile file(hive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QList<QByteArray> keys {QByteArray()};
    for (int i = 0; i < keys.size() && i < 256; ++i) {
        // A copy, since appending to keys below may move its elements.
        const QByteArray key = keys[i];
        QList<QByteArray> names;
        RegistryStore::valueNames(RegistryStore::CurrentUser, key, &names);
        for (const QByteArray &name : qAsConst(names)) {
            RegistryStore::Value value;
            RegistryStore::readValue(RegistryStore::CurrentUser, key, name, &value);
        }
        QList<QByteArray> children;
        RegistryStore::subKeyNames(RegistryStore::CurrentUser, key, &children);
        // Children of the root get no leading separator: "A" under the root, then "A\B" under "A".
        for (const QByteArray &child : qAsConst(children))
            keys << (key.isEmpty() ? child : key + '\\' + child);
    }
    RegistryStore::Value missing;
    RegistryStore::readValue(RegistryStore::CurrentUser, "Software\\Fehlt", "x", &missing);
    return 0;
}
