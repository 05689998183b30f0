// A map scene: draws its map's layer views with OpenGL in the background, under the items,
// loads missing tiles in idle time, and moves and zooms the map with mouse, wheel and pinch.
#pragma once

#include "mapview/AbstractScene2.h"
#include "mapview/MapViewManager.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <memory>

class ItemData;
class QGesture;
class QGraphicsSceneMouseEvent;
class QPinchGesture;
class QRecursiveMutex;
class QTimer;

class ViewScene2 : public AbstractScene2, public MapViewManager
{
    Q_OBJECT
public:
    // Ids of stopSceneTimer and restartSceneTimer.
    enum SceneTimer { SceneRectTimer = 0, UpdateTimer = 1, HighlightTimer = 2 };

    explicit ViewScene2(const QString &objectName = QString(), QObject *parent = nullptr);
    ~ViewScene2() override;

    // Structure, layers and drawing (ViewScene2.cpp)
    void stopSceneTimer(int which);
    void restartSceneTimer(int which);
    void stopAllTimers();
    bool isSceneTimerActive(int which) const;

    void prepareLayerChange();
    void setLayerDefinitions(const LayerDefinition *table, int count, int index);
    void setLayerFile(const QString &file, int index);
    void requestRedraw();
    void requestReload();
    void showPlainMaps();
    void applyLayerDefinitions();

    void paintMap();
    void redrawLayersNow();

    QPointF mapToScene(const QPointF &mapPoint);
    QPointF sceneToMap(const QPointF &scenePoint);
    void placeItem(ItemData *data);
    void storeItemPosition(ItemData *data, const QPointF &scenePoint);
    QRectF locatorRect(bool emitSignal);

    void setHighlightRect(const QRectF &rect, bool autoHide);
    void setZoomRange(float minimum, float maximum);
    float minimumZoom() const { return minZoom; }
    float maximumZoom() const { return maxZoom; }
    void setZoomMode(bool on);
    bool isZoomMode() const { return zoomMode; }
    static bool isPyramidFile(const QString &file);

    // Interaction and zoom (ViewScene2Interaction.cpp)
    void beginMove(const QPointF &scenePoint);
    void panBy(const QPointF &delta);
    void commitZoom(bool center, const QPointF &scenePos);
    bool zoomStep(float delta);
    void endMove();
    bool keepMapInView(const QPointF &point);
    void setZoom(float x, float y, float zoom);
    void setZoomLevel(float zoom);
    bool isMoveDrag(const QGraphicsSceneMouseEvent *event) const;
    bool isZoomDrag(const QGraphicsSceneMouseEvent *event) const;
    bool hasDragButton(const QGraphicsSceneMouseEvent *event) const;
    bool isDrag(const QGraphicsSceneMouseEvent *event) const;
    void handlePinch(QPinchGesture *gesture);
    void handlePanGesture(QGesture *gesture);
    void handleSwipeGesture(QGesture *gesture);

    bool isPressedOnMap() const { return pressedOnMap; }
    bool hasMoved() const { return moved; }

    virtual void sceneRectUpdated() { }

signals:
    void signalMousePress(QGraphicsSceneMouseEvent *event);
    void signalMouseMove(QGraphicsSceneMouseEvent *event);
    void signalZoomLevel(float zoomLevel);
    void signalLocatorRect(QPointF topLeft, QPointF bottomRight);
    void signalActiveMap(int index, QString mapId);
    void signalBlendFactor(QString filename, float blendfactor);
    void signalInternMousePress(QPointF pt);
    void signalInternMouseMove(QPointF delta);
    void signalInternMouseWheel(bool center, QPointF scenePos);
    void signalInternMouseRelease();
    void signalInternMoveZoom(float level);
    void signalVariantenView();
    // Tiles of these pyramid files could not be read (damaged since the map opened); on a
    // double page they may be another map's than the one chosen.
    void signalTileUnreadable(const QStringList &files);

public slots:
    void slotLocatorPos(QPointF pos);
    void slotIndexValueChanged(int index, int value);

private slots:
    void slotMyUpdate();
    void slotDoMipMaps();
    void slotHideHighlightRect();
    void slotSceneRectChanged(QRectF sceneRect);
    void slotDroppedFile(QString filename);
    void slotSetSceneRect();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

    bool zoomMode = false; // a left drag zooms instead of moving
    bool moved = false; // the current interaction moved or zoomed the map
    bool pressedOnMap = false; // loading pauses meanwhile
    bool layersDirty = false;
    bool reloadRequested = false;
    bool pinchPress = false; // the current press began during a pinch
    QPointF dragAnchor; // where the map last followed the pointer in this drag

private:
    // The view object hands this scene the files dropped on the graphics view showing it.
    friend class ViewObject;

    QTimer *timer(int which) const;

    QElapsedTimer lastFrame; // the last map drawing, or repaint request while tiles load
    float minZoom = 0.05f;
    float maxZoom = 2.0f;
    // Guards layer changes only; created by the first prepareLayerChange.
    std::unique_ptr<QRecursiveMutex> layerLock;
    // Declared after the lock: deleted before it.
    std::unique_ptr<QTimer> updateTimer;
    std::unique_ptr<QTimer> sceneRectTimer;
    std::unique_ptr<QTimer> highlightTimer;
};
