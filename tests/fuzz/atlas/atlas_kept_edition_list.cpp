// The kept copy of the edition list ("produkte.xml" in the program's data folder) as the edition
// manager reads it at start-up, before it asks the server. No network manager is set and the
// event loop never runs, so nothing leaves the process.
#include "FuzzSupport.h"

#include "core/Settings.h"
#include "products/ZRNetworkManager.h"
#include "products/ZRProduktManager2.h"

#include <QDir>
#include <QFile>

namespace {
QString &editions()
{
    static QString folder;
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    // Standalone: the data folder is the working folder, the input folder while an input runs.
    editions() = QString::fromStdString(fuzz::inputFolder()) + "/editions";
    QDir().mkpath(editions());
    Settings::setSettingsFilePath(editions() + "/kartovia.conf");
    Settings(QStringLiteral("optionen")).setValue(QStringLiteral("standalone"), "1");
    ZRNetworkManager::setContentServer(QStringLiteral("http://127.0.0.1:9"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile list(editions() + "/produkte.xml");
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    list.write(reinterpret_cast<const char *>(data), qint64(size));
    list.close();
    // libFuzzer's own folders are relative to the folder it started in.
    const QString started = QDir::currentPath();
    QDir::setCurrent(editions());
    {
        ZRProduktManager2 manager;
        manager.loadProdukte();
    }
    QDir::setCurrent(started);
    return 0;
}
