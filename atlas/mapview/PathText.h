// Outline of a register hit on the map: a dashed line whose dashes march along the hit's area,
// with the view zoomed and centred so the area fills most of it.
#pragma once

#include "mapview/ItemData.h"
#include "mapview/MapViewTypes.h"

#include <QGraphicsPathItem>
#include <QObject>
#include <QPointF>
#include <QPolygonF>

class QTimer;
class ViewScene2;

class PathTextItem : public QObject, public QGraphicsPathItem, public ItemData
{
    Q_OBJECT
public:
    explicit PathTextItem(QGraphicsItem *parent = nullptr);
    ~PathTextItem() override;

    int type() const override { return ItemKindPathText; }
    void startMarchingAnts();
    bool isAnimating() const;
    int dashOffset() const { return m_dashOffset; }

public slots:
    void slotMarchingAnt();

private:
    QTimer *m_antTimer = nullptr; // child of this object
    int m_dashOffset = 0;
    int m_dashPeriod = 0;
    int m_startOffset = 0;
};

class PathText : public QObject
{
    Q_OBJECT
public:
    explicit PathText(ViewScene2 *scene, QObject *parent = nullptr);

    void setSizes(int imageWidth, int imageHeight, int referenceWidth, int referenceHeight);
    void show(const QPolygonF &outline);
    // Centres the map on a point in register units at a zoom level limited to 0.05 … 1.1.
    void zoomTo(const QPointF &registerCentre, float zoom);
    PathTextItem *outlineItem() const { return m_outline; }
    // The zoom level the last show chose.
    float lastZoom() const { return m_lastZoom; }

public slots:
    void slotHighlightEnd();
    void slotZoomLevel(float level);

private:
    ViewScene2 *m_scene;
    int m_imageWidth = -1;
    int m_imageHeight = -1;
    QPointF m_centre;
    float m_referenceWidth = 1;
    float m_referenceHeight = 1;
    double m_scaleX = 1;
    double m_scaleY = 1;
    PathTextItem *m_outline = nullptr; // owned by the scene
    QPointF m_anchor;
    QTimer *m_highlightTimer;
    float m_lastZoom = 1;
};
