// The drawing section of a scene document: the annotation items and the snapshots of a view.
//   <item><path type="1"><path-svg><![CDATA[svg]]></path-svg>...common fields...</path></item>
//   <text>...common fields, html-text, default-font, shape...</text>
//   <item><object><image>base64 png</image>...</object></item>
//   <item><notiz><titel/><text width="" height=""><![CDATA[html]]></text><minmax/><locked/>
//     <pos/><anchor><pos/></anchor></notiz></item>
//   <snapshots><snapshot><pos/><zvalue/><image highdpi="1"/></snapshot></snapshots>
#include "drawing/PaintItemBasis.h"

#include "annotation/GraphicsPathItem.h"
#include "annotation/GraphicsSimpleTextItem.h"
#include "annotation/LabelItem.h"
#include "annotation/NotizItem.h"
#include "annotation/SnapShotItems.h"
#include "annotation/TextContent.h"
#include "mainwindow/kit/SvgParser.h"
#include "mapview/MapViewTypes.h"
#include "mapview/ViewScene2.h"

#include <QBuffer>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <cmath>

namespace {

// A stored drawing has at most this many elements of each kind read; more are no drawing of
// a teacher but a hostile document.
constexpr int MAX_SECTION_ITEMS = 5000;
// Counted afresh for each path, not over the whole document.
constexpr int MAX_PATH_CHILDREN = 1000;

// Rejects shapes whose bounds are NaN or infinite, or reach a million units in width or height.
// Only the size is limited this way; the position just has to be finite.
bool finitePath(const QPainterPath &path)
{
    const QRectF b = path.boundingRect();
    return std::isfinite(b.x()) && std::isfinite(b.y()) && std::isfinite(b.width())
        && std::isfinite(b.height()) && b.width() < 1e6 && b.height() < 1e6;
}

} // namespace

// Items are written in list order, and loadSection reads in document order, so the order of the
// list survives a round trip.
void PaintItemBasis::saveSection(QDomElement element, const ItemXmlSizes &sizes)
{
    QDomDocument document = element.ownerDocument();
    for (AbstractContent *item : qAsConst(items)) {
        QDomElement e = document.createElement(QStringLiteral("item"));
        element.appendChild(e);
        item->toXml(e, &sizes);
    }
    if (snapshots.isEmpty())
        return;
    QDomElement list = document.createElement(QStringLiteral("snapshots"));
    element.appendChild(list);
    for (SnapShotItem *snapshot : qAsConst(snapshots)) {
        QDomElement e = document.createElement(QStringLiteral("snapshot"));
        list.appendChild(e);
        // The stored position is refreshed from the place in the scene just before writing.
        // Without a view scene the snapshot is written with the position it already holds.
        if (ViewScene2 *vs = viewScene())
            vs->storeItemPosition(snapshot, snapshot->pos());
        snapshot->toXml(e, &sizes);
    }
}

