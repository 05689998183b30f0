#include "mapview/PreviewScene.h"

#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "core/MessageWidget.h"
#include "core/ZRApplication.h"
#include "core/ZRPlattform2.h"
#include "core/ZRProdukt.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/ZRViewControl.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QLabel>
#include <QPen>
#include <QTimer>

namespace {

ZRProdukt *produkt()
{
    auto *app = qobject_cast<ZRApplication *>(QCoreApplication::instance());
    return app ? app->produkt() : nullptr;
}

// Catalogue flag of maps that can be opened or downloaded.
constexpr unsigned openableFlag = 0x80;

QPen outlinePen(const QColor &colour, double width)
{
    return QPen(
        QBrush(colour, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

} // namespace

PreviewScene::PreviewScene(const QString &name, QObject *parent)
    : ViewScene2(name, parent)
    , m_hotItem(new HighlightPolygonItem)
{
    installEventFilter(this);
    connect(this, &AbstractScene2::signalNewViewFinished, this, &PreviewScene::slotNewViewFinished);
    const double s = MyUI::scale();
    m_hotItem->setPen(outlinePen(Qt::black, s));
    m_hotItem->setBrush(QColor(0, 0, 0, 64));
    m_hotItem->hide();
    addItem(m_hotItem);
    connect(this, &QGraphicsScene::sceneRectChanged, this, &PreviewScene::slotSceneRectChanged);
}

void PreviewScene::setHotAreas(const QMap<QString, PageFrame> &areas)
{
    hideHotArea();
    m_hotAreas = areas;
}

void PreviewScene::showMaps(const QStringList &files, bool hasStoredView)
{
    setMaps(files, hasStoredView);
    setFitAlways(true);
}

void PreviewScene::showPageFile(const QString &file)
{
    hideHotArea();
    prepareLayerChange();
    setLayerFile(file, 0);
    requestReload();
}

void PreviewScene::clearPage()
{
    hideHotArea();
    m_hotAreas.clear();
    m_currentPage.clear();
}

void PreviewScene::setLabelColor(const QColor &colour)
{
    if (colour != QColor(Qt::transparent))
        m_labelColor = colour;
    if (m_titleLabel)
        m_titleLabel->setStyleSheet(backgroundColorStyleOf(colour));
}

QString PreviewScene::hotMapId() const
{
    return m_hotItem->isVisible() ? m_hotItem->mapId : QString();
}

void PreviewScene::hideHotArea()
{
    m_hotItem->hide();
    if (m_titleLabel) {
        m_titleLabel->clear();
        setLabelColor(Qt::transparent);
    }
}

void PreviewScene::detectHotArea(const QPointF &m)
{
    hideHotArea();
    if (!isMapDrawingEnabled())
        return;
    for (auto it = m_hotAreas.cbegin(); it != m_hotAreas.cend(); ++it) {
        const PageFrame &f = it.value();
        QPolygonF polygon;
        for (const Vector2 &p : f.outline)
            polygon << mapToScene(QPointF(p.x, p.y));
        if (!polygon.containsPoint(m, Qt::OddEvenFill))
            continue;
        const double s = MyUI::scale();
        m_hotItem->mapId = f.mapId;
        if (f.installed) {
            m_hotItem->setPen(outlinePen(Qt::red, 2 * s));
            m_hotItem->setBrush(Qt::transparent);
        } else {
            m_hotItem->setPen(outlinePen(Qt::black, s));
            m_hotItem->setBrush(QColor(0, 0, 0, 64));
        }
        m_hotItem->setPolygon(polygon);
        m_hotItem->show();
        if (m_titleLabel) {
            if (m_titleLabel->text() != f.title)
                m_titleLabel->setText(f.title);
            setLabelColor(m_labelColor);
            m_titleLabel->show();
        }
        return;
    }
}

QString PreviewScene::neighbourPage(int nav) const
{
    ZRProdukt *p = produkt();
    if (!p || (nav != PreviousPage && nav != NextPage))
        return QString();
    const QStringList ids = p->mapManager()->doublePageIds();
    if (ids.isEmpty())
        return QString();
    const int at = ids.indexOf(sharedPagePathToProduct(m_currentPage));
    int neighbour;
    if (nav == PreviousPage)
        neighbour = at <= 0 ? ids.size() - 1 : at - 1;
    else
        neighbour = at < 0 || at == ids.size() - 1 ? 0 : at + 1;
    return productPagePathToShared(ids.at(neighbour));
}

void PreviewScene::slotNext(int nav)
{
    switch (nav) {
    case Download: QTimer::singleShot(0, this, &PreviewScene::slotChangeMapView); break;
    default: break;
    }
}

void PreviewScene::slotChangeMapView()
{
    ZRProdukt *p = produkt();
    if (!p)
        return;
    const QString id = m_hotItem->mapId;
    ZRMapManager *maps = p->mapManager();
    if (maps->testMapFlag(id, openableFlag)) {
        p->viewControl()->slotChangeMapView(id);
        return;
    }
    auto *app = qobject_cast<ZRApplication *>(QCoreApplication::instance());
    app->messageWidget()->information(app->plattform()->topWidget(), tr("Information"),
        tr("Für die Karte \"%1\" steht leider kein Download zur Verfügung.")
            .arg(maps->mapTitle(id)),
        QMessageBox::Ok);
}

bool PreviewScene::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        hideHotArea();
        return true;
    }
    return ViewScene2::eventFilter(watched, event);
}

void PreviewScene::beforeViewResize()
{
    hideHotArea();
    setMapDrawingEnabled(false);
}

void PreviewScene::afterViewResize()
{
    setMapDrawingEnabled(true);
    placeArrows();
}

void PreviewScene::sceneRectUpdated()
{
    placeArrows();
    hideHotArea();
}

void PreviewScene::slotSceneRectChanged(QRectF)
{
    placeArrows();
}

void PreviewScene::slotUpdate()
{
    update();
    placeArrows();
}

void PreviewScene::slotNewViewFinished(bool)
{
    placeArrows();
    hideHotArea();
}

void PreviewScene::placeArrows()
{
    // The page arrows are click items placed here once they exist.
}

void PreviewScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
}

void PreviewScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF m = event->scenePos();
    if (!(m_hotItem->isVisible() && m_hotItem->contains(m_hotItem->mapFromScene(m))))
        detectHotArea(m);
    QGraphicsScene::mouseMoveEvent(event);
}

void PreviewScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->setAccepted(false);
    QGraphicsScene::mouseReleaseEvent(event);
    if (!event->isAccepted() && event->button() == Qt::LeftButton && m_hotItem->isVisible())
        QTimer::singleShot(0, this, &PreviewScene::slotChangeMapView);
}

void PreviewScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    event->accept();
}
