#include "mapview/ZRScene.h"

#include <QKeyEvent>

namespace {

// Gap between the logo and the right edge of the view.
constexpr double LOGO_RIGHT_MARGIN = 25;
constexpr qreal LOGO_Z = 910;

} // namespace

ZRScene::ZRScene(const QString &name, QObject *parent)
    : MoveZoomScene(name, parent)
{
    connect(this, &QGraphicsScene::sceneRectChanged, this, &ZRScene::slotSceneRectChanged);
}

void ZRScene::addLogo(int, const QPixmap &pixmap)
{
    if (m_logo)
        return;
    m_logo = new LogoItem;
    m_logo->setZValue(LOGO_Z);
    m_logo->setPixmap(pixmap);
    addItem(m_logo);
    m_logo->setVisible(true);
    placeLogo(sceneRect());
}

void ZRScene::placeLogo(const QRectF &sceneArea)
{
    const QRectF logoRect = m_logo->boundingRect();
    m_logo->setPos(sceneArea.width() - logoRect.width() - LOGO_RIGHT_MARGIN,
        sceneArea.height() - logoRect.height());
}

bool ZRScene::isDefaultMap() const
{
    return mapName() == QLatin1String("default");
}

void ZRScene::retranslate() { }

void ZRScene::slotLocatorPos(QPointF p)
{
    setZoom(float(p.x()), float(p.y()), zoomLevel());
    updateItemPositions();
    update();
}

void ZRScene::slotSceneRectChanged(QRectF rect)
{
    if (rect.width() > 0 && rect.height() > 0 && m_logo && m_logo->isVisible() && rect.x() >= 0)
        placeLogo(rect);
}

void ZRScene::keyPressEvent(QKeyEvent *event)
{
    // Holding a key deletes or moves one item, not one per repeat.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    event->accept();
    MoveZoomScene::keyPressEvent(event);
}

void ZRScene::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    event->accept();
}
