// A map's starter scene ("Ebenen/S_<map id>.zr" in the map's folder), whose "ebenen" element
// names the layers a map view shows when it loads the map.
#include "FuzzCatalogue.h"
#include "FuzzSupport.h"

#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QDir>
#include <QFile>

namespace {
const QString MapId = QStringLiteral("900100_020_01_01");
QString starterScene;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::widgetApplication();
    fuzz::installSilentMessages();
    const QString folder = fuzz::loadCatalogue() + "/" + MapId + "/Ebenen";
    QDir().mkpath(folder);
    starterScene = folder + "/S_" + MapId + ".zr";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(starterScene);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    // The catalogue keeps the layers it read; forget them so this input is read.
    if (MapEntry *entry = ZRMapManager::current()->mapEntry(MapId)) {
        entry->setFlag(MapEntry::FlagLayersStored, false);
        entry->entryLayers.clear();
    }
    ZRViewControl control;
    control.initMainView(nullptr);
    if (ZRViewObject *view = control.viewOne())
        view->loadMap(MapId);
    return 0;
}
