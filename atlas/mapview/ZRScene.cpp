/*
 * Passes keyboard, mouse and pinch input of a map scene on to the drawing controller and keeps a
 * logo pinned to the scene rectangle's lower right corner. Mouse and key presses go through the
 * base scene as well, and the order of the two differs between handlers. The controller is set
 * from outside and may be null, so each handler checks it before use. Changes of the scene
 * rectangle arrive by signal and move the logo.
 */
#include "mapview/ZRScene.h"

#include "core/AppContext.h"
#include "drawing/PaintItemBasis.h"
#include "drawing/UtilsWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mapview/MapViewTypes.h"
#include "search/ZRResultWidget.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

namespace {

// Gap between the logo and the right edge of the view.
constexpr double LOGO_RIGHT_MARGIN = 25;
constexpr qreal LOGO_Z = 910;

} // namespace

int LogoItem::type() const
{
    return ItemKindLogo;
}

ZRScene::ZRScene(const QString &name, QObject *parent)
    : PaintSkinScene(name, parent)
{
    connect(this, &QGraphicsScene::sceneRectChanged, this, &ZRScene::slotSceneRectChanged);
}

void ZRScene::addLogo(int, const QPixmap &pixmap)
{
    // A second call leaves the first logo and its pixmap in place.
    if (m_logo)
        return;
    m_logo = new LogoItem;
    m_logo->setZValue(LOGO_Z);
    m_logo->setPixmap(pixmap);
    addItem(m_logo);
    m_logo->setVisible(true);
    // Needs the pixmap set beforehand, since the position is worked out from the logo's bounding
    // size.
    placeLogo(sceneRect());
}

// Requires an existing logo; both callers make sure of it. In a 1000 by 800 area a 200 by 50 logo
// lands at x 775 (1000 - 200 - 25) and y 750, flush with the bottom.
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

// Moves only the centre: the present zoom level is passed back in unchanged.
void ZRScene::slotLocatorPos(QPointF p)
{
    setZoom(float(p.x()), float(p.y()), zoomLevel());
    updateItemPositions();
    update();
}

void ZRScene::slotSceneRectChanged(QRectF rect)
{
    // Empty rectangles, and ones starting left of zero, leave the logo where it was.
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
    PaintSkinScene::keyPressEvent(event);
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (m_controller)
            m_controller->deleteSelectedItem();
        // Runs even without a controller or a selected item, so Delete also puts the current tool
        // down.
        if (MainWindowHost *window = AppContext::currentMainWindow();
            window && window->hasUtilsWidget())
            window->utilsWidget()->triggerTool(UtilsWidget::Pointer);
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down)
        && (event->modifiers() & Qt::ShiftModifier)) {
        if (m_controller)
            m_controller->keyArrange(key == Qt::Key_Up);
    } else if (key == Qt::Key_Shift && m_controller && m_controller->paintMode() != 0) {
        // Holding Shift shows the plain cursor while a drawing tool is active.
        m_controller->updateToolCursor(PaintItem::Pointer);
    }
}

void ZRScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    endSearchHighlights();
    PaintSkinScene::mousePressEvent(event);
    if (m_controller)
        m_controller->mousePress(event);
}

void ZRScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Unlike press and release, the controller sees the move before the base scene does.
    if (m_controller)
        m_controller->mouseMove(event);
    PaintSkinScene::mouseMoveEvent(event);
}

void ZRScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    PaintSkinScene::mouseReleaseEvent(event);
    if (m_controller)
        m_controller->mouseRelease(event);
}

void ZRScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    PaintSkinScene::mouseDoubleClickEvent(event);
    if (m_controller)
        m_controller->mouseDoubleClick(event);
}

bool ZRScene::handlePinchGesture(QPinchGesture *gesture)
{
    return m_controller ? m_controller->pinch(gesture) : false;
}

void ZRScene::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    event->accept();
    // Counterpart of the Shift press: the cursor of the still active paint mode comes back. Mode 0
    // had no cursor swapped, so it is skipped.
    if (event->key() == Qt::Key_Shift && m_controller && m_controller->paintMode() != 0)
        m_controller->updateToolCursor(m_controller->paintMode());
}
