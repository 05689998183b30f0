// Scene documents (".zr") as opening a scene reads them: the whole file through the scene
// manager's load into a view control whose catalogue holds a plain map and a blend group, the
// first scene and the second one by position, with the stored view state applied to both views.
#include "FuzzCatalogue.h"
#include "FuzzSupport.h"

#include "catalogue/Szene.h"
#include "imagelib/PictureLimit.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::widgetApplication();
    fuzz::installSilentMessages();
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    fuzz::loadCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputPath(data, size, ".zr");
    static Szene *scenes = new Szene;
    ZRViewControl control;
    control.initMainView(nullptr);
    scenes->setViewControl(&control);
    for (int index : {0, 1}) {
        if (!scenes->readSzene(path, index))
            break;
        for (ZRViewObject *view : {control.viewOne(), control.viewTwo()}) {
            if (view) {
                view->scene()->setSceneRect(0, 0, 800, 600);
                if (view->restoring)
                    control.applyStoredViewState(view);
            }
        }
    }
    scenes->setViewControl(nullptr);
    return 0;
}
