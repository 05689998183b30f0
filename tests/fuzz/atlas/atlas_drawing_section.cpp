// The drawing section of scene documents: every item kind read into a scene with a map, the
// snapshots and their pictures, then written again.
#include "FuzzSupport.h"

#include "core/XmlContent.h"
#include "drawing/PaintItemManager.h"
#include "imagelib/PictureLimit.h"
#include "mapview/ItemData.h"
#include "mapview/ZRScene.h"

#include <QDomDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzz::widgetApplication())
        PictureLimit::setMaxSide(fuzz::kPictureSide);
    QDomDocument document;
    if (!setXmlContent(
            document, QByteArray(reinterpret_cast<const char *>(data), int(size)), false))
        return 0;
    ZRScene scene(QStringLiteral("fuzz"));
    scene.setSceneRect(0, 0, 800, 600);
    {
        PaintItemManager controller;
        controller.setScene(&scene);
        ItemXmlSizes sizes;
        sizes.sceneWidth = 800;
        sizes.sceneHeight = 600;
        sizes.mapWidth = 4000;
        sizes.mapHeight = 3000;
        controller.loadSection(document.documentElement(), sizes);
        QDomDocument out;
        QDomElement section = out.createElement(QStringLiteral("paint"));
        out.appendChild(section);
        controller.saveSection(section, sizes);
        controller.deleteAll(false);
        controller.clearUndo();
    }
    return 0;
}
