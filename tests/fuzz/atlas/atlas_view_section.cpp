// The view section of scene documents: the "map" manager with its views, layout and map
// states (time slider variants included) and the "paint" manager, read into a view control
// whose catalogue holds a plain map and a blend group, then applied to both views.
#include "FuzzSupport.h"

#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "core/Settings.h"
#include "imagelib/PictureLimit.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Timeslider.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

QString karte(const QString &id, const QString &page, const QString &blend)
{
    return QStringLiteral("<karte><ZRKART_ID>%1</ZRKART_ID><titel>Karte %2</titel>"
                          "<seite>%2</seite><abbildung>01</abbildung>%3</karte>")
        .arg(id, page, blend);
}

QString blendGroup(int position)
{
    QString out;
    for (const char *kind : {"ueberblendbar", "vertikal", "horizontal"})
        out += QStringLiteral("<ueberblendgruppe><anzahl>3</anzahl><typ>%1</typ>"
                              "<position>%2</position></ueberblendgruppe>")
                   .arg(QLatin1String(kind))
                   .arg(position);
    return out;
}

// A catalogue of one plain map (900100_020_01_01) and a blend group of three members
// (900100_030_01_01 to _03); the maps have no material, so nothing is drawn.
void loadCatalogue()
{
    const QString folder = QString::fromStdString(fuzz::inputFolder()) + "/catalogue";
    QDir().mkpath(folder + "/Material");
    Settings::setSettingsFilePath(folder + "/kartovia.conf");
    QString maps = karte(QStringLiteral("900100_020_01_01"), QStringLiteral("20"), QString());
    for (int i = 1; i <= 3; ++i)
        maps += karte(
            QStringLiteral("900100_030_01_0%1").arg(i), QStringLiteral("30"), blendGroup(i));
    const QString path = folder + "/zr1_900100.xml";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(("<?xml version=\"1.0\"?><tpx>" + maps + "</tpx>").toUtf8());
    file.close();
    static ZRMapManager catalogue;
    CatalogueContext context;
    context.productId = QStringLiteral("900100");
    context.materialPath = folder + "/Material";
    catalogue.setContext(context);
    QEventLoop loop;
    QObject::connect(&catalogue, &ZRMapManager::signalMapManagerFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    catalogue.loadCatalogue(path);
    if (!catalogue.contains(QStringLiteral("900100_030_01_01")))
        loop.exec();
    if (!catalogue.contains(QStringLiteral("900100_030_01_01")))
        std::abort();
    ZRMapManager::setCurrent(&catalogue);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::widgetApplication();
    PictureLimit::setMaxSide(fuzz::kPictureSide);
    loadCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDomDocument document;
    if (!document.setContent(QByteArray(reinterpret_cast<const char *>(data), int(size))))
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
