// The record of a name label dragged in the drag-and-drop lesson, read by the answer boxes and
// the tray.
#include "FuzzSupport.h"

#include "imagelib/PictureLimit.h"
#include "lessons/DragDropItems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzz::widgetApplication())
        PictureLimit::setMaxSide(fuzz::kPictureSide);
    LabelPayload payload;
    if (payload.fromBytes(QByteArray(reinterpret_cast<const char *>(data), int(size)))) {
        const QByteArray again = payload.toBytes();
        LabelPayload copy;
        if (!copy.fromBytes(again) || copy.id != payload.id || copy.name != payload.name)
            abort();
    }
    return 0;
}
