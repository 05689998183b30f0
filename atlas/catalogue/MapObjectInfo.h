#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QString>

// A named object on a map: a register hit, a quiz place, the highlighted search hit.
struct MapObjectInfo
{
    int id = -1;
    QString text;
    QString name;
    QString categoryId;
    QString categoryName;
    QString categoryThumbnail;
    QString categoryPicture;
    QString mapId;
    double x = -1.0;
    double y = -1.0;
    bool hasCategory = false;
    bool categoryComplete = false;
    bool hasAnchor = false;
    QPointF anchorEnd = QPointF(-1, -1);
    QPointF anchorStart = QPointF(-1, -1);
    bool labelBoxGiven = false;
    int labelBoxDefault = 0;
    QPointF labelTopLeft = QPointF(-1, -1);
    QPointF labelBottomRight = QPointF(-1, -1);
    QPolygonF outline;
    float value1 = -1.0f;
    float value2 = -1.0f;

    bool operator==(const MapObjectInfo &other) const;
    bool operator!=(const MapObjectInfo &other) const { return !(*this == other); }
    // The quiz's default label box: 120 x 30 units, its corner 20 units left of and above.
    void setDefaultLabelBox();
};
