// Tool state of a drawing controller and the drawing tools themselves: free-hand, lines,
// polylines and polygons, the distance line with its kilometre labels, fixed shapes, stamps
// and texts.
#pragma once

#include <QBrush>
#include <QColor>
#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QTimer>
#include <QVector>

class AbstractContent;
class GraphicsPathItem;
class GraphicsSimpleTextItem;
class MyGraphicsLineItem;
class PaintArea;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsSceneMouseEvent;
class QGraphicsView;
class QPainterPath;
class TextContent;
class ViewScene2;

class PaintItem : public QObject
{
    Q_OBJECT
public:
    enum PaintMode {
        Pointer = 0,
        Freehand = 1,
        Line = 2,
        PolyLine = 3,
        FreehandFill = 4,
        PolygonFill = 5,
        Text = 6,
        Measure = 8,
        TriangleFill = 11,
        RectFill = 12,
        CircleFill = 14,
        Stamp = 16
    };
    enum TransformType { Scale = 1, Rotation = 2 };
    Q_ENUM(TransformType)

    explicit PaintItem(QObject *parent = nullptr);
    ~PaintItem() override;

    void setScene(QGraphicsScene *scene);
    QGraphicsScene *scene() const { return m_scene; }
    ViewScene2 *viewScene() const;
    void setPaintMode(int mode);
    // Puts the cursor of a paint mode on the active map view.
    void updateToolCursor(int mode);
    int paintMode() const { return m_paintMode; }
    // A stroke is being drawn.
    bool isDrawing() const { return drawing; }
    void setMeasureMode(float metresPerUnit, bool oneDecimal);
    void setDrawingColour(const QColor &colour);
    void setTextColour(const QColor &colour) { textColour = colour; }
    void setPenWidth(int width) { pen.setWidth(width); }
    void setStampPixmap(const QPixmap &pixmap, double anchorX, double anchorY);
    // Passes this controller's tool to target and leaves this one at the pointer; the measuring
    // tool takes the target map's scale, since the two views may show different maps.
    void handOverTool(PaintItem *target, float targetMetresPerUnit, bool targetOneDecimal);
    QPen penForMode(int mode) const;
    QBrush brushForMode(int mode) const;
    float nextZ();
    QGraphicsView *firstView() const;
    QPointF defaultPosition() const;
    PaintArea *paintAreaItem() const { return paintArea; }
    GraphicsPathItem *currentPathItem() const { return currentPath; }
    QVector<QPointF> strokePoints() const { return points; }
    QTimer *strokeTimer() { return &pathTimer; }

    virtual void addContent(AbstractContent *item, const QPointF &scenePos);
    // A new note at the centre of the scene, stepped aside from connector lines already there.
    void newNote();
    virtual void placeContent(AbstractContent *item, const QPointF &scenePos);
    virtual void contentPathChanged(const QString &id, const QPainterPath &path,
        const QPointF &centre, QGraphicsItem *child1, QGraphicsItem *child2);
    virtual void contentPolylineChanged(const QString &id, const QVector<QPointF> &newPoints,
        const QVector<QPointF> &oldPoints, QGraphicsItem *child1, QGraphicsItem *child2,
        const QList<QGraphicsItem *> &oldChildren);
    virtual AbstractContent *contentAt(const QPointF &scenePos) const;

    // The tool steps (PaintItemTools.cpp)
    void toolPress(QGraphicsSceneMouseEvent *event);
    void toolMove(QGraphicsSceneMouseEvent *event);
    void toolRelease(QGraphicsSceneMouseEvent *event);
    void toolFinish();
    void finishStroke();
    void resetStroke();
    GraphicsPathItem *createPathItem(
        const QPainterPath &path, int mode, bool withUndo, bool fadeIn);
    TextContent *createText(const QPointF &pos);
    void createItem(int mode, QPointF pos);
    GraphicsSimpleTextItem *makeSegmentLabel(const QPointF &p1, const QPointF &p2);
    GraphicsSimpleTextItem *updateTotalLabel();
    // "%.1f km" or "%.0f km".
    QString distanceText(double km) const;

signals:
    void signalChangePaintMode(int mode);

protected:
    void buildPolyline();
    void closeStroke();

    QGraphicsScene *m_scene = nullptr;
    int m_paintMode = Pointer;
    QPen pen;
    QBrush fillBrush;
    QColor textColour;
    PaintArea *paintArea = nullptr;
    GraphicsPathItem *currentPath = nullptr;
    QVector<QPointF> points;
    QVector<QPointF> pointsBefore;
    QPointF lastPoint;
    bool drawing = false;
    MyGraphicsLineItem *previewLine = nullptr;
    bool lineDragged = false;
    TextContent *currentText = nullptr;
    double zCounter = 1.0;
    QTimer pathTimer;
    float metresPerUnit = 0;
    bool oneDecimal = true;
    GraphicsSimpleTextItem *segmentLabel = nullptr;
    GraphicsSimpleTextItem *totalLabel = nullptr;
    QPixmap stampPixmap;
    double stampAnchorX = 0;
    double stampAnchorY = 0;
};
