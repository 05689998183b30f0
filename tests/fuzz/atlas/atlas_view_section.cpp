// The view section of scene documents: the "map" manager with its views, layout and map
// states (time slider variants included) and the "paint" manager, read into a view control
// whose catalogue holds a plain map and a blend group, then applied to both views.
#include "FuzzCatalogue.h"
#include "FuzzSupport.h"

#include "core/XmlContent.h"
#include "imagelib/PictureLimit.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Timeslider.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QDomDocument>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::widgetApplication();
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    fuzz::loadCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDomDocument document;
    if (!setXmlContent(
            document, QByteArray(reinterpret_cast<const char *>(data), int(size)), false))
        return 0;
    const QDomElement root = document.documentElement();
    {
        ZRViewControl control;
        control.initMainView(nullptr);
        control.readViewState(root);
        for (ZRViewObject *view : {control.viewOne(), control.viewTwo()}) {
            if (view) {
                view->scene()->setSceneRect(0, 0, 800, 600);
                if (view->restoring)
                    control.applyStoredViewState(view);
            }
        }
        // What the layout record and the restored views report back.
        if (const ViewLayoutRecord *record = control.layoutRecord()) {
            for (int size : record->sizes)
                fuzz::touch(&size, sizeof size);
        }
        QDomDocument out;
        QDomElement section = out.createElement(QStringLiteral("szene"));
        out.appendChild(section);
        control.writeViewState(section, false);
    }
    // The variant reader on its own, for every map state of the document.
    ViewScene2 scene(QStringLiteral("fuzz"));
    scene.setSceneRect(0, 0, 800, 600);
    Timeslider slider(&scene);
    slider.createItem();
    const QDomNodeList states = root.elementsByTagName(QStringLiteral("mapInfo"));
    for (int i = 0; i < states.size(); ++i) {
        slider.readVariante(states.at(i).toElement());
        slider.applySavedState();
    }
    return 0;
}
