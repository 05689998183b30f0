/*
 * Keeps a pool of picture viewers for one drawing controller and writes and reads them with the
 * drawing's XML. Showing a picture goes through pictureFor, which reuses or creates a viewer, and
 * showPicture, which adds a white margin and ties the viewer to the picture's id. Loading takes
 * the same path with pixmaps from the map's legend archive, then restores position and size. The
 * viewers stay in the list until the destructor deletes them.
 */
#include "drawing/PaintItemManager.h"

#include "annotation/BildItem2.h"
#include "catalogue/Container.h"
#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "mainwindow/skin/IconStore.h"

#include <QDomDocument>
#include <QPainter>

PaintItemManager::PaintItemManager()
{
    setObjectName(QStringLiteral("PaintItemManager"));
}

PaintItemManager::~PaintItemManager()
{
    qDeleteAll(pictures);
    pictures.clear();
}

// Returns the first viewer that is unassigned or already carries this id. The id is not stored
// here but in showPicture, so until then the same viewer can be returned for another id.
BildItem2 *PaintItemManager::pictureFor(const QString &id)
{
    for (BildItem2 *viewer : qAsConst(pictures))
        if (viewer->pictureId.isEmpty() || viewer->pictureId == id)
            return viewer;
    auto *viewer = new BildItem2(this);
    connect(
        viewer, &BildItem2::signalBildItemClicked, this, &PaintItemManager::slotBildItemClicked);
    viewer->viewerScene = m_scene;
    viewer->buttonPixmaps.insert(0, createTextPixmap(tr("X"), QColor(), true));
    viewer->buttonPixmaps.insert(1, createTextPixmap(tr("1:1"), QColor(), true));
    pictures.append(viewer);
    return viewer;
}

void PaintItemManager::showPicture(const QString &id, const QPixmap &pixmap, const QString &name)
{
    BildItem2 *viewer = pictureFor(id);
    if (viewer->isShown())
        return;
    // The margin is 10 pixels on each side: a 200 x 100 pixmap becomes 220 x 120. A null pixmap
    // has size 0, which leaves a white square of 20 x 20.
    QPixmap framed(pixmap.width() + 20, pixmap.height() + 20);
    framed.fill(Qt::white);
    {
        QPainter p(&framed);
        p.drawPixmap(10, 10, pixmap);
    }
    viewer->pictureId = id;
    viewer->showPicture(framed, name, false);
}

// Raises the clicked viewer to 861 and puts the others back to 860, so the one clicked last lies
// on top.
void PaintItemManager::slotBildItemClicked(QString fileid)
{
    for (BildItem2 *viewer : qAsConst(pictures))
        viewer->setLabelZValue(viewer->pictureId == fileid ? 861 : 860);
}

void PaintItemManager::clearPictures()
{
    for (BildItem2 *viewer : qAsConst(pictures))
        viewer->clear();
}

// QDomElement is a shared handle, so appending to the by-value parameter changes the caller's
// tree. Viewers that are not shown leave no "grafik" element.
void PaintItemManager::saveSection(QDomElement element, const ItemXmlSizes &sizes)
{
    PaintItemBasis::saveSection(element, sizes);
    QDomDocument document = element.ownerDocument();
    for (BildItem2 *viewer : qAsConst(pictures)) {
        if (!viewer->isShown())
            continue;
        QDomElement e = document.createElement(QStringLiteral("grafik"));
        element.appendChild(e);
        viewer->toXml(e, &sizes);
    }
}

bool PaintItemManager::loadSection(const QDomElement &element, const ItemXmlSizes &sizes)
{
    if (!PaintItemBasis::loadSection(element, sizes))
        return false;
    Container archive;
    bool opened = false;
    for (QDomElement e = element.firstChildElement(QStringLiteral("grafik")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("grafik"))) {
        const QString id = e.attribute(QStringLiteral("id"));
        if (id.isEmpty())
            continue;
        // The archive is opened once, for the first non-empty id, whose first 16 characters select
        // the map. The flag is set before the lookup, so a map that is not found is not searched
        // again for the next element.
        if (!opened) {
            opened = true;
            // Unknown maps have no legend archive: their pictures stay empty.
            ZRMapManager *catalogue = ZRMapManager::current();
            if (MapEntry *entry = catalogue ? catalogue->mapEntry(id.left(16)) : nullptr)
                archive.open(entry->legendArchivePath);
        }
        const QString name = e.attribute(QStringLiteral("name"));
        // Record names come from the document: only a plain name reaches the archive.
        const bool plain = !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\'))
            && !id.contains(QLatin1String(".."));
        const QPixmap pixmap
            = plain ? archive.pixmap(id + QStringLiteral(".png"), "png") : QPixmap();
        // showPicture asks pictureFor again and gets this same viewer. Its state must be read
        // beforehand, because afterwards a picture that was already open looks the same as one
        // opened just now.
        BildItem2 *viewer = pictureFor(id);
        const bool wasShown = viewer->isShown();
        showPicture(id, pixmap, name);
        // Where the user had moved and sized the picture; one already shown stays as it is.
        const QDomElement object = e.firstChildElement(QStringLiteral("object"));
        if (!wasShown && viewer->isShown() && !object.isNull())
            viewer->fromXml(object, &sizes);
    }
    archive.close();
    return true;
}