// Replaces the current content instead of merging into it. Elements with other names are skipped
// and do not count as an error.
bool PaintItemBasis::loadSection(const QDomElement &element, const ItemXmlSizes &givenSizes)
{
    finishStroke();
    deleteAll(false);
    // Comes after the deletion, so that no undo command is left that names an item of the old
    // content.
    clearUndo();
    ItemXmlSizes sizes = givenSizes;
    // The sizes divide and multiply every stored position.
    if (!(sizes.sceneWidth > 0) || !std::isfinite(sizes.sceneWidth))
        sizes.sceneWidth = 1;
    // Written as a negated comparison so that NaN fails too. Infinity would pass it, which is why
    // isfinite is asked as well.
    if (!(sizes.sceneHeight > 0) || !std::isfinite(sizes.sceneHeight))
        sizes.sceneHeight = 1;
    if (sizes.mapWidth <= 0)
        sizes.mapWidth = 1;
    if (sizes.mapHeight <= 0)
        sizes.mapHeight = 1;
    // One count covers paths, objects, notes and texts together; snapshots have their own below.
    int count = 0;
    for (QDomNode node = element.firstChild(); !node.isNull() && count < MAX_SECTION_ITEMS;
         node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (child.isNull())
            continue;
        const QString tag = child.tagName();
        if (tag == QLatin1String("item")) {
            // If the first child is not an element, this is a null element with an empty tag name,
            // which matches no kind, and the item is skipped.
            const QDomElement first = child.firstChild().toElement();
            const QString kind = first.tagName();
            if (kind == QLatin1String("path")) {
                ++count;
                auto *path = new GraphicsPathItem(true);
                const QString type = first.attribute(QStringLiteral("type"));
                if (!type.isEmpty())
                    path->setPathType(type.toInt());
                path->finished = true;
                bool found = false;
                const QString svg = path->readPathElement(first, &found);
                QByteArray bytes = svg.toLatin1();
                // The buffer works directly on the byte array, so the array must outlive it.
                QBuffer buffer(&bytes);
                if (buffer.open(QIODevice::ReadWrite)) {
                    // A parser collects every shape it reads: one per path.
                    svgParser = std::make_unique<SvgParser>();
                    SvgParser &fresh = *svgParser;
                    // If reading fails, or the shape is empty or out of bounds, the path keeps the
                    // shape and pen it was constructed with. Its other fields are still read and
                    // it is still added.
                    if (fresh.read(&buffer) && !fresh.path().isEmpty()
                        && finitePath(fresh.path())) {
                        path->setPath(fresh.path());
                        // A stored width of 5000 becomes 1000, and -3 becomes 0, which Qt draws as
                        // a line one pixel wide.
                        const int width = qBound(0, fresh.width(), 1000);
                        path->pen = QPen(QBrush(fresh.color(), Qt::SolidPattern), width,
                            Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
                        if (path->closed) {
                            QColor fill = fresh.color();
                            fill.setAlpha(128);
                            path->brush = QBrush(fill, Qt::SolidPattern);
                        }
                    }
                }
                path->fromXml(first, &sizes);
                const QDomElement list = first.firstChildElement(QStringLiteral("pathchildren"));
                int children = 0;
                for (QDomElement entry = list.firstChildElement(QStringLiteral("pathchild"));
                     !entry.isNull() && children < MAX_PATH_CHILDREN;
                     entry = entry.nextSiblingElement(QStringLiteral("pathchild"))) {
                    const QDomElement simple
                        = entry.firstChildElement(QStringLiteral("simpletext"));
                    if (simple.isNull())
                        continue;
                    // Entries without a simpletext element are passed over and do not use up the
                    // limit.
                    ++children;
                    auto *label = new GraphicsSimpleTextItem(nullptr, nullptr);
                    label->fromXml(simple, &sizes);
                    // The labels belong to their path, so the user must not be able to select or
                    // drag them on their own.
                    label->setFlag(QGraphicsItem::ItemIsMovable, false);
                    label->setFlag(QGraphicsItem::ItemIsSelectable, false);
                    placeAtMapPosition(label);
                    path->addPathChild(label);
                }
                // The placing has to come first, because addContent is handed the resulting scene
                // position. The other kinds below follow the same order.
                placeAtMapPosition(path);
                addContent(path, path->pos());
            } else if (kind == QLatin1String("object")) {
                ++count;
                auto *label = new LabelItem(QPixmap(), nullptr, true);
                label->fromXml(first, &sizes);
                // Set after fromXml, so these values hold whatever the stored fields contained.
                label->annotationMode = true;
                label->setFlag(QGraphicsItem::ItemIsMovable, true);
                label->setFlag(QGraphicsItem::ItemIsSelectable, true);
                label->showControls = false;
                label->showSelection = true;
                placeAtMapPosition(label);
                addContent(label, label->pos());
            } else if (kind == QLatin1String("notiz")) {
                ++count;
                // The note gets the first view of the scene as its widget, or null when there is
                // no scene or no view yet.
                QWidget *view = m_scene && !m_scene->views().isEmpty()
                    ? m_scene->views().constFirst()
                    : nullptr;
                auto *note = new NotizItem5(view, nullptr);
                note->setZValue(840);
                note->fromXml(first, &sizes);
                placeAtMapPosition(note);
                addContent(note, note->pos());
            }
        } else if (tag == QLatin1String("text")) {
            ++count;
            auto *text = new TextContent(true);
            text->confirmed = true;
            text->fromXml(child, &sizes);
            placeAtMapPosition(text);
            addContent(text, text->pos());
        } else if (tag == QLatin1String("snapshots")) {
            // Clearing here means that a second snapshots element would replace the first, not add
            // to it. The pixmaps are prepared before the loop creates the items.
            clearSnapshots();
            ensureSnapshotPixmaps();
            int n = 0;
            for (QDomElement entry = child.firstChildElement(QStringLiteral("snapshot"));
                 !entry.isNull() && n < MAX_SECTION_ITEMS;
                 entry = entry.nextSiblingElement(QStringLiteral("snapshot")), ++n) {
                SnapShotItem *snapshot = newSnapshotItem();
                snapshot->fromXml(entry, &sizes);
                snapshots.append(snapshot);
            }
        }
    }
    // Runs once everything has been read and placed. Each path in the scene goes through the same
    // scale step that readdItem applies to a single one; the type is tested first, so the cast is
    // tried only on paths.
    if (m_scene) {
        for (QGraphicsItem *item : m_scene->items())
            if (auto *path = item->type() == ItemKindGraphicsPath
                    ? dynamic_cast<GraphicsPathItem *>(item)
                    : nullptr)
                path->slotItemTransformed(path, Scale, 0, QRectF());
    }
    return true;
}
