// Scene documents (".zr") as the scenes page and the start-up read them before opening one:
// the header with title, description and Base64 preview, and the map ids of the views.
#include "FuzzSupport.h"
#include "catalogue/Szene.h"
#include "core/PlattformFileStructure.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputPath(data, size, ".zr");
    static Szene *scenes = new Szene;
    if (SzeneInfo *info = scenes->readSzeneInfo(path)) {
        fuzz::touch(info->titel.constData(), size_t(info->titel.size()) * sizeof(QChar));
        // The scenes page loads the edition's icon from a path made of the "produkt"
        // attribute: it must stay in the platform theme folder.
        const QString theme = QDir::cleanPath(PlattformFileStructure::themeFolder(7)) + '/';
        const QString icon = PlattformFileStructure::sceneIconFile(info->produkt);
        if (!icon.isEmpty() && !QDir::cleanPath(icon).startsWith(theme))
            std::abort();
    }
    SzeneMapIds ids;
    Szene::readSzeneMapIds(path, &ids);
    Szene::szeneMapIds(path);
    return 0;
}
