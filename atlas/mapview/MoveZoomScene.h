// The map scene that carries placeable items and keeps them glued to the map while it moves
// and zooms: items with a map position are re-placed after every move, and a path
// transformation is finished 700 ms after the last wheel step. Base of the drawing scene and
// the lesson scenes.
#pragma once

#include "mapview/ViewScene2.h"

#include <QList>

#include <memory>

class QWidget;

class MoveZoomScene : public ViewScene2
{
    Q_OBJECT
public:
    explicit MoveZoomScene(const QString &name = QString(), QObject *parent = nullptr);
    ~MoveZoomScene() override;

    void updateItems();
    void updateItemPositions();
    void updateItemScales();
    void setZoomLevel(float zoom);
    // Programmatic zooms run between these two.
    void beginTransform();
    void finishTransform();
    void placeAtMapPosition(QGraphicsItem *item);
    // Sizes a path or text item for the zoom from its reference rectangle.
    void rescaleContent(float zoom, QGraphicsItem *item);
    // A lesson's unnamed point anchor follows the map and takes its answer box along.
    void placeAnchor(QGraphicsItem *item);
    // A subclass consumes a pinch by returning true (a selected drawing item takes it).
    virtual bool handlePinchGesture(QPinchGesture *gesture);

    bool isTransformTimerActive(bool skip) const;
    void restartTransformTimer(bool skip);
    void stopTransformTimer(bool skip);

signals:
    void signalSceneMoved();

public slots:
    void slotSceneRectChanged(QRectF rect);
    void slotItemTransformed();
    void slotGesture(Qt::GestureType type, QGesture *gesture);

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    std::unique_ptr<QTimer> transformTimer;
};
