// The index topics of an edition ("vz_titel.txt": icon name, colour, title and number per
// line, tab-separated) through the topic catalogue, icons looked up beside the file.
#include "FuzzSupport.h"

#include "catalogue/VZCatalog.h"
#include "imagelib/PictureLimit.h"

#include <QColor>
#include <QImage>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    // One real icon, so lines naming it take the drawing path.
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    icon.save(QString::fromStdString(fuzz::inputFolder() + "/vz_rot.png"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    VZCatalog catalogue;
    catalogue.setScale(1.5);
    catalogue.load(fuzz::inputPath(data, size, "-vz_titel.txt"));
    for (int n = -1; n < 4; ++n) {
        const QColor colour = catalogue.color(n);
        fuzz::touch(&colour, sizeof colour);
        const QString name = catalogue.name(n);
        fuzz::touch(name.constData(), size_t(name.size()) * sizeof(QChar));
    }
    catalogue.topicIndex(QStringLiteral("Europa"));
    return 0;
}
