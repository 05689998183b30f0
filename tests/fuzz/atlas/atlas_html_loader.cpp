// HTML pasted or dropped into a note: the picture tags the note loader finds in it and the text
// it rewrites. No download starts, as the event loop never runs.
#include "FuzzSupport.h"

#include "annotation/MyHtmlLoader.h"
#include "imagelib/PictureLimit.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MyHtmlLoader loader;
    loader.setHtml(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    loader.start();
    const QString html = loader.html();
    fuzz::touch(html.constData(), size_t(html.size()) * sizeof(QChar));
    return 0;
}
